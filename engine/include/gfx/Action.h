#pragma once
// Timed changes of a node, stepped by the ActionManager once per frame.
//
// Contract: an action is a Ref; Node::runAction takes a reference and starts it. start() may be
// called again to restart (repeat does so), so an action captures its start values in start().
// An action instance runs on one node at a time. advance() returns the part of dt left over
// after the action finished, so that sequences and repeats carry time exactly across their
// parts: a sequence delay(1), callback fires the callback in the frame in which 1 s has elapsed,
// exactly once. Whoever calls advance() holds a reference for the length of the call (the
// action manager holds the action it steps, a composite its parts), so a callback in a part may
// stop the action it belongs to.
//
// An action's state changes only in start(), advance() and stop(), called by whoever runs it.
// start() and stop() only set the action up or let it go: callbacks run in advance() alone.
// Between those calls runningLeaf() names the interval action that the next advance() would
// hand its whole time to, so the runner may advance that part directly while it does not
// finish: the result is the same, without stepping through the layers above it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/Node.h"
#include "gfx/Ref.h"

namespace gfx {

class IntervalAction;

class Action : public Ref {
  public:
    virtual void start(Node* target);
    // Advances by dt seconds; returns the seconds left over if the action finished during this
    // call, 0 while it is still running.
    virtual float advance(float dt) = 0;
    // Called when the action leaves its node (finished or stopped).
    virtual void stop();
    virtual float duration() const = 0;
    // The interval action (this one or a part) that the next advance() passes all of dt to
    // while that part does not finish, or null when there is none (finished; parts in
    // parallel).
    virtual IntervalAction* runningLeaf() { return nullptr; }
    bool isDone() const { return done_; }
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = -1;
};

// An action with a fixed duration whose effect is a function of progress t (0 to 1).
class IntervalAction : public Action {
  public:
    explicit IntervalAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    void start(Node* target) override;
    // Final and inline, so that composites step their interval parts without a call.
    float advance(float dt) final {
        if (advanceWithin(dt)) return 0;
        if (done_) return dt;
        elapsed_ += dt;
        return finish(dt);
    }
    // Advances by dt when that does not finish the action and returns true; otherwise changes
    // nothing and returns false.
    bool advanceWithin(float dt) {
        const double elapsed = elapsed_ + dt;
        if (done_ || duration_ <= 0 || elapsed + kEndSlack >= duration_) return false;
        elapsed_ = elapsed;
        const float t = float(elapsed / duration_);
        if (line_ != Line::None && t < 1.0f)
            applyLine(t);
        else
            update(t);
        return true;
    }
    IntervalAction* runningLeaf() final { return done_ ? nullptr : this; }
    float duration() const override { return duration_; }
    // Applies progress t; eased actions may pass values outside [0, 1].
    virtual void update(float t) = 0;

  protected:
    // What update(t) does before the end, for actions whose change runs in a straight line
    // from `from` by `delta` times t in one property of the target. Set in start(); then the
    // steps before the end apply it without calling update(), and update() should too.
    enum class Line : uint8_t { None, Nothing, Position, Rotation, Scale, Opacity };
    void setLine(Line kind, float fromX, float deltaX, float fromY = 0, float deltaY = 0) {
        line_ = kind;
        from_[0] = fromX;
        from_[1] = fromY;
        delta_[0] = deltaX;
        delta_[1] = deltaY;
    }
    void applyLine(float t) {
        const float x = from_[0] + delta_[0] * t, y = from_[1] + delta_[1] * t;
        switch (line_) {
            case Line::None:
            case Line::Nothing:
                break;
            case Line::Position:
                target_->setPosition(x, y);
                break;
            case Line::Rotation:
                target_->setRotation(x);
                break;
            case Line::Scale:
                target_->setScale(x, y);
                break;
            case Line::Opacity: {
                const float v = std::min(255.0f, std::max(0.0f, x));
                // Rounds half away from zero, as lround would: v + 0.5 is exact in double.
                target_->setOpacity(uint8_t(double(v) + 0.5));
                break;
            }
        }
    }

    float duration_;
    double elapsed_ = 0;

  private:
    // Frame times are sums of float steps: an action must not end one frame late because
    // sixty 1/60 s steps add up to 0.99999994 s.
    static constexpr double kEndSlack = 1e-5;
    Line line_ = Line::None;
    float from_[2] = {0, 0}, delta_[2] = {0, 0};
    // The last step: applies the end state; returns the seconds left over.
    float finish(float dt);
};

// Zero-duration action that does its work once.
class InstantAction : public IntervalAction {
  public:
    InstantAction() : IntervalAction(0) {}
    void start(Node* target) override;
    void update(float t) override;
    virtual void fire() = 0;

  private:
    bool fired_ = false;
};

using EasingFn = float (*)(float t, float param);

// Easing curves; `param` is the rate of easeOut/easeIn and unused by the others.
namespace easing {
float backOut(float t, float param);
float sineOut(float t, float param);
float sineInOut(float t, float param);
float rateOut(float t, float rate);
float rateIn(float t, float rate);
float exponentialOut(float t, float param);
float linear(float t, float param);
}  // namespace easing

}  // namespace gfx
