package com.brisvane.gfx2d;

import com.brisvane.testing.Recorder;

/**
 * Double of the engine's Java renderer: the natives its drawing thread calls,
 * and the call the native side makes once the game has ended its loop.
 */
public class GfxRenderer {
    public static native void nativeSetContext(String writableDir, String assetDir);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id, float x, float y);
    public static native boolean nativeKeyDown(int keyCode);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeInsertText(String text);
    public static native void nativeDeleteBackward();

    public static void endApplication() { Recorder.call("endApplication"); }
}
