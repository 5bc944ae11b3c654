#pragma once

#include <cstdint>
#include <string>

namespace bv {

class BVFacebook;

// Calls into the hosting activity's Java helper (the object registered by
// BaseGfxActivity.initServerHelper), through the installed host bridge
// (HostBridge.h). Every operation looks its Java method up by name and
// signature at each call; until the helper is registered, in a program without
// a Java host, on a thread without a JNI environment, or when the Java method
// is missing, an operation does nothing and returns false or "". Exceptions
// thrown by the Java side are logged and cleared.
class BVServerHelper {
  public:
    BVServerHelper() = delete;

    static void showShelf();
    static void hideShelf();
    static void closeShelf();
    static void setMenuSceneOpened(bool opened);
    static void setShelfOpenOnStart(bool open);
    static void openMoreGames();
    static void openFeedBackDialog();
    // Whether the two do something here (HostBridge::provides).
    static bool offersMoreGames();
    static bool offersFeedBack();
    static void exitGame();
    // 0 sum, 1 top, 2 last; any other mode calls nothing.
    static void showLeaderboard(int mode);
    // `value` reaches Java as a long with a zero upper half.
    static void sendScore(const std::string& name, uint32_t value);
    static void setMultitouchEnabled(bool enabled);
    static void toast(const std::string& text);
    // A line for the system's screen reader to announce; `interrupt` drops what it is saying.
    static void speak(const std::string& text, bool interrupt);
    static void shareImage(const std::string& a, const std::string& b, const std::string& c);
    // The string the Java side returns is not used.
    static void copyFileToStorage(const std::string& a, const std::string& b);
    static void openApplicationDetails(const std::string& a, const std::string& b);
    static void openUrl(const std::string& url);
    // `id` is decimal text: its leading integer (as strtol reads it, clamped to
    // 32 bits) reaches Java as a sign-extended long.
    static void subscribeForNotifications(const std::string& id);
    static void showAdMobBanner();
    static void hideAdMobBanner();
    static void reloadAdMobBanner();
    static void loadInterstitialAd();
    static void showInterstitialAd();
    static void showVundleAds();
    static void openSMSApp(const std::string& text);
    static void openEmailApp(const std::string& a, const std::string& b);
    static void openEmailApp(const std::string& a, const std::string& b, const std::string& c);
    static void setAdditionalBackgroundMusicVolume(float volume);
    static void playAdditionalBackgroundMusic(const std::string& path, bool loop);
    static void stopAdditionalBackgroundMusic();
    static void pauseAdditionalBackgroundMusic();
    static void resumeAdditionalBackgroundMusic();
    static bool isAdditionalBackgroundMusicPlaying();

    // The string returned by the helper's no-argument method `methodName`.
    static std::string getString(const std::string& methodName);
    static std::string getAppVesion();
    static std::string getDeviceName();
    static std::string getOSVersion();
    static std::string getLanguage();
    // Static method of com.brisvane.libserver.BVServerLib, found by name at
    // each call; "" when the class or the method is missing.
    static std::string getDeviceId();

    // No Java call on this platform.
    static void openRateDialog(const std::string& a, const std::string& b, const std::string& c,
                               bool flag);
    static void openiTunesPage(const std::string& text);

    // The social bridge of the latest registration, or nullptr. Replaced (and
    // the previous one destroyed) by a new registration.
    static BVFacebook* facebook();
};

}  // namespace bv
