#pragma once
// The desktop's speech service: speech-dispatcher, the standard speech service of Linux desktops
// and of their screen reader. In a library of its own (gfx_speechd), linked only by programs that
// speak aloud in a window; register it with Speech::setServiceOpener(openSpeechDispatcher).

#include <memory>

#include "gfx/Speech.h"

namespace gfx {

// Says the lines through the user's speech-dispatcher (started on demand, as its clients do),
// from a thread of its own: the service answers every request, and a slow or stuck one never
// holds up the game. A service that cannot be reached, or that stops answering, is one warning
// and silence from then on. At most 32 lines wait; an interrupting line drops those waiting.
std::unique_ptr<SpeechBackend> openSpeechDispatcher();

}  // namespace gfx
