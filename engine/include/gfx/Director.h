#pragma once
// The one place that owns the running scene, the clock-driven services and the screen
// geometry.
//
// Contract:
// - runFrame(dt, renderer) is one frame: deliver finished async texture loads, run the
//   scheduler (timers, updates) and the actions, swap in a scene asked for with replaceScene
//   during or before this frame, draw (when a renderer is given), then drain the autorelease
//   pool. So a scene replaced during a frame is on screen at the end of that frame and first
//   updated in the next one; the outgoing scene gets onExit at the swap, after the updates.
//   After a swap the pictures that only the texture cache still holds are dropped from it
//   (TextureCache::removeUnused); a transition holds the scene it leaves until it ends.
// - A paused director still draws and takes input but its clock stands still.
// - Design resolution with exact fit (the default): design units stretch to the frame
//   independently in x and y; scaleX() = frame width / design width, scaleY() likewise. With
//   setKeepsAspect(true) (a desktop window) both scales are the smaller of the two, the design
//   area is centred in the frame (designArea()), nothing of the scene is drawn outside it, and
//   the spare bands show the band picture (setBandPicture), cropped to each band's shape.
// - Resize notice: when setFrameSize or setDesignResolution changes the geometry (a window
//   resized, a surface replaced), the director posts kFrameSizeChanged through the
//   NotificationCenter (object null) at once, with the new values already in place. Nodes that
//   derive something from the scale factors observe it while on screen; setting the same size
//   again posts nothing.
// - end() asks the platform to stop after the current frame and exits the running scene.
// - Frames on demand: frameDemand() tells a driver whether the next frame can differ from the
//   last one drawn, so that one that presents only changes (the desktop) can draw nothing and
//   sleep until the next timer or input. A frame is due at the frame interval while anything
//   moves (running actions, busy per-frame updates, a transition, a scene waiting for the
//   swap, pictures loading); otherwise only when a timer falls due or input arrives. Changes
//   of ambient nodes alone are drawn at most every ambientFrameInterval() seconds of game time.
//   Drivers that step a clock by hand ignore all this and draw when they need a picture.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "gfx/Ref.h"
#include "gfx/Scheduler.h"
#include "gfx/Touch.h"

namespace gfx {

class ActionManager;
class Renderer;
class Scene;
class TransitionScene;

// Posted by the Director after the frame size or the design resolution changed.
inline constexpr char kFrameSizeChanged[] = "event_frame_size_changed";

class Director {
  public:
    static Director& instance();

    // -- scenes
    // Shows `scene` now when nothing runs; otherwise behaves as replaceScene.
    void runWithScene(Scene* scene);
    // The swap happens at the defined point of the frame (see above).
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return running_.get(); }
    // The scene waiting for the swap, if any.
    Scene* nextScene() const { return next_.get(); }
    // Called by transition scenes when they start and finish (input is off meanwhile).
    void setTransitionRunning(bool running);
    // A transition has ended. When it is the running scene, input comes back on and its
    // incoming scene (already entered) becomes the running scene at the swap point and gets
    // onEnterTransitionDone, unless another scene was asked for meanwhile, which then wins.
    // A transition that another one has replaced hands over nothing.
    void transitionFinished(TransitionScene* transition);
    bool isTransitionRunning() const { return transitioning_; }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void end();
    bool isEnding() const { return ending_; }
    // Exits and drops the scenes and every service state (tests and shutdown).
    void reset();

    // -- geometry
    void setDesignResolution(float width, float height);
    Size designSize() const { return design_; }
    // The visible area in design units; equals the design size under exact fit.
    Size visibleSize() const { return design_; }
    Vec2 visibleOrigin() const { return Vec2(0, 0); }
    void setFrameSize(float widthPixels, float heightPixels);
    Size frameSize() const { return frame_; }
    float scaleX() const { return keepsAspect_ ? uniformScale() : frame_.width / design_.width; }
    float scaleY() const { return keepsAspect_ ? uniformScale() : frame_.height / design_.height; }
    void setKeepsAspect(bool keeps);
    bool keepsAspect() const { return keepsAspect_; }
    // Where the design area lies on the frame, in pixels (origin top-left).
    Rect designArea() const;
    // An asset picture for the bands beside a design area that keeps its aspect ("": black).
    void setBandPicture(const std::string& assetPath) { bandPicture_ = assetPath; }
    // Device pixels (origin top-left, y down) to design units (origin lower left).
    Vec2 pixelsToDesign(float xPixels, float yPixels) const;

    void setFrameInterval(float seconds) { frameInterval_ = seconds; }
    float frameInterval() const { return frameInterval_; }

    // -- frame
    struct FrameDemand {
        bool moving = false;    // run the next frame one frame interval from this one
        bool changed = false;   // the picture differs from the one drawn last
        bool ambient = false;   // only ambient nodes changed
        double ambientDue = 0;  // seconds until those are drawn (0: now)
        double nextTimer = 0;   // seconds to the next timer; infinity when none
    };
    FrameDemand frameDemand() const;
    void setAmbientFrameInterval(float seconds) { ambientInterval_ = seconds; }
    float ambientFrameInterval() const { return ambientInterval_; }

    // Draws the frame when a renderer is given; with `onlyIfChanged`, only when the picture
    // can differ from the one drawn last (see frameDemand). True when it drew.
    bool runFrame(float dt, Renderer* renderer, bool onlyIfChanged = false);
    void drawScene(Renderer& renderer);
    // Frames run since start (tests).
    unsigned long frameCount() const { return frames_; }
    // Seconds of game time since start (sum of unpaused dt).
    double time() const { return time_; }

    // -- services
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    TouchDispatcher& touchDispatcher() { return touches_; }
    KeyDispatcher& keyDispatcher() { return keys_; }

    // Background colour the frame is cleared to.
    void setClearColor(Color4B c) { clear_ = c; }

  private:
    Director();
    ~Director();
    void swapScenes();
    float uniformScale() const {
        return std::min(frame_.width / design_.width, frame_.height / design_.height);
    }
    void drawBands(Renderer& renderer, const Rect& area);

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    Scheduler scheduler_;
    std::unique_ptr<ActionManager> actions_;
    TouchDispatcher touches_;
    KeyDispatcher keys_;
    Size design_{1024, 600};
    Size frame_{1024, 600};
    float frameInterval_ = 1.0f / 60;
    Color4B clear_{0, 0, 0, 255};
    bool paused_ = false;
    bool ending_ = false;
    bool transitioning_ = false;
    bool nextEntered_ = false;
    bool transitionEnded_ = false;  // its captures are freed after the frame
    unsigned long frames_ = 0;
    double time_ = 0;
    float ambientInterval_ = 1.0f / 20;
    bool keepsAspect_ = false;
    std::string bandPicture_;
    double drawnAt_ = -1;  // game time of the last frame drawn
};

}  // namespace gfx
