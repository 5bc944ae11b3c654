// The static natives of the engine's Java renderer, com.brisvane.gfx2d.GfxRenderer,
// forwarding to the engine's embedded host. All of them run on the renderer's
// thread, except nativeSetContext, which the activity calls before that thread
// starts.
//
// Lifecycle: nothing happens before the first nativeInit, which makes and runs
// the application; a later nativeInit (drawing context recreated) reloads the
// textures and posts "event_come_to_foreground". Once the game calls
// Director::end() (from a frame or from the back key), the next frame does not
// run: the embedded host shuts the engine down, the application is deleted
// and the renderer's static endApplication() is called once, so that the host
// can finish its activity; every native after that does nothing.
#include <jni.h>

#include <memory>
#include <string>

#include "android/ApplicationFactory.h"
#include "framework/jni/JniBridge.h"
#include "gfx/Application.h"
#include "gfx/EmbeddedHost.h"
#include "gfx/Log.h"
#include "gfx/NotificationCenter.h"
#include "gfx/Paths.h"

namespace gfx::android {
namespace {

// Android's key code of the back key.
constexpr jint kAndroidBackKey = 4;

struct Renderer {
    ApplicationFactory factory;
    std::unique_ptr<Application> app;
    bool ended = false;

    bool running() const { return app && !ended; }
};

Renderer& renderer() {
    static Renderer* r = new Renderer;  // lives as long as the process
    return *r;
}

// The game has ended its loop and the host has shut the engine down: drop the
// application and tell the Java side, once.
void finish(JNIEnv* env, jclass rendererClass) {
    Renderer& r = renderer();
    if (r.ended) return;
    r.ended = true;
    r.app.reset();
    jmethodID end = env->GetStaticMethodID(rendererClass, "endApplication", "()V");
    if (!end) {
        env->ExceptionClear();
        warn("renderer: the host has no endApplication()V");
        return;
    }
    env->CallStaticVoidMethod(rendererClass, end);
    bv::clearJavaException(env, "endApplication");
}

}  // namespace

void setApplicationFactory(ApplicationFactory factory) {
    renderer().factory = std::move(factory);
}

}  // namespace gfx::android

namespace {

using gfx::EmbeddedHost;
using gfx::android::finish;
using gfx::android::renderer;

// Hands one phase of a touch (pixels, origin top-left) to the host while the game runs.
void forwardTouch(void (EmbeddedHost::*phase)(int, float, float), jint id, jfloat x, jfloat y) {
    if (!renderer().running()) return;
    (EmbeddedHost::instance().*phase)(id, x, y);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeSetContext(JNIEnv* env, jclass,
                                                                            jstring writableDir,
                                                                            jstring assetDir) {
    if (renderer().ended) return;
    const std::string writable = bv::toNativeString(env, writableDir);
    const std::string assets = bv::toNativeString(env, assetDir);
    if (!writable.empty()) gfx::Paths::setWritableDir(writable);
    if (!assets.empty()) {
        gfx::Paths::clearAssetDirs();
        gfx::Paths::addAssetDir(assets);  // which adds the trailing '/'
    }
}

// The renderer-initialisation entry point: each time the drawing surface is
// created, with its size in pixels.
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                      jint height) {
    auto& r = renderer();
    if (r.ended) return;
    const bool recreated = r.app != nullptr;
    if (!recreated) {
        if (!r.factory) {
            gfx::warn("renderer: no application registered; nothing runs");
            return;
        }
        r.app = r.factory();
        if (!r.app) {
            gfx::warn("renderer: the application factory made nothing");
            return;
        }
    }
    EmbeddedHost::instance().surfaceCreated(*r.app, width, height);
    if (recreated) gfx::NotificationCenter::instance().post("event_come_to_foreground");
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeRender(JNIEnv* env, jclass cls) {
    if (!renderer().running()) return;
    if (!EmbeddedHost::instance().renderFrame()) finish(env, cls);
}

// Touches come in pixels, origin top-left, as Android reports them.
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                              jint id, jfloat x,
                                                                              jfloat y) {
    forwardTouch(&EmbeddedHost::touchBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeTouchesMove(JNIEnv*, jclass,
                                                                             jint id, jfloat x,
                                                                             jfloat y) {
    forwardTouch(&EmbeddedHost::touchMoved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                            jint id, jfloat x,
                                                                            jfloat y) {
    forwardTouch(&EmbeddedHost::touchEnded, id, x, y);
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeTouchesCancel(JNIEnv*, jclass,
                                                                               jint id, jfloat x,
                                                                               jfloat y) {
    forwardTouch(&EmbeddedHost::touchCancelled, id, x, y);
}

// Whether the game handled the key; only the back key (4) is offered to it.
JNIEXPORT jboolean JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                             jint keyCode) {
    if (!renderer().running() || keyCode != gfx::android::kAndroidBackKey) return JNI_FALSE;
    return EmbeddedHost::instance().backKey() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().pause();
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().resume();
}

// Typed text for the focused text box.
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeInsertText(JNIEnv* env, jclass,
                                                                            jstring text) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().insertText(bv::toNativeString(env, text));
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeDeleteBackward(JNIEnv*, jclass) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().deleteBackward();
}

}  // extern "C"
