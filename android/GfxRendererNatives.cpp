// The static natives of the engine's Java renderer, com.brisvane.gfx2d.GfxRenderer,
// forwarding to the engine's embedded host. All of them run on the renderer's
// thread, except nativeSetContext, which the activity calls before that thread
// starts.
//
// Lifecycle: nothing happens before the first nativeInit, which makes and runs
// the application; a later nativeInit (drawing context recreated) reloads the
// textures and posts "event_come_to_foreground". Once the game calls
// Director::end(), the native that ran it tears the engine down and calls the
// renderer's static endApplication() once, so that the host can finish its
// activity; every native after that does nothing.
#include <jni.h>

#include <memory>
#include <string>

#include "android/ApplicationFactory.h"
#include "framework/jni/JniBridge.h"
#include "gfx/Application.h"
#include "gfx/Director.h"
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

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// After a native that ran game code: when the game has ended its loop, shut
// the engine down and tell the host, once.
void finishIfEnded(JNIEnv* env, jclass rendererClass) {
    Renderer& r = renderer();
    if (!r.running() || !Director::instance().isEnding()) return;
    r.ended = true;
    EmbeddedHost::instance().shutdown();
    r.app.reset();
    jmethodID end = env->GetStaticMethodID(rendererClass, "endApplication", "()V");
    if (!end) {
        env->ExceptionClear();
        log("renderer: the host has no endApplication()V");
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
using gfx::android::finishIfEnded;
using gfx::android::renderer;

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
        gfx::Paths::addAssetDir(gfx::android::withSlash(assets));
    }
}

// The renderer-initialisation entry point: each time the drawing surface is
// created, with its size in pixels.
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeInit(JNIEnv* env, jclass cls,
                                                                      jint width, jint height) {
    auto& r = renderer();
    if (r.ended) return;
    EmbeddedHost& host = EmbeddedHost::instance();
    if (r.app) {
        host.surfaceCreated(*r.app, width, height);
        gfx::NotificationCenter::instance().post("event_come_to_foreground");
    } else {
        if (!r.factory) {
            gfx::log("renderer: no application registered; nothing runs");
            return;
        }
        r.app = r.factory();
        if (!r.app) {
            gfx::log("renderer: the application factory made nothing");
            return;
        }
        host.surfaceCreated(*r.app, width, height);
    }
    finishIfEnded(env, cls);
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeRender(JNIEnv* env, jclass cls) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().renderFrame();
    finishIfEnded(env, cls);
}

// Touches come in pixels, origin top-left, as Android reports them.
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeTouchesBegin(JNIEnv* env,
                                                                              jclass cls, jint id,
                                                                              jfloat x, jfloat y) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().touchBegan(id, x, y);
    finishIfEnded(env, cls);
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeTouchesMove(JNIEnv* env,
                                                                             jclass cls, jint id,
                                                                             jfloat x, jfloat y) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().touchMoved(id, x, y);
    finishIfEnded(env, cls);
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeTouchesEnd(JNIEnv* env, jclass cls,
                                                                            jint id, jfloat x,
                                                                            jfloat y) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().touchEnded(id, x, y);
    finishIfEnded(env, cls);
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeTouchesCancel(JNIEnv* env,
                                                                               jclass cls, jint id,
                                                                               jfloat x, jfloat y) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().touchCancelled(id, x, y);
    finishIfEnded(env, cls);
}

// Whether the game handled the key; only the back key (4) is offered to it.
JNIEXPORT jboolean JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeKeyDown(JNIEnv* env,
                                                                             jclass cls,
                                                                             jint keyCode) {
    if (!renderer().running() || keyCode != gfx::android::kAndroidBackKey) return JNI_FALSE;
    const bool handled = EmbeddedHost::instance().keyDown(EmbeddedHost::kBackKeyCode);
    finishIfEnded(env, cls);
    return handled ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeOnPause(JNIEnv* env, jclass cls) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().pause();
    finishIfEnded(env, cls);
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeOnResume(JNIEnv* env, jclass cls) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().resume();
    finishIfEnded(env, cls);
}

// Typed text for the focused text box.
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeInsertText(JNIEnv* env, jclass cls,
                                                                            jstring text) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().insertText(bv::toNativeString(env, text));
    finishIfEnded(env, cls);
}

JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_GfxRenderer_nativeDeleteBackward(JNIEnv* env,
                                                                                jclass cls) {
    if (!renderer().running()) return;
    EmbeddedHost::instance().deleteBackward();
    finishIfEnded(env, cls);
}

}  // extern "C"
