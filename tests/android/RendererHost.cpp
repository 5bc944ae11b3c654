/*
 * Calls the renderer natives as static methods of a Java class and builds test fixtures on that.
 * The void calls go through callVoid, which hands its arguments on as a va_list; keyDown looks up
 * its method itself because it needs the boolean answer. SteppedGameTest adds a clock that moves
 * only when play or playUntil advances it, just before a frame, so game time follows the frame
 * count and not the machine's speed.
 */
#include "RendererHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdlib>

#include "JvmSupport.h"
#include "framework/jni/JavaText.h"
#include "gfx/EmbeddedHost.h"
#include "gfx/Texture.h"

namespace rendertest {

namespace {
constexpr const char* kRenderer = "com/brisvane/gfx2d/GfxRenderer";
constexpr const char* kTouch = "(IFF)V";
}  // namespace

void RendererTest::SetUp() {
    JniFrameTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so the failure is checked
    // here before a host is made.
    if (HasFatalFailure()) return;
    host = std::make_unique<RendererHost>();
}

void RendererTest::TearDown() {
    // The host's destructor still uses the JNI environment, so it runs before the base teardown.
    host.reset();
    JniFrameTest::TearDown();
}

namespace {
// Not reset between tests: in a shared process, time carries on from where the last stepped test
// left it.
double clockNow = 0;  // seconds; the process's one embedded host reads it
}  // namespace

void SteppedGameTest::SetUp() {
    RendererTest::SetUp();
    if (HasFatalFailure()) return;
    gfx::EmbeddedHost::instance().setClock([] { return clockNow; });
    gfx::TextureCache::instance().setFramesWaitForLoads(true);
}

void SteppedGameTest::TearDown() {
    gfx::EmbeddedHost::instance().setClock(nullptr);
    RendererTest::TearDown();
}

void SteppedGameTest::play(double seconds, double frame) {
    // Rounded because the quotient can land just under a whole number: 0.5 s at 1/60 s is 30
    // frames, not 29.
    const int frames = int(std::lround(seconds / frame));
    for (int i = 0; i < frames; ++i) {
        clockNow += frame;
        host->render();
    }
}

bool SteppedGameTest::playUntil(const std::function<bool()>& done, double seconds, double frame) {
    for (int i = 0; i < int(seconds / frame); ++i) {
        // Asked before each frame, so a condition that already holds costs no frame.
        if (done()) return true;
        clockNow += frame;
        host->render();
    }
    return done();
}

RendererHost::RendererHost() : class_(jvmtest::hostClass(kRenderer)) {}

RendererHost::~RendererHost() {
    jvmtest::env()->DeleteGlobalRef(class_);
}

// The compiler does not check the arguments against the JNI signature, so callers must pass
// exactly the types it names.
void RendererHost::callVoid(const char* name, const char* signature, ...) {
    va_list args;
    va_start(args, signature);
    jvmtest::callStaticVoidV(class_, kRenderer, name, signature, args);
    va_end(args);
}

void RendererHost::setContext(const std::string& writableDir, const std::string& assetDir) {
    JNIEnv* env = jvmtest::env();
    jstring writable = env->NewStringUTF(writableDir.c_str());
    jstring assets = env->NewStringUTF(assetDir.c_str());
    callVoid("nativeSetContext", "(Ljava/lang/String;Ljava/lang/String;)V", writable, assets);
    env->DeleteLocalRef(assets);
    env->DeleteLocalRef(writable);
}

void RendererHost::init(int width, int height) {
    callVoid("nativeInit", "(II)V", jint{width}, jint{height});
}

void RendererHost::render(int frames) {
    for (int i = 0; i < frames; ++i) callVoid("nativeRender", "()V");
}

// Floats pass through C varargs as doubles, as JNI's V calls expect.
void RendererHost::touchBegin(int id, float x, float y) {
    callVoid("nativeTouchesBegin", kTouch, jint{id}, double(x), double(y));
}
void RendererHost::touchMove(int id, float x, float y) {
    callVoid("nativeTouchesMove", kTouch, jint{id}, double(x), double(y));
}
void RendererHost::touchEnd(int id, float x, float y) {
    callVoid("nativeTouchesEnd", kTouch, jint{id}, double(x), double(y));
}
void RendererHost::touchCancel(int id, float x, float y) {
    callVoid("nativeTouchesCancel", kTouch, jint{id}, double(x), double(y));
}

void RendererHost::tap(float x, float y) {
    touchBegin(0, x, y);
    touchEnd(0, x, y);
}

bool RendererHost::keyDown(int keyCode) {
    JNIEnv* env = jvmtest::env();
    jmethodID method = env->GetStaticMethodID(class_, "nativeKeyDown", "(I)Z");
    EXPECT_NE(method, nullptr);
    if (!method) return false;
    jboolean handled = env->CallStaticBooleanMethod(class_, method, jint{keyCode});
    EXPECT_FALSE(env->ExceptionCheck());
    return handled == JNI_TRUE;
}

void RendererHost::pause() {
    callVoid("nativeOnPause", "()V");
}
void RendererHost::resume() {
    callVoid("nativeOnResume", "()V");
}

void RendererHost::insertText(const std::string& utf8) {
    JNIEnv* env = jvmtest::env();
    // NewStringUTF expects modified UTF-8, which encodes characters above U+FFFF differently, so
    // the text goes over as UTF-16: U+1F3B2, four bytes in UTF-8, becomes the two units D83C DFB2.
    const std::u16string units = bv::utf8ToUtf16(utf8);
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
    callVoid("nativeInsertText", "(Ljava/lang/String;)V", text);
    env->DeleteLocalRef(text);
}

void RendererHost::deleteBackward() {
    callVoid("nativeDeleteBackward", "()V");
}

}  // namespace rendertest
