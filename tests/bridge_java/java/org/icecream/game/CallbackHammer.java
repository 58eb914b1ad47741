package org.icecream.game;

import java.util.ArrayList;
import java.util.List;

/**
 * Host threads that send the game every AndroidJNI callback, round after round, while the game runs on
 * another thread. Round r of thread t sends getMoreAppExtras({t, r}) among the others, so the order in
 * which the game applied them can be checked per thread.
 */
public final class CallbackHammer {
    private static final List<Thread> threads = new ArrayList<>();
    private static volatile boolean stopping = false;
    /** Rounds each thread sent, filled when stop() returns. */
    public static int[] rounds = new int[0];

    private CallbackHammer() {}

    public static void start(int count) {
        stopping = false;
        rounds = new int[count];
        threads.clear();
        for (int t = 0; t < count; t++) {
            final int id = t;
            Thread thread = new Thread(() -> hammer(id), "host-callbacks-" + t);
            threads.add(thread);
            thread.start();
        }
    }

    static void hammer(int id) {
        int r = 0;
        while (!stopping) {
            String tag = id + "/" + r;
            AndroidJNI.getMoreAppExtras(new int[] {id, r});
            AndroidJNI.getMorePath("/more/" + tag);
            AndroidJNI.isMoreAppShowFromService(r % 2 == 0);
            AndroidJNI.isshowFullAdAtLevelScreenFromService(r % 3 == 0);
            AndroidJNI.FullAdClosedCallback(r % 5 == 0);
            AndroidJNI.getMoreAppImgPath(new String[] {"img" + tag}, new String[] {"https://x/" + tag});
            AndroidJNI.getMoreAppBtnImgPath(new String[] {"btn" + tag}, null);
            AndroidJNI.InternetTrueCallback();
            AndroidJNI.InternetFalseCallback();
            AndroidJNI.SignInSuccessfully();
            AndroidJNI.SignOutSuccessfully();
            AndroidJNI.ScaleMyView(Integer.toString(r));
            AndroidJNI.PauseView();
            AndroidJNI.ResumeView();
            r++;
            try {
                Thread.sleep(2);
            } catch (InterruptedException e) {
                break;
            }
        }
        rounds[id] = r;
    }

    /** Stops every thread and waits for it. */
    public static void stop() throws InterruptedException {
        stopping = true;
        for (Thread t : threads) t.join();
    }
}
