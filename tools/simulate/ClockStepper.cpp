#include "ClockStepper.h"

#include <cmath>

#include "gfx/Director.h"

namespace {

// With no timer waiting, actions may still be running towards a completion callback that
// schedules the next step: the clock moves on in these steps for at most this many frames.
constexpr float kIdleStep = 0.25f;
constexpr int kIdleFrames = 20;

}  // namespace

StepOutcome stepUntil(const std::function<bool()>& done, long maxFrames, long* framesRun) {
    gfx::Director& director = gfx::Director::instance();
    long frames = 0;
    int idle = 0;
    StepOutcome outcome = StepOutcome::TooManyFrames;
    while (frames < maxFrames) {
        if (done()) {
            outcome = StepOutcome::Done;
            break;
        }
        const double next = director.scheduler().timeToNextTimer();
        float dt = float(next);
        if (std::isinf(next)) {
            if (director.nextScene()) {
                dt = 0;  // a scene swap waits for its frame
            } else if (++idle > kIdleFrames) {
                outcome = StepOutcome::NothingPending;
                break;
            } else {
                dt = kIdleStep;
            }
        } else {
            idle = 0;
        }
        director.runFrame(dt, nullptr);
        ++frames;
    }
    if (outcome == StepOutcome::TooManyFrames && done()) outcome = StepOutcome::Done;
    if (framesRun) *framesRun = frames;
    return outcome;
}
