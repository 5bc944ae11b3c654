#pragma once
// Speech on Android: each line goes to the host (BVServerHelper::speak), which announces it for
// the system's screen reader. Registered by libfarkle_jni.so as the program's speech service.

#include <memory>

#include "gfx/Speech.h"

namespace bv {

std::unique_ptr<gfx::SpeechBackend> openHostSpeech();

}  // namespace bv
