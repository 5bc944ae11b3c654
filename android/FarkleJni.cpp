// libfarkle_jni.so: the game and every JNI entry point an Android activity
// calls. The bridge, lifecycle and social-helper natives come from the
// framework's JNI library, linked whole so that none of them is dropped; the
// renderer natives are in GfxRendererNatives.cpp and run the application
// registered here when the library is loaded: the game, which speaks through the
// host's screen reader.
#include <memory>

#include "android/ApplicationFactory.h"
#include "framework/HostSpeech.h"
#include "frontend/FarkleApplication.h"

namespace {

// A test may register its own application before the first nativeInit. The game speaks
// through the host.
const bool gameRegistered = [] {
    gfx::android::setApplicationFactory([] { return std::make_unique<FarkleApplication>(); });
    gfx::Speech::setServiceOpener(bv::openHostSpeech);
    return true;
}();

}  // namespace
