#pragma once
// Runs the engine without a display and without waiting: each frame advances the clock
// straight to the next timed step of the running scene, draws nothing, and lets actions,
// transitions and the autorelease pool do their work as in any frame.

#include <functional>

enum class StepOutcome {
    Done,            // `done` came true
    NothingPending,  // no timer is waiting: nothing will ever happen again
    TooManyFrames,   // the frame budget ran out first
};

// Frames until `done()` holds (checked before each frame), at most `maxFrames`.
// `framesRun`, when given, receives the number of frames run.
StepOutcome stepUntil(const std::function<bool()>& done, long maxFrames, long* framesRun = nullptr);
