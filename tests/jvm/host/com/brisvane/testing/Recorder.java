package com.brisvane.testing;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** What the host doubles were asked to do, in order, one line per call. */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();

    /** The next call of a method with this name throws after being recorded. */
    public static String throwOn = null;
    public static boolean musicPlaying = false;
    public static boolean playServicesAvailable = false;

    private Recorder() {}

    /** Records name(arg, ...): strings quoted, other values as Java prints them. */
    public static synchronized void call(String name, Object... args) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            Object a = args[i];
            if (a instanceof String) {
                line.append('"').append((String) a).append('"');
            } else if (a instanceof Long) {
                line.append(a).append('L');
            } else if (a instanceof Float) {
                line.append(a).append('f');
            } else {
                line.append(a);
            }
        }
        calls.add(line.append(')').toString());
        if (name.equals(throwOn)) {
            throwOn = null;
            throw new IllegalStateException("thrown by " + name);
        }
    }

    /** The calls since the last drain, one per line, and forgets them. */
    public static synchronized String drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static synchronized void reset() {
        calls.clear();
        throwOn = null;
        musicPlaying = false;
        playServicesAvailable = false;
    }

    public static WeakReference<Object> watch(Object o) {
        return new WeakReference<>(o);
    }

    /** Whether the watched object has been collected, after asking for collections. */
    public static boolean isCollected(WeakReference<Object> ref) {
        for (int i = 0; i < 20 && ref.get() != null; i++) {
            System.gc();
        }
        return ref.get() == null;
    }
}
