/*
 * Routes the creation of a games-services object to whichever SDK is installed, with do-nothing
 * fallbacks at two levels. A builder collects the log level and callbacks, then create() passes
 * itself to the SDK that sdk() returns, either the installed one or a built-in default. If that
 * SDK returns null, an inert services object takes its place.
 */
#include "framework/jni/GamesSdk.h"

#include <atomic>

namespace bv {
namespace games {
namespace {

class NullGameServices : public GameServices {
  public:
    void startAuthorizationUI() override {}
    bool isAuthorized() override { return false; }
    void signOut() override {}
    void unlockAchievement(const std::string&) override {}
    void showAllAchievementsUI() override {}
    void submitScore(const std::string&, int64_t) override {}
    // The handler is dropped without being called, so a caller waiting for a summary gets no
    // answer.
    void fetchScoreSummary(const std::string&, TimeSpan, Collection, ScoreSummaryHandler) override {
    }
    void showAllLeaderboardsUI() override {}
};

Sdk& defaultSdk() {
    static Sdk sdk;
    return sdk;
}

std::atomic<Sdk*> installed{nullptr};

}  // namespace

GameServicesBuilder& GameServicesBuilder::setDefaultOnLog(LogLevel level) {
    logLevel_ = level;
    return *this;
}

GameServicesBuilder& GameServicesBuilder::setOnAuthActionStarted(AuthStartedHandler handler) {
    onStarted_ = std::move(handler);
    return *this;
}

GameServicesBuilder& GameServicesBuilder::setOnAuthActionFinished(AuthFinishedHandler handler) {
    onFinished_ = std::move(handler);
    return *this;
}

std::unique_ptr<GameServices> GameServicesBuilder::create(
    const PlatformConfiguration& configuration) const {
    std::unique_ptr<GameServices> services = sdk().createServices(*this, configuration);
    if (!services) services = std::make_unique<NullGameServices>();
    return services;
}

std::unique_ptr<GameServices> Sdk::createServices(const GameServicesBuilder&,
                                                  const PlatformConfiguration&) {
    return std::make_unique<NullGameServices>();
}

Sdk& sdk() {
    // Loaded once, so the null test and the dereference see the same pointer even if setSdk() runs
    // in between.
    Sdk* s = installed.load();
    return s ? *s : defaultSdk();
}

void setSdk(Sdk* s) {
    installed.store(s);
}

}  // namespace games
}  // namespace bv
