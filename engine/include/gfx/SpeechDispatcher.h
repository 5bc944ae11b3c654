#pragma once
// The desktop's speech service: speech-dispatcher, the standard speech service of Linux desktops
// and of their screen reader. In a library of its own (gfx_speechd), linked only by programs that
// speak aloud in a window; register it with Speech::setServiceOpener(openSpeechDispatcher).

#include <memory>

#include "gfx/Speech.h"

namespace gfx {

// A connection to the user's speech-dispatcher (started on demand, as its clients do), or null
// with one warning when there is none. A connection that fails later falls silent with one
// warning.
std::unique_ptr<SpeechBackend> openSpeechDispatcher();

}  // namespace gfx
