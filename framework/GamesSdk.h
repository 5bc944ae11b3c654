#pragma once
// The seam between the games-services facade and a games-services SDK.
//
// The facade (PlayServices and its sub-facades) drives only these types. The
// default SDK does nothing and reports nobody signed in; an Android build
// installs an implementation that forwards to the vendor's SDK; tests install a
// recording fake. Callbacks may arrive on any thread.

#include <jni.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bv {
namespace games {

// SDK log levels; Verbose is the most detailed.
enum class LogLevel : int { Verbose = 1, Info = 2, Warning = 3, Error = 4 };

enum class AuthOperation : int { SignIn = 1, SignOut = 2 };

enum class AuthStatus : int {
    Valid = 1,
    Canceled = -1,
    NotAuthorized = -2,
    NetworkError = -3,
    InternalError = -4,
};
// Whether the SDK judges an authorisation status a success.
inline bool isSuccess(AuthStatus status) {
    return static_cast<int>(status) > 0;
}

enum class TimeSpan : int { Daily = 1, Weekly = 2, AllTime = 3 };
enum class Collection : int { Public = 1, Social = 2 };

// The signed-in player's standing on one leaderboard.
struct ScoreSummary {
    bool valid = false;
    int64_t currentPlayerScore = 0;
};

struct PlatformConfiguration {
    // The activity the services run in (a JNI reference valid during creation;
    // an SDK that keeps it takes its own global reference).
    jobject activity = nullptr;
    PlatformConfiguration& setActivity(jobject a) {
        activity = a;
        return *this;
    }
};

using AuthStartedHandler = std::function<void(AuthOperation)>;
using AuthFinishedHandler = std::function<void(AuthOperation, AuthStatus)>;
using ScoreSummaryHandler = std::function<void(const ScoreSummary&)>;

// The services object: authorisation, achievements and leaderboards. UI
// operations show the SDK's own screens; their outcome is not reported.
class GameServices {
  public:
    virtual ~GameServices() = default;

    virtual void startAuthorizationUI() = 0;
    virtual bool isAuthorized() = 0;
    virtual void signOut() = 0;

    virtual void unlockAchievement(const std::string& id) = 0;
    virtual void showAllAchievementsUI() = 0;

    virtual void submitScore(const std::string& leaderboardId, int64_t score) = 0;
    // Calls `done` (possibly later, on any thread) with the summary.
    virtual void fetchScoreSummary(const std::string& leaderboardId, TimeSpan span,
                                   Collection collection, ScoreSummaryHandler done) = 0;
    virtual void showAllLeaderboardsUI() = 0;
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
