// The natives the Android host's Java classes call (registration of the
// bridge channels, the platform name, the social helper's callbacks). The
// lifecycle natives are in PlayServicesExports.cpp.
#include <jni.h>

#include "framework/jni/JniBridge.h"

extern "C" {

// From here on the framework's calls into Java go through this library.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    bv::setJavaVM(vm);
    bv::setHostBridge(&bv::jniHostBridge());
    return JNI_VERSION_1_4;
}

// Static native of com.brisvane.gfx2d.BaseGfxActivity: `cls` is the class the
// helper's methods are looked up on.
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_BaseGfxActivity_initServerHelper(
    JNIEnv* env, jclass cls, jobject helper, jobject socialHelper) {
    bv::registerServerHelper(env, cls, helper, socialHelper);
}

// Static native of com.brisvane.BaseGameActivity.
JNIEXPORT void JNICALL Java_com_brisvane_BaseGameActivity_nativeInit(JNIEnv* env, jclass cls,
                                                                     jobject activity) {
    bv::activityChannel().set(env, cls, activity);
}

// `self` is the class or the activity, whichever way the host declares it.
JNIEXPORT jstring JNICALL Java_com_brisvane_BaseGameActivity_nativePlatform(JNIEnv* env,
                                                                            jobject self) {
    return env->NewStringUTF("GOOGLE_PLAY");
}

// The social-network helper's results; the game has no social features, so
// they are received and dropped. Further Java arguments are ignored.
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_FacebookHelper_notifySessionChange(JNIEnv*,
                                                                                  jobject) {}
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_FacebookHelper_notifyMe(JNIEnv*, jobject) {}
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_FacebookHelper_notifyFriend(JNIEnv*, jobject) {}
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_FacebookHelper_notifyLike(JNIEnv*, jobject) {}
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_FacebookHelper_notifyIsLikeExists(JNIEnv*, jobject) {
}
JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_FacebookHelper_notifyPublishImage(JNIEnv*, jobject) {
}

}  // extern "C"
