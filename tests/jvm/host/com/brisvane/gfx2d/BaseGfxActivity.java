package com.brisvane.gfx2d;

import com.brisvane.testing.Recorder;

/** Double of the host's activity base: the server helper's Java side. */
public class BaseGfxActivity {
    public static native void initServerHelper(Object helper, Object socialHelper);

    public void showShelf() { Recorder.call("showShelf"); }
    public void hideShelf() { Recorder.call("hideShelf"); }
    public void closeShelf() { Recorder.call("closeShelf"); }
    public void setMenuOpened() { Recorder.call("setMenuOpened"); }
    public void setMenuClosed() { Recorder.call("setMenuClosed"); }
    public void isShelfOpenOnStartTrue() { Recorder.call("isShelfOpenOnStartTrue"); }
    public void isShelfOpenOnStartFalse() { Recorder.call("isShelfOpenOnStartFalse"); }
    public void openPlayStore() { Recorder.call("openPlayStore"); }
    public void openFeedBackDialog() { Recorder.call("openFeedBackDialog"); }
    public void exitGame() { Recorder.call("exitGame"); }
    public void showLeaderboardSum() { Recorder.call("showLeaderboardSum"); }
    public void showLeaderboardTop() { Recorder.call("showLeaderboardTop"); }
    public void showLeaderboardLast() { Recorder.call("showLeaderboardLast"); }
    public void sendScore(String name, long value) { Recorder.call("sendScore", name, value); }
    public void setMultitouchEnabled(boolean enabled) { Recorder.call("setMultitouchEnabled", enabled); }
    public void toast(String text) { Recorder.call("toast", text); }
    public void speak(String text, boolean interrupt) { Recorder.call("speak", text, interrupt); }
    public void shareImage(String a, String b, String c) { Recorder.call("shareImage", a, b, c); }

    public String copyFileToStorage(String a, String b) {
        Recorder.call("copyFileToStorage", a, b);
        return "/storage/" + b;
    }

    public void openApplicationDetails(String a, String b) {
        Recorder.call("openApplicationDetails", a, b);
    }

    public void openUrl(String url) { Recorder.call("openUrl", url); }
    public void subscribeForNotifications(long id) { Recorder.call("subscribeForNotifications", id); }
    public void showAdMobBanner() { Recorder.call("showAdMobBanner"); }
    public void hideAdMobBanner() { Recorder.call("hideAdMobBanner"); }
    public void reloadAdMobBanner() { Recorder.call("reloadAdMobBanner"); }
    public void loadInterstitialAd() { Recorder.call("loadInterstitialAd"); }
    public void showInterstitialAdIfReady() { Recorder.call("showInterstitialAdIfReady"); }
    public void showVundlePubAds() { Recorder.call("showVundlePubAds"); }
    public void openSMSApp(String a, String b) { Recorder.call("openSMSApp", a, b); }
    public void openEmailApp(String a, String b, String c) { Recorder.call("openEmailApp", a, b, c); }

    public void setAdditionalBackgroundMusicVolume(float volume) {
        Recorder.call("setAdditionalBackgroundMusicVolume", volume);
    }

    public void playAdditionalBackgroundMusic(String path, boolean loop) {
        Recorder.call("playAdditionalBackgroundMusic", path, loop);
    }

    public void stopAdditionalBackgroundMusic() { Recorder.call("stopAdditionalBackgroundMusic"); }
    public void pauseAdditionalBackgroundMusic() { Recorder.call("pauseAdditionalBackgroundMusic"); }
    public void resumeAdditionalBackgroundMusic() { Recorder.call("resumeAdditionalBackgroundMusic"); }

    public boolean isAdditionalBackgroundMusicPlaying() {
        Recorder.call("isAdditionalBackgroundMusicPlaying");
        return Recorder.musicPlaying;
    }

    public String getAppVesion() {
        Recorder.call("getAppVesion");
        return "2.4.1";
    }

    public String getDeviceName() {
        Recorder.call("getDeviceName");
        // A non-ASCII name with a character outside the BMP (a die, U+1F3B2).
        return "Ger\u00e4t \uD83C\uDFB2";
    }

    public String getOSVersion() {
        Recorder.call("getOSVersion");
        return "14";
    }

    public String getLanguage() {
        Recorder.call("getLanguage");
        return "de";
    }

    /** A string method that answers null. */
    public String getNothing() {
        Recorder.call("getNothing");
        return null;
    }
}
