#pragma once
// Speech in the page: the browser's speechSynthesis, behind the speech channel.

#include <memory>

#include "gfx/Speech.h"

namespace gfx {

// Says the lines through window.speechSynthesis (an interrupting line cancels what is being
// said and what waits); silent, with one warning, in a browser that has none, and silent
// while the browser has no voice at all (headless browsers).
std::unique_ptr<SpeechBackend> openWebSpeech();

}  // namespace gfx
