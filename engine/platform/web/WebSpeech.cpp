/*
 * Speech goes to the browser's own queue, and a backend is created only where the page offers
 * speechSynthesis.
 */
#include "platform/web/WebSpeech.h"

#include <emscripten.h>

#include "gfx/Log.h"

namespace gfx {

namespace {

class WebSpeechBackend : public SpeechBackend {
  public:
    const char* name() const override { return "speech-synthesis"; }
    void speak(const std::string& text, bool interrupt) override {
        // Voices are checked on every call because browsers may load them late; lines spoken
        // before then are dropped, not queued.
        EM_ASM(
            {
                var synth = window.speechSynthesis;
                if (!synth || synth.getVoices().length == 0) return;
                if ($1) synth.cancel();
                synth.speak(new SpeechSynthesisUtterance(UTF8ToString($0)));
            },
            text.c_str(), interrupt ? 1 : 0);
    }
};

}  // namespace

std::unique_ptr<SpeechBackend> openWebSpeech() {
    // typeof keeps the probe from throwing where window is undefined, as in a worker.
    if (!EM_ASM_INT({ return typeof window != "undefined" && window.speechSynthesis ? 1 : 0; })) {
        logAt(LogLevel::Warning, nullptr, "web: this browser has no speech; speech stays silent");
        return nullptr;
    }
    return std::make_unique<WebSpeechBackend>();
}

}  // namespace gfx
