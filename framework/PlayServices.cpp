/*
 * Forwards facade calls to two places: sign-in, achievements and leaderboards go to the current
 * games-services object, while advertising and the availability check go to the activity by method
 * name. The services object sits in a mutex-guarded shared pointer that can be swapped at any
 * moment, so a call that needs it fetches its own handle and does nothing, or reports false, when
 * there is none. Adding to a score spans an asynchronous fetch and therefore looks the object up
 * twice.
 */
#include "framework/PlayServices.h"

#include <mutex>

#include "framework/HostBridge.h"
#include "framework/PlayServicesImpl.h"

namespace bv {
namespace {

// Mutex and holder are function-local statics, built on first use, so they do not depend on the
// initialisation order of other source files.
std::mutex& servicesMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<games::GameServices>& servicesHolder() {
    static std::shared_ptr<games::GameServices> holder;
    return holder;
}

}  // namespace

std::shared_ptr<games::GameServices> gameServices() {
    std::lock_guard<std::mutex> lock(servicesMutex());
    // The returned copy is made before the lock is given up, so a replacement cannot slip in while
    // the count is being raised.
    return servicesHolder();
}

void replaceGameServices(std::unique_ptr<games::GameServices> services) {
    std::shared_ptr<games::GameServices> previous;
    {
        std::lock_guard<std::mutex> lock(servicesMutex());
        // Moving the old pointer out keeps the assignment below from destroying the old object
        // under the mutex, where a destructor that called gameServices() would lock it a second
        // time on the same thread.
        previous = std::move(servicesHolder());
        servicesHolder() = std::move(services);
    }
    // `previous` is destroyed here, outside the lock (its destructor may call
    // back into the SDK), unless a call on another thread still holds it.
}

void PlayServicesImpl::signIn() {
    // The local handle keeps the object alive until the call returns, even if it is replaced
    // meanwhile.
    if (auto services = gameServices()) services->startAuthorizationUI();
}

bool PlayServicesImpl::isSignIn() {
    auto services = gameServices();
    return services && services->isAuthorized();
}

bool PlayServicesImpl::isAvailable() {
    return callActivityBooleanMethod("isPlayServicesAvailable");
}

PlayServices* PlayServices::instance() {
    static PlayServices* services = new PlayServices();
    return services;
}

PlayServices::PlayServices() : impl_(new PlayServicesImpl()) {}

PlayServices::~PlayServices() {
    delete impl_;
}

void PlayServices::signIn() {
    impl_->signIn();
}
bool PlayServices::isSignIn() {
    return impl_->isSignIn();
}
bool PlayServices::isAvailable() {
    return impl_->isAvailable();
}
bool PlayServices::isInitialized() {
    return impl_->isInitialized();
}

void Achievements::unlock(const std::string& id, float) {
    if (auto services = gameServices()) services->unlockAchievement(id);
}

void Achievements::showUI() {
    if (auto services = gameServices()) services->showAllAchievementsUI();
}

void Leaderboards::sendScore(const std::string& id, int64_t score) {
    if (auto services = gameServices()) services->submitScore(id, score);
}

void Leaderboards::appendScore(const std::string& id, int64_t delta) {
    auto services = gameServices();
    if (!services) return;
    services->fetchScoreSummary(id, games::TimeSpan::AllTime, games::Collection::Public,
                                [id, delta](const games::ScoreSummary& summary) {
                                    // The services current when the summary arrives (the activity
                                    // may have been recreated meanwhile); the summary's validity
                                    // plays no part.
                                    if (auto current = gameServices()) {
                                        // Adding as unsigned makes an overflow wrap instead of
                                        // being undefined: 1200 plus 300 submits 1500, while the
                                        // largest int64_t plus 1 submits the smallest.
                                        const auto sum = static_cast<int64_t>(
                                            static_cast<uint64_t>(summary.currentPlayerScore) +
                                            static_cast<uint64_t>(delta));
                                        current->submitScore(id, sum);
                                    }
                                });
}

void Leaderboards::showUI() {
    if (auto services = gameServices()) services->showAllLeaderboardsUI();
}

void AdsAmazon::showBanner() {
    // Showing and hiding share one activity method; the flag tells them apart.
    callActivityVoidMethod("setAmazonBannerVisible", true);
}
void AdsAmazon::hideBanner() {
    callActivityVoidMethod("setAmazonBannerVisible", false);
}
void AdsAmazon::showFullscreenBanner() {
    callActivityVoidMethod("showAmazonBannerFullscreen");
}
void AdsAmazon::testKey(const std::string& key) {
    callActivityVoidMethod("testKey", key);
}

void AdsGoogleAdmob::showBanner() {
    callActivityVoidMethod("setGoogleAdmobBannerVisible", true);
}
void AdsGoogleAdmob::hideBanner() {
    callActivityVoidMethod("setGoogleAdmobBannerVisible", false);
}
void AdsGoogleAdmob::requestFullscreenBanner() {
    callActivityVoidMethod("requestGoogleAdmobBannerFullscreen");
}
void AdsGoogleAdmob::showFullscreenBanner() {
    callActivityVoidMethod("showGoogleAdmobBannerFullscreen");
}

}  // namespace bv
