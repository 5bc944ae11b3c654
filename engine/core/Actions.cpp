/*
 * Changes node properties over time, fires one-shot callbacks, and nests such actions into longer
 * behaviour. start() records the node and the values it has then, advance() passes time down, and
 * update() turns progress, normally 0 to 1, into a write to the node. Time that an action does not
 * use goes back to the composite holding it, so a chain does not lose a fraction of a frame at
 * each joint. A callback can stop the composite it runs in, which is why composites compare
 * target_ with the node they began with.
 */
#include "gfx/Actions.h"

#include <algorithm>
#include <cmath>

#include "gfx/Node.h"
#include "gfx/Sprite.h"

namespace gfx {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

// -- base classes

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() {
    target_ = nullptr;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

// Ends the action exactly on progress 1, whatever the frame time was, and returns the time left
// over. With duration_ 0.5 and elapsed_ 0.52, 0.02 s remains for the next part of a sequence; a
// zero-length action gives back the whole dt.
float IntervalAction::finish(float dt) {
    update(1.0f);
    done_ = true;
    return duration_ <= 0 ? dt : float(std::max(0.0, elapsed_ - duration_));
}

void InstantAction::start(Node* target) {
    IntervalAction::start(target);
    // Rearms the action, so that a repeat can fire it again on each pass.
    fired_ = false;
}

void InstantAction::update(float t) {
    if (t >= 1.0f && !fired_) {
        // Set before the call, so that an update() reached from inside fire() cannot fire a second
        // time.
        fired_ = true;
        fire();
    }
}

// -- easing

namespace easing {
// Overshoots the goal and comes back: t = 0.5 gives about 1.088, and t = 1 gives exactly 1. An
// eased action must therefore accept progress above 1.
float backOut(float t, float) {
    const float s = 1.70158f;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
float sineOut(float t, float) {
    return std::sin(t * kPi / 2);
}
float sineInOut(float t, float) {
    return -0.5f * (std::cos(kPi * t) - 1);
}
// With rate 2, t = 0.25 gives 0.5, a fast start; rateIn gives 0.0625 for the same input. A rate of
// zero or less falls back to linear and avoids the division.
float rateOut(float t, float rate) {
    return rate > 0 ? std::pow(t, 1.0f / rate) : t;
}
float rateIn(float t, float rate) {
    return std::pow(t, rate);
}
float exponentialOut(float t, float) {
    // The formula reaches only about 0.999 at t = 1, so the end is returned as an exact 1.
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}
float linear(float t, float) {
    return t;
}
}  // namespace easing

namespace {

class MoveAction : public IntervalAction {
  public:
    MoveAction(float d, Vec2 v, bool relative) : IntervalAction(d), v_(v), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // Read at start, not at construction, so each pass of a repeat begins where the node is
        // then. Two passes of a moveBy of 10 move it 20, while a second pass of a moveTo has
        // nothing left to cover.
        const Vec2 from = t->position();
        const Vec2 delta = relative_ ? v_ : v_ - from;
        setLine(Line::Position, from.x, delta.x, from.y, delta.y);
    }
    void update(float t) override { applyLine(t); }

  private:
    Vec2 v_;
    bool relative_;
};

class RotateAction : public IntervalAction {
  public:
    RotateAction(float d, float deg, bool relative)
        : IntervalAction(d), deg_(deg), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // A relative turn keeps its full angle, so 720 means two whole turns.
        float from = t->rotation(), delta = deg_;
        if (!relative_) {
            // The short way round, like a hand turning a dial.
            from = std::fmod(from, 360.0f);
            const float to = std::fmod(deg_, 360.0f);
            // From 350 to 10 the plain difference is -340; adding 360 makes it +20. The line then
            // runs from 350 to 370, and update() sets 10 at the end.
            delta = to - from;
            if (delta > 180) delta -= 360;
            if (delta < -180) delta += 360;
        }
        setLine(Line::Rotation, from, delta);
    }
    void update(float t) override {
        // rotateTo ends on the angle asked for, not on an equivalent one.
        if (!relative_ && t == 1.0f)
            target_->setRotation(deg_);
        else
            applyLine(t);
    }

  private:
    float deg_;
    bool relative_;
};

class ScaleAction : public IntervalAction {
  public:
    ScaleAction(float d, float sx, float sy, bool relative)
        : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        const float fx = t->scaleX(), fy = t->scaleY();
        // The change is worked out from the scale at start: at scale 2, scaleBy 1.5 aims for 3 and
        // adds 1, while scaleTo 1.5 adds -0.5.
        const float tx = relative_ ? fx * sx_ : sx_, ty = relative_ ? fy * sy_ : sy_;
        setLine(Line::Scale, fx, tx - fx, fy, ty - fy);
    }
    void update(float t) override { applyLine(t); }

  private:
    float sx_, sy_;
    bool relative_;
};

class FadeAction : public IntervalAction {
  public:
    FadeAction(float d, uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        const float from = t->opacity();
        // Kept as floats because the change is negative when fading out: from 200 to 0 it is -200.
        setLine(Line::Opacity, from, float(to_) - from);
    }
    void update(float t) override { applyLine(t); }

  private:
    uint8_t to_;
};

class DelayAction : public IntervalAction {
  public:
    // The line can be set here rather than in start(), since it depends on no value of the node.
    explicit DelayAction(float d) : IntervalAction(d) { setLine(Line::Nothing, 0, 0); }
    void update(float) override {}
};

class FramesAction : public IntervalAction {
  public:
    // A loop count below 1 counts as 1. Four frames at 0.1 s with 2 loops last 0.8 s.
    FramesAction(const std::vector<SpriteFrame*>& frames, float delay, int loops)
        : IntervalAction(delay * float(frames.size()) * float(std::max(1, loops))),
          loops_(std::max(1, loops)) {
        // The list holds references, so the frames outlive the caller's vector for as long as the
        // action exists.
        for (SpriteFrame* f : frames) frames_.emplace_back(f);
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        // Makes the first update set a frame even if the last run ended on the same index, as the
        // sprite may have been given another one since.
        shown_ = -1;
    }
    void update(float t) override {
        // Also keeps the modulo below from dividing by zero.
        if (frames_.empty()) return;
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (!sprite) return;
        int total = int(frames_.size()) * loops_;
        // With 4 frames and 2 loops, t = 0.625 gives k = 5 and index 1. At t = 1 the product is 8,
        // so the clamp to 7 keeps the last frame showing instead of wrapping to the first; both
        // clamps also absorb eased progress outside 0 to 1.
        int k = std::min(total - 1, std::max(0, int(std::floor(t * total))));
        int index = k % int(frames_.size());
        if (index != shown_) {
            shown_ = index;
            sprite->setFrame(frames_[size_t(index)].get());
        }
    }

  private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    int loops_;
    int shown_ = -1;
};

class CallbackAction : public InstantAction {
  public:
    explicit CallbackAction(std::function<void()> fn) : fn_(std::move(fn)) {}
    // What a callback changes may be anything, reported by a setter or not.
    void fire() override {
        Node::markChangedOffStage();
        // Calling an empty std::function would throw, so a callback without a function just does
        // nothing.
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
};

class NodeCallbackAction : public InstantAction {
  public:
    explicit NodeCallbackAction(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void fire() override {
        Node::markChangedOffStage();
        if (fn_) fn_(target_);
    }

  private:
    std::function<void(Node*)> fn_;
};

class VisibilityAction : public InstantAction {
  public:
    explicit VisibilityAction(bool show) : show_(show) {}
    void fire() override { target_->setVisible(show_); }

  private:
    bool show_;
};

class RemoveSelfAction : public InstantAction {
  public:
    // Removal can stop this action and clear target_, so nothing may use the node after this call.
    void fire() override { target_->removeFromParent(true); }
};

// A part of a composite action, owned by it. Interval actions, nearly every part, are advanced
// with a direct call (IntervalAction::advance is final) rather than through the vtable.
class Part {
  public:
    // The cast is done once here, and advance() then only tests a pointer on each frame.
    explicit Part(Action* action)
        : action_(action), interval_(dynamic_cast<IntervalAction*>(action)) {}
    float advance(float dt) { return interval_ ? interval_->advance(dt) : action_->advance(dt); }
    Action* operator->() const { return action_.get(); }

  private:
    RefPtr<Action> action_;
    IntervalAction* interval_;  // action_ when it is one, else null
};

class SequenceAction : public Action {
  public:
    // Null parts are skipped, so a caller can leave an optional step null in the list.
    explicit SequenceAction(const std::vector<Action*>& parts) {
        for (Action* a : parts)
            if (a) {
                parts_.emplace_back(a);
                duration_ += a->duration();
            }
    }
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        // Only the first part starts now. The others start when their turn comes and so read the
        // values their predecessors left on the node.
        if (!parts_.empty()) parts_[0]->start(t);
    }
    float advance(float dt) override {
        if (done_) return dt;
        Node* node = target_;
        while (index_ < parts_.size()) {
            // With two parts of 0.5 s, a step that takes the first to 0.52 hands 0.02 to the
            // second in the same frame. Instant parts return all of dt, so several in a row fire
            // in one frame.
            float left = parts_[index_].advance(dt);
            if (!parts_[index_]->isDone()) return 0;
            // A callback may have stopped us (target cleared) or restarted us.
            if (target_ != node || done_) return 0;
            ++index_;
            if (index_ < parts_.size()) parts_[index_]->start(node);
            dt = left;
        }
        done_ = true;
        return dt;
    }
    IntervalAction* runningLeaf() override {
        return done_ || index_ >= parts_.size() ? nullptr : parts_[index_]->runningLeaf();
    }
    void stop() override {
        // Only the current part can be running; index_ is past the end once the sequence has
        // finished.
        if (index_ < parts_.size() && parts_[index_]->target()) parts_[index_]->stop();
        Action::stop();
    }
    float duration() const override { return duration_; }

  private:
    std::vector<Part> parts_;
    size_t index_ = 0;
    float duration_ = 0;  // parts never change
};

class SpawnAction : public Action {
  public:
    explicit SpawnAction(const std::vector<Action*>& parts) {
        for (Action* a : parts)
            if (a) {
                parts_.emplace_back(a);
                // Parts run side by side, so the longest one sets the length.
                duration_ = std::max(duration_, a->duration());
            }
    }
    void start(Node* t) override {
        Action::start(t);
        elapsed_ = 0;
        for (auto& p : parts_) p->start(t);
    }
    float advance(float dt) override {
        if (done_) return dt;
        Node* node = target_;
        elapsed_ += dt;
        bool all = true;
        for (auto& p : parts_) {
            // Every unfinished part gets the whole dt. What a shorter part has left over is
            // dropped, because the spawn itself goes on until its longest part ends.
            if (!p->isDone()) p.advance(dt);
            if (target_ != node) return 0;
            if (!p->isDone()) all = false;
        }
        if (!all) return 0;
        done_ = true;
        // Measured against the longest part: with parts of 0.3 and 0.5 s and 0.52 elapsed, 0.02 is
        // returned.
        return float(std::max(0.0, elapsed_ - double(duration_)));
    }
    void stop() override {
        for (auto& p : parts_)
            if (p->target()) p->stop();
        Action::stop();
    }
    float duration() const override { return duration_; }

  private:
    std::vector<Part> parts_;
    double elapsed_ = 0;
    float duration_ = 0;
};

class RepeatAction : public Action {
  public:
    // The inner action must not be null, as its duration is read here and kept.
    RepeatAction(Action* inner, int times)
        : inner_(inner), times_(times), innerDuration_(inner->duration()) {}
    void start(Node* t) override {
        Action::start(t);
        count_ = 0;
        // Zero passes finish at once, and the inner action is not started.
        if (times_ == 0) {
            done_ = true;
            return;
        }
        inner_->start(t);
    }
    float advance(float dt) override {
        if (done_) return dt;
        Node* node = target_;
        // One long frame can hold several passes: with an inner action of 0.01 s and dt = 0.035,
        // three passes complete and a fourth is started and given the remaining 0.005.
        float left = inner_.advance(dt);
        if (!inner_->isDone()) return 0;  // nearly every frame
        // A zero-length inner action would spin: allow at most one pass per frame then.
        int passes = innerDuration_ <= 0 ? 1 : 1000000;
        for (;;) {
            if (target_ != node || done_) return 0;
            ++count_;
            if (times_ > 0 && count_ >= times_) {
                done_ = true;
                return left;
            }
            // Started before the test for remaining time, so that the next frame finds the new
            // pass ready even when this one ended exactly on the boundary.
            inner_->start(node);
            dt = left;
            if (dt <= 0 || --passes <= 0) return 0;
            left = inner_.advance(dt);
            if (!inner_->isDone()) return 0;
        }
    }
    IntervalAction* runningLeaf() override { return done_ ? nullptr : inner_->runningLeaf(); }
    void stop() override {
        if (inner_->target()) inner_->stop();
        Action::stop();
    }
    float duration() const override {
        // An endless repeat reports infinity, which also makes a sequence or spawn containing it
        // endless.
        return times_ < 0 ? INFINITY : innerDuration_ * float(times_);
    }

  private:
    Part inner_;
    int times_;  // negative: for ever
    float innerDuration_;
    int count_ = 0;
};

class EaseAction : public IntervalAction {
  public:
    EaseAction(IntervalAction* inner, EasingFn fn, float param)
        : IntervalAction(inner->duration()), inner_(inner), fn_(fn), param_(param) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        inner_->start(t);
    }
    // Drives only the inner action's update(). Its own clock and done_ stay as start() left them,
    // and timing comes from this wrapper, which took over the inner duration.
    void update(float t) override { inner_->update(fn_(t, param_)); }
    void stop() override {
        inner_->stop();
        IntervalAction::stop();
    }

  private:
    RefPtr<IntervalAction> inner_;
    EasingFn fn_;
    float param_;
};

template <typename T>
T* made(T* a) {
    // Hands the creating reference to the autorelease pool, which Director::runFrame() drains at
    // the end of the frame. An action that nothing has retained by then is freed.
    a->autorelease();
    return a;
}

}  // namespace

namespace act {

IntervalAction* moveTo(float d, Vec2 p) {
    return made(new MoveAction(d, p, false));
}
IntervalAction* moveBy(float d, Vec2 p) {
    return made(new MoveAction(d, p, true));
}
IntervalAction* rotateTo(float d, float deg) {
    return made(new RotateAction(d, deg, false));
}
IntervalAction* rotateBy(float d, float deg) {
    return made(new RotateAction(d, deg, true));
}
IntervalAction* scaleTo(float d, float s) {
    return made(new ScaleAction(d, s, s, false));
}
IntervalAction* scaleTo(float d, float sx, float sy) {
    return made(new ScaleAction(d, sx, sy, false));
}
IntervalAction* scaleBy(float d, float f) {
    return made(new ScaleAction(d, f, f, true));
}
// Starts from the node's current opacity and does not set it to 0 first.
IntervalAction* fadeIn(float d) {
    return made(new FadeAction(d, 255));
}
IntervalAction* fadeOut(float d) {
    return made(new FadeAction(d, 0));
}
IntervalAction* fadeTo(float d, uint8_t o) {
    return made(new FadeAction(d, o));
}
IntervalAction* delay(float d) {
    return made(new DelayAction(d));
}
IntervalAction* animateFrames(const std::vector<SpriteFrame*>& frames, float frameDelay,
                              int loops) {
    return made(new FramesAction(frames, frameDelay, loops));
}
IntervalAction* callback(std::function<void()> fn) {
    return made(new CallbackAction(std::move(fn)));
}
IntervalAction* callbackWithNode(std::function<void(Node*)> fn) {
    return made(new NodeCallbackAction(std::move(fn)));
}
IntervalAction* show() {
    return made(new VisibilityAction(true));
}
IntervalAction* hide() {
    return made(new VisibilityAction(false));
}
IntervalAction* removeSelf() {
    return made(new RemoveSelfAction);
}

Action* sequence(std::initializer_list<Action*> parts) {
    return sequence(std::vector<Action*>(parts));
}
Action* sequence(const std::vector<Action*>& parts) {
    return made(new SequenceAction(parts));
}
Action* spawn(std::initializer_list<Action*> parts) {
    return spawn(std::vector<Action*>(parts));
}
Action* spawn(const std::vector<Action*>& parts) {
    return made(new SpawnAction(parts));
}
Action* repeat(Action* a, int times) {
    // RepeatAction reads a negative count as endless, so a negative argument is turned into no
    // passes at all.
    return made(new RepeatAction(a, times < 0 ? 0 : times));
}
Action* repeatForever(Action* a) {
    return made(new RepeatAction(a, -1));
}

IntervalAction* ease(IntervalAction* a, EasingFn fn, float param) {
    return made(new EaseAction(a, fn, param));
}
IntervalAction* easeBackOut(IntervalAction* a) {
    return ease(a, easing::backOut);
}
IntervalAction* easeSineOut(IntervalAction* a) {
    return ease(a, easing::sineOut);
}
IntervalAction* easeOut(IntervalAction* a, float rate) {
    return ease(a, easing::rateOut, rate);
}
IntervalAction* easeIn(IntervalAction* a, float rate) {
    return ease(a, easing::rateIn, rate);
}
IntervalAction* easeExponentialOut(IntervalAction* a) {
    return ease(a, easing::exponentialOut);
}

}  // namespace act
}  // namespace gfx
