package com.brisvane.libserver;

import com.brisvane.testing.Recorder;

/** Double of the host's helper library. */
public class BVServerLib {
    public static String getDeviceId() {
        Recorder.call("getDeviceId");
        return "device-42";
    }
}
