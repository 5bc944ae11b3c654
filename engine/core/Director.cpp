/*
 * Runs the frame: delivers loaded textures, steps timers and actions, swaps scenes, draws if
 * needed and then frees what the frame left over. Scene changes are only noted in next_ and
 * carried out between stepping and drawing, so a callback can ask for one without losing the scene
 * it runs in. A transition is itself a running scene, and its end queues the incoming scene as one
 * that has already entered. Changes to the frame or design size mark the stage as changed and are
 * announced through the notification center.
 */
#include "gfx/Director.h"

#include <algorithm>
#include <limits>

#include "core/ActionManager.h"
#include "gfx/NotificationCenter.h"
#include "gfx/Renderer.h"
#include "gfx/Scene.h"
#include "gfx/Texture.h"
#include "gfx/Transition.h"

namespace gfx {

Director& Director::instance() {
    // Never destroyed: nodes freed during static destruction still reach it.
    static Director* director = new Director;
    return *director;
}

Director::Director() : actions_(std::make_unique<ActionManager>()) {}

// Defined here because destroying the unique_ptr needs the complete ActionManager type.
Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    assert(scene);
    // Only the very first scene is entered on the spot. With one running or waiting, the call
    // becomes a normal replacement.
    if (running_ || next_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    Node::markChangedOffStage();
    scene->onEnter();
    scene->onEnterTransitionDone();
}

void Director::replaceScene(Scene* scene) {
    assert(scene);
    next_ = scene;
    nextEntered_ = false;
}

void Director::transitionFinished(TransitionScene* transition) {
    // A transition that is no longer the running scene must not queue its incoming one.
    if (running_.get() != transition) return;
    setTransitionRunning(false);
    // A scene requested during the transition takes precedence over the incoming one.
    if (next_) return;
    next_ = transition->incoming();
    // The transition has already entered this scene, so swapScenes() must not call its onEnter()
    // again.
    nextEntered_ = true;
}

void Director::setTransitionRunning(bool running) {
    transitioning_ = running;
    touches_.setEnabled(!running);
    // Ends touches in progress, since they get no further events while touches are disabled.
    if (running) touches_.cancelAll();
}

void Director::swapScenes() {
    Node::markChangedOffStage();
    RefPtr<Scene> incoming = next_;
    // Cleared before any scene hook runs, so that a replaceScene() from onEnter() or onExit() is
    // kept for the next frame.
    next_.reset();
    RefPtr<Scene> outgoing = running_;
    bool entered = nextEntered_;
    nextEntered_ = false;
    auto* transition = dynamic_cast<TransitionScene*>(incoming.get());
    touches_.cancelAll();
    if (transition) {
        // The transition runs the outgoing scene's exit itself when it ends.
        transition->setOutgoing(outgoing.get());
        running_ = incoming;
        incoming->onEnter();
        return;
    }
    // The incoming scene is the running one while the outgoing one exits.
    running_ = incoming;
    if (outgoing) {
        // Skipped when a transition has ended, as is the incoming scene's onEnter() below.
        if (!entered) outgoing->onExitTransitionStart();
        if (outgoing->isRunning()) outgoing->onExit();
        outgoing->cleanup();
    }
    if (!entered) incoming->onEnter();
    incoming->onEnterTransitionDone();
    // Remembered for runFrame(), which releases the renderer's captures after this frame has been
    // drawn.
    transitionEnded_ = dynamic_cast<TransitionScene*>(outgoing.get()) != nullptr;
    outgoing.reset();
}

void Director::pause() {
    // Stops time_, timers and actions in runFrame(); texture delivery, scene swaps and drawing go
    // on.
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::end() {
    ending_ = true;
}

void Director::reset() {
    next_.reset();
    if (running_) {
        // Keeps the scene alive through onExit() and cleanup() after running_ has let go of it.
        RefPtr<Scene> s = running_;
        running_.reset();
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    AutoreleasePool::instance().drain();
    scheduler_.clear();
    actions_->clear();
    touches_.cancelAll();
    touches_.setEnabled(true);
    transitioning_ = false;
    paused_ = false;
    ending_ = false;
    frames_ = 0;
    time_ = 0;
    drawnAt_ = -1;
    Node::markChangedOffStage();
    // A second drain, for objects autoreleased while the tables above were being cleared.
    AutoreleasePool::instance().drain();
}

void Director::setDesignResolution(float width, float height) {
    assert(width > 0 && height > 0);
    if (design_.width == width && design_.height == height) return;
    design_ = Size(width, height);
    Node::markChangedOffStage();
    // Posted after the new size is stored, so that observers already read it.
    NotificationCenter::instance().post(kFrameSizeChanged);
}

void Director::setFrameSize(float w, float h) {
    if (frame_.width == w && frame_.height == h) return;
    frame_ = Size(w, h);
    Node::markChangedOffStage();
    NotificationCenter::instance().post(kFrameSizeChanged);
}

void Director::setKeepsAspect(bool keeps) {
    if (keeps == keepsAspect_) return;
    keepsAspect_ = keeps;
    Node::markChangedOffStage();
    NotificationCenter::instance().post(kFrameSizeChanged);
}

Rect Director::designArea() const {
    if (!keepsAspect_) return Rect(0, 0, frame_.width, frame_.height);
    // Whole pixels, so that the picture's edges fall on pixel boundaries.
    const float s = uniformScale();
    const float w = std::round(design_.width * s), h = std::round(design_.height * s);
    // With a 1024x600 design, a 1920x1080 frame and s = 1.8, the area is 1843x1080. The spare 77
    // pixels give a left edge of 38 and leave 39 on the right.
    return Rect(std::floor((frame_.width - w) / 2), std::floor((frame_.height - h) / 2), w, h);
}

Vec2 Director::pixelsToDesign(float xPixels, float yPixels) const {
    if (!keepsAspect_) return Vec2(xPixels / scaleX(), (frame_.height - yPixels) / scaleY());
    const Rect area = designArea();
    // Pixel y counts downwards and design y upwards, hence the subtraction: area.maxY() maps to 0
    // and area.minY() to the design height. Points in the bands fall outside the design's range.
    return Vec2((xPixels - area.minX()) * design_.width / area.size.width,
                (area.maxY() - yPixels) * design_.height / area.size.height);
}

Director::FrameDemand Director::frameDemand() const {
    FrameDemand d;
    d.changed = Node::changedSinceDrawn() || next_ || transitioning_;
    d.ambient = Node::ambientChangedSinceDrawn();
    // Time until an ambient change may be drawn: drawn at 2.0 with an interval of 0.1, it is about
    // 0.06 at time 2.04. The small allowance lets a frame that is short by a rounding error count
    // as due.
    d.ambientDue = std::max(0.0, drawnAt_ + ambientInterval_ - time_ - 1e-5);
    // Timers stand still during a pause, so none of them can call for a frame.
    d.nextTimer = paused_ ? std::numeric_limits<double>::infinity() : scheduler_.timeToNextTimer();
    d.moving = next_ || transitioning_ || TextureCache::instance().hasPendingLoads() ||
               (!paused_ && (actions_->hasRunning() || scheduler_.hasBusyUpdates()));
    return d;
}

bool Director::runFrame(float dt, Renderer* renderer, bool onlyIfChanged) {
    ++frames_;
    if (TextureCache::instance().deliverLoaded() > 0) Node::markChangedOffStage();
    if (!paused_) {
        time_ += dt;
        scheduler_.update(dt);
        actions_->update(dt);
    }
    // Read after the step, so a scene requested by a timer or action in this frame is swapped in
    // before drawing.
    const bool swapped = next_.get() != nullptr;
    if (swapped) swapScenes();
    bool draw = renderer != nullptr;
    if (draw && onlyIfChanged) {
        const FrameDemand d = frameDemand();
        draw = d.changed || (d.ambient && d.ambientDue <= 0);
    }
    if (draw) drawScene(*renderer);
    if (renderer && transitionEnded_) renderer->releaseCaptures();
    transitionEnded_ = false;
    // Drained before removeUnused(), since objects waiting in the pool may still hold textures.
    AutoreleasePool::instance().drain();
    // The scene gone, so are the pictures only it showed (the splash's, the menu's and its
    // dialogs' under the table): nothing holds them but the cache. A transition holds the
    // scene it leaves until it ends.
    if (swapped) TextureCache::instance().removeUnused();
    return draw;
}

void Director::drawScene(Renderer& renderer) {
    // Cleared before the visit, so a change made while drawing counts towards the next frame.
    Node::clearChanges();
    drawnAt_ = time_;
    const Rect area = designArea();
    renderer.setViewport(int(frame_.width), int(frame_.height), area, design_.width,
                         design_.height);
    renderer.beginFrame(clear_);
    if (area.size != frame_) {
        // Painted before the clip is set, which would otherwise cut the bands away.
        drawBands(renderer, area);
        renderer.clipFrameTo(area);
    }
    if (running_) running_->visit(renderer, Affine::identity());
    renderer.endFrame();
}

void Director::drawBands(Renderer& renderer, const Rect& area) {
    Texture* picture = bandPicture_.empty() ? nullptr : TextureCache::instance().get(bandPicture_);
    const float w = frame_.width, h = frame_.height;
    const Rect bands[] = {Rect(0, 0, area.minX(), h), Rect(area.maxX(), 0, w - area.maxX(), h),
                          Rect(0, 0, w, area.minY()), Rect(0, area.maxY(), w, h - area.maxY())};
    // Bands are in frame pixels, but drawing goes through the view transform. Its inverse puts
    // them where they land on the right pixels.
    const Affine toDesign = renderer.viewTransform().inverse();
    for (const Rect& band : bands) {
        // Bands without area are skipped, which also keeps the aspect division from a zero height.
        if (band.size.width <= 0 || band.size.height <= 0) continue;
        const Rect local = toDesign.applyToRect(band);
        if (!picture || picture->width() <= 0 || picture->height() <= 0) {
            renderer.fillRect(local, Affine::identity(), clear_);
            continue;
        }
        // The middle of the picture in the band's shape: cropped, never stretched.
        const float pw = float(picture->width()), ph = float(picture->height());
        const float aspect = band.size.width / band.size.height;
        // A 400x200 picture in a 100x400 band has aspect 0.25 against 2, so the crop is 50x200,
        // taken from x = 175.
        Size crop = aspect > pw / ph ? Size(pw, pw / aspect) : Size(ph * aspect, ph);
        const Rect texRect((pw - crop.width) / 2, (ph - crop.height) / 2, crop.width, crop.height);
        renderer.drawQuad(picture, texRect, local, Affine::identity(), Color4B(255, 255, 255, 255));
    }
}

}  // namespace gfx
