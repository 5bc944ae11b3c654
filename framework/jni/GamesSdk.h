#pragma once
// The seam between the activity's lifecycle natives and a games-services SDK:
// the SDK's lifecycle hooks, its initialisation with the virtual machine and
// the creation of the services object the facade drives (GameServices.h).
//
// The default SDK does nothing and reports nobody signed in; an Android build
// installs an implementation that forwards to the vendor's SDK; tests install a
// recording fake. Callbacks may arrive on any thread.

#include <jni.h>

#include <memory>

#include "framework/GameServices.h"

namespace bv {
namespace games {

struct PlatformConfiguration {
    // The activity the services run in (a JNI reference valid during creation;
    // an SDK that keeps it takes its own global reference).
    jobject activity = nullptr;
    PlatformConfiguration& setActivity(jobject a) {
        activity = a;
        return *this;
    }
};

class GameServicesBuilder {
  public:
    GameServicesBuilder& setDefaultOnLog(LogLevel level);
    GameServicesBuilder& setOnAuthActionStarted(AuthStartedHandler handler);
    GameServicesBuilder& setOnAuthActionFinished(AuthFinishedHandler handler);

    // A services object from the installed SDK; never null.
    std::unique_ptr<GameServices> create(const PlatformConfiguration& configuration) const;

    LogLevel logLevel() const { return logLevel_; }
    const AuthStartedHandler& onAuthActionStarted() const { return onStarted_; }
    const AuthFinishedHandler& onAuthActionFinished() const { return onFinished_; }

  private:
    LogLevel logLevel_ = LogLevel::Info;
    AuthStartedHandler onStarted_;
    AuthFinishedHandler onFinished_;
};

// A games-services SDK: the activity's lifecycle hooks, initialisation with
// the virtual machine and creation of the services object. Every hook of this
// base class does nothing; createServices returns services that do nothing
// and report nobody signed in.
class Sdk {
  public:
    virtual ~Sdk() = default;

    virtual void onActivityCreated(JNIEnv* env, jobject activity, jobject savedState) {}
    virtual void onActivityStarted(JNIEnv* env, jobject activity) {}
    virtual void onActivityResumed(JNIEnv* env, jobject activity) {}
    virtual void onActivityPaused(JNIEnv* env, jobject activity) {}
    virtual void onActivityStopped(JNIEnv* env, jobject activity) {}
    virtual void onActivitySaveInstanceState(JNIEnv* env, jobject activity, jobject bundle) {}
    virtual void onActivityDestroyed(JNIEnv* env, jobject activity) {}
    virtual void onActivityResult(JNIEnv* env, jobject activity, jint requestCode, jint resultCode,
                                  jobject data) {}

    virtual void initialize(JavaVM* vm) {}

    virtual std::unique_ptr<GameServices> createServices(
        const GameServicesBuilder& builder, const PlatformConfiguration& configuration);
};

// The installed SDK (the do-nothing one unless another is installed).
Sdk& sdk();
// Installs `sdk` (not owned; must outlive its use); nullptr restores the default.
void setSdk(Sdk* sdk);

}  // namespace games
}  // namespace bv
