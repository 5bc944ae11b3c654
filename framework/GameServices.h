#pragma once
// The games-services object the facade drives: authorisation, achievements and
// leaderboards. A games-services SDK (GamesSdk.h, in the JNI library) creates
// it; tests create recording ones. Callbacks may arrive on any thread.

#include <cstdint>
#include <functional>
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

}  // namespace games
}  // namespace bv
