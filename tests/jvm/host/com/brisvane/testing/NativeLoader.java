package com.brisvane.testing;

/**
 * Loads a native library for the classes of this class loader, as the host's
 * activity does, so that their natives are found by the JVM's own lookup.
 */
public final class NativeLoader {
    private NativeLoader() {}

    public static void load(String path) {
        System.load(path);
    }
}
