package com.brisvane;

import com.brisvane.testing.Recorder;

/** Double of the host's game activity: the game-activity channel's Java side. */
public class BaseGameActivity {
    public static native void nativeInit(Object activity);
    public static native String nativePlatform();

    public static native void nativeOnActivityCreated(Object activity, Object savedState);
    public static native void nativeOnActivityStarted(Object activity);
    public static native void nativeOnActivityResumed(Object activity);
    public static native void nativeOnActivityPaused(Object activity);
    public static native void nativeOnActivityStopped(Object activity);
    public static native void nativeOnActivitySaveInstanceState(Object activity, Object bundle);
    public static native void nativeOnActivityDestroyed(Object activity);
    public static native void nativeOnActivityResult(Object activity, int requestCode,
                                                     int resultCode, Object data);

    public void showAmazonBannerFullscreen() { Recorder.call("showAmazonBannerFullscreen"); }
    public void requestGoogleAdmobBannerFullscreen() {
        Recorder.call("requestGoogleAdmobBannerFullscreen");
    }
    public void showGoogleAdmobBannerFullscreen() { Recorder.call("showGoogleAdmobBannerFullscreen"); }
    public void testKey(String key) { Recorder.call("testKey", key); }
    public void setAmazonBannerVisible(boolean visible) {
        Recorder.call("setAmazonBannerVisible", visible);
    }
    public void setGoogleAdmobBannerVisible(boolean visible) {
        Recorder.call("setGoogleAdmobBannerVisible", visible);
    }

    public boolean isPlayServicesAvailable() {
        Recorder.call("isPlayServicesAvailable");
        return Recorder.playServicesAvailable;
    }
}
