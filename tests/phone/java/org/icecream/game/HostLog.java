package org.icecream.game;

import java.util.ArrayList;
import java.util.List;

/** What the test host received from the game, in order. */
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();
    /** When set, the next host method throws after recording its call. */
    public static boolean throwNext = false;

    private HostLog() {}

    static synchronized void record(String call) {
        calls.add(call);
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("host failure in " + call);
        }
    }

    /** The calls so far, one per line; forgets them. */
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
