package com.brisvane.gfx2d;

/** Double of the host's social-network helper: only its natives. */
public class FacebookHelper {
    public static native void notifySessionChange();
    public static native void notifyMe();
    public static native void notifyFriend();
    public static native void notifyLike();
    public static native void notifyIsLikeExists();
    public static native void notifyPublishImage();
}
