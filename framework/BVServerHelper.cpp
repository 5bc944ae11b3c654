/*
 * Passes the game's requests to the Java host as method names with JNI signatures and arguments,
 * sent through hostBridge(). Void methods share the helper call(), while those that return a
 * string or a boolean go to the bridge directly. No state is kept here, so a request depends only
 * on its arguments and on what the host provides. Names and signatures are plain text the compiler
 * cannot check: a change on the Java side has to be repeated here by hand.
 */
#include "framework/BVServerHelper.h"

#include <climits>
#include <cstdlib>

#include "framework/HostBridge.h"

namespace bv {
namespace {

// In these descriptors the parentheses hold the parameter types and the return type follows: V is
// void, Z boolean, J a 64-bit long, F float, and L...; a class. The arguments passed along must
// agree with them in number, order and type.
constexpr const char* kVoid = "()V";
constexpr const char* kString = "(Ljava/lang/String;)V";
constexpr const char* kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kThreeStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kReturnsString = "()Ljava/lang/String;";

void call(const char* name, const char* signature, const HostArgs& args = {}) {
    hostBridge().callVoid(HostChannel::ServerHelper, name, signature, args);
}

// The leading decimal integer of `text`, clamped to the 32-bit range.
int32_t leadingInt32(const std::string& text) {
    // strtoll skips leading white space, stops at the first character that is not a digit and
    // gives 0 when there is no number: "12ab" is 12, "abc" is 0. Values beyond 64 bits saturate,
    // so the clamps below handle them too: "3000000000" becomes 2147483647.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

BVFacebook* BVServerHelper::facebook() {
    return hostBridge().facebook();
}

void BVServerHelper::showShelf() {
    call("showShelf", kVoid);
}
void BVServerHelper::hideShelf() {
    call("hideShelf", kVoid);
}
void BVServerHelper::closeShelf() {
    call("closeShelf", kVoid);
}

void BVServerHelper::setMenuSceneOpened(bool opened) {
    // The host has one method for each state instead of a flag, so the choice is made by name.
    call(opened ? "setMenuOpened" : "setMenuClosed", kVoid);
}

void BVServerHelper::setShelfOpenOnStart(bool open) {
    call(open ? "isShelfOpenOnStartTrue" : "isShelfOpenOnStartFalse", kVoid);
}

void BVServerHelper::openMoreGames() {
    call("openPlayStore", kVoid);
}
void BVServerHelper::openFeedBackDialog() {
    call("openFeedBackDialog", kVoid);
}
bool BVServerHelper::offersMoreGames() {
    // Asks about the very method that openMoreGames() calls; the two names must change together,
    // or the answer no longer tells whether that call can work.
    return hostBridge().provides(HostChannel::ServerHelper, "openPlayStore");
}
bool BVServerHelper::offersFeedBack() {
    return hostBridge().provides(HostChannel::ServerHelper, "openFeedBackDialog");
}
void BVServerHelper::exitGame() {
    call("exitGame", kVoid);
}

void BVServerHelper::showLeaderboard(int mode) {
    switch (mode) {
        case 0:
            call("showLeaderboardSum", kVoid);
            break;
        case 1:
            call("showLeaderboardTop", kVoid);
            break;
        case 2:
            call("showLeaderboardLast", kVoid);
            break;
        // Other modes send nothing to the host.
        default:
            break;
    }
}

void BVServerHelper::sendScore(const std::string& name, uint32_t value) {
    // Java has no unsigned 32-bit integer, so the score travels as a long. Widening through
    // uint64_t keeps large values positive: 4294967295 arrives as itself, not as -1.
    call("sendScore", "(Ljava/lang/String;J)V", {name, static_cast<int64_t>(uint64_t{value})});
}

void BVServerHelper::setMultitouchEnabled(bool enabled) {
    call("setMultitouchEnabled", "(Z)V", {enabled});
}

void BVServerHelper::toast(const std::string& text) {
    call("toast", kString, {text});
}

void BVServerHelper::speak(const std::string& text, bool interrupt) {
    call("speak", "(Ljava/lang/String;Z)V", {text, interrupt});
}

void BVServerHelper::shareImage(const std::string& a, const std::string& b, const std::string& c) {
    call("shareImage", kThreeStrings, {a, b, c});
}

void BVServerHelper::copyFileToStorage(const std::string& a, const std::string& b) {
    // The result is dropped, but the signature must still name the String return type, because JNI
    // looks methods up by their full descriptor. That also rules out call(), which handles void
    // methods only.
    hostBridge().callString(HostChannel::ServerHelper, "copyFileToStorage",
                            "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", {a, b});
}

void BVServerHelper::openApplicationDetails(const std::string& a, const std::string& b) {
    call("openApplicationDetails", kTwoStrings, {a, b});
}

void BVServerHelper::openUrl(const std::string& url) {
    call("openUrl", kString, {url});
}

void BVServerHelper::subscribeForNotifications(const std::string& id) {
    // The host method takes a long, yet the id is limited to 32 bits first: "5000000000" is sent
    // as 2147483647, and an id without leading digits as 0.
    call("subscribeForNotifications", "(J)V", {static_cast<int64_t>(leadingInt32(id))});
}

void BVServerHelper::showAdMobBanner() {
    call("showAdMobBanner", kVoid);
}
void BVServerHelper::hideAdMobBanner() {
    call("hideAdMobBanner", kVoid);
}
void BVServerHelper::reloadAdMobBanner() {
    call("reloadAdMobBanner", kVoid);
}
void BVServerHelper::loadInterstitialAd() {
    call("loadInterstitialAd", kVoid);
}
void BVServerHelper::showInterstitialAd() {
    call("showInterstitialAdIfReady", kVoid);
}
void BVServerHelper::showVundleAds() {
    call("showVundlePubAds", kVoid);
}

void BVServerHelper::openSMSApp(const std::string& text) {
    // The host method expects two strings; the first is sent empty and the text goes second.
    call("openSMSApp", kTwoStrings, {std::string(), text});
}

void BVServerHelper::openEmailApp(const std::string& a, const std::string& b) {
    // The host has a single three-string method, so the short form fills the last one with an
    // empty string.
    openEmailApp(a, b, std::string());
}

void BVServerHelper::openEmailApp(const std::string& a, const std::string& b,
                                  const std::string& c) {
    call("openEmailApp", kThreeStrings, {a, b, c});
}

void BVServerHelper::setAdditionalBackgroundMusicVolume(float volume) {
    call("setAdditionalBackgroundMusicVolume", "(F)V", {volume});
}

void BVServerHelper::playAdditionalBackgroundMusic(const std::string& path, bool loop) {
    call("playAdditionalBackgroundMusic", "(Ljava/lang/String;Z)V", {path, loop});
}

void BVServerHelper::stopAdditionalBackgroundMusic() {
    call("stopAdditionalBackgroundMusic", kVoid);
}
void BVServerHelper::pauseAdditionalBackgroundMusic() {
    call("pauseAdditionalBackgroundMusic", kVoid);
}
void BVServerHelper::resumeAdditionalBackgroundMusic() {
    call("resumeAdditionalBackgroundMusic", kVoid);
}

bool BVServerHelper::isAdditionalBackgroundMusicPlaying() {
    return hostBridge().callBoolean(HostChannel::ServerHelper, "isAdditionalBackgroundMusicPlaying",
                                    "()Z");
}

std::string BVServerHelper::getString(const std::string& methodName) {
    // The signature is fixed, so methodName must name a host method that takes no arguments and
    // returns a String.
    return hostBridge().callString(HostChannel::ServerHelper, methodName.c_str(), kReturnsString,
                                   {});
}

std::string BVServerHelper::getAppVesion() {
    // The spelling is part of the lookup: correcting it here alone would ask the host for a
    // different method.
    return getString("getAppVesion");
}
std::string BVServerHelper::getDeviceName() {
    return getString("getDeviceName");
}
std::string BVServerHelper::getOSVersion() {
    return getString("getOSVersion");
}
std::string BVServerHelper::getLanguage() {
    return getString("getLanguage");
}

std::string BVServerHelper::getDeviceId() {
    // Goes to a static method of a class named in full, in JNI's slash form, and so bypasses the
    // ServerHelper channel used by getString().
    return hostBridge().callStaticString("com/brisvane/libserver/BVServerLib", "getDeviceId",
                                         kReturnsString);
}

void BVServerHelper::openRateDialog(const std::string&, const std::string&, const std::string&,
                                    bool) {}

void BVServerHelper::openiTunesPage(const std::string&) {}

}  // namespace bv
