/*
 * Adapts the engine's speech interface to the host: each line and its interrupt flag pass straight
 * to BVServerHelper::speak, with no state kept.
 */
#include "framework/HostSpeech.h"

#include "framework/BVServerHelper.h"

namespace bv {

namespace {

class HostSpeechBackend : public gfx::SpeechBackend {
  public:
    const char* name() const override { return "host"; }
    void speak(const std::string& text, bool interrupt) override {
        BVServerHelper::speak(text, interrupt);
    }
};

}  // namespace

std::unique_ptr<gfx::SpeechBackend> openHostSpeech() {
    return std::make_unique<HostSpeechBackend>();
}

}  // namespace bv
