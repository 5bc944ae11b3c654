// The activity's lifecycle natives (static natives of com.brisvane.BaseGameActivity;
// the activity is passed as an argument). Activity creation builds the games
// services; the other hooks only forward to the SDK.
#include <jni.h>

#include "framework/NotificationManager.h"
#include "framework/PlayServicesImpl.h"
#include "framework/jni/GamesSdk.h"
#include "framework/jni/JniBridge.h"

namespace {

// Runs on whatever thread the SDK reports from: touches no engine object,
// only posts to the notification centre.
void onAuthActionFinished(bv::games::AuthOperation operation, bv::games::AuthStatus status) {
    if (operation != bv::games::AuthOperation::SignIn) return;
    bv::NotificationManager::instance()->postNotification(
        bv::games::isSuccess(status) ? bv::EVENT_SIGNIN_OK : bv::EVENT_SIGNIN_ERROR);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_brisvane_BaseGameActivity_nativeOnActivityCreated(
    JNIEnv* env, jclass, jobject activity, jobject savedState) {
    namespace games = bv::games;
    // The centre must exist before the services whose callbacks post to it:
    // created here, on the activity's thread before the render thread starts,
    // it is never first created by an SDK callback thread.
    bv::NotificationManager::instance();
    games::sdk().onActivityCreated(env, activity, savedState);
    games::sdk().initialize(bv::javaVM());
    games::PlatformConfiguration configuration;
    configuration.setActivity(activity);
    games::GameServicesBuilder builder;
    builder.setDefaultOnLog(games::LogLevel::Verbose)
        .setOnAuthActionStarted([](games::AuthOperation) {})
        .setOnAuthActionFinished(onAuthActionFinished);
    bv::replaceGameServices(builder.create(configuration));
}

JNIEXPORT void JNICALL
Java_com_brisvane_BaseGameActivity_nativeOnActivityStarted(JNIEnv* env, jclass, jobject activity) {
    bv::games::sdk().onActivityStarted(env, activity);
}

JNIEXPORT void JNICALL
Java_com_brisvane_BaseGameActivity_nativeOnActivityResumed(JNIEnv* env, jclass, jobject activity) {
    bv::games::sdk().onActivityResumed(env, activity);
}

JNIEXPORT void JNICALL Java_com_brisvane_BaseGameActivity_nativeOnActivityPaused(JNIEnv* env,
                                                                                 jclass,
                                                                                 jobject activity) {
    bv::games::sdk().onActivityPaused(env, activity);
}

JNIEXPORT void JNICALL
Java_com_brisvane_BaseGameActivity_nativeOnActivityStopped(JNIEnv* env, jclass, jobject activity) {
    bv::games::sdk().onActivityStopped(env, activity);
}

JNIEXPORT void JNICALL Java_com_brisvane_BaseGameActivity_nativeOnActivitySaveInstanceState(
    JNIEnv* env, jclass, jobject activity, jobject bundle) {
    bv::games::sdk().onActivitySaveInstanceState(env, activity, bundle);
}

JNIEXPORT void JNICALL Java_com_brisvane_BaseGameActivity_nativeOnActivityDestroyed(
    JNIEnv* env, jclass, jobject activity) {
    bv::games::sdk().onActivityDestroyed(env, activity);
}

JNIEXPORT void JNICALL Java_com_brisvane_BaseGameActivity_nativeOnActivityResult(
    JNIEnv* env, jclass, jobject activity, jint requestCode, jint resultCode, jobject data) {
    bv::games::sdk().onActivityResult(env, activity, requestCode, resultCode, data);
}

}  // extern "C"
