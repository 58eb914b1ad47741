package org.icecream.game;

import java.util.ArrayList;
import java.util.List;

/**
 * Host threads that send the game every AndroidJNI callback, round after round, while the game runs on
 * another thread. Round r of thread t sends getMoreAppExtras({t, r}) among the others, so the order in
 * which the game applied them can be checked per thread. Every few rounds a thread also calls every
 * GameSurface native that cannot steer the game the render thread plays: the reads, a start and a resume
 * that the running game refuses, a resize to the size it has, and the touches of a pointer the player never
 * puts down. The natives that would steer it (drawFrame, touchDown, backKey, pause, stop) are left to the
 * render thread.
 */
public final class CallbackHammer {
    private static final List<Thread> threads = new ArrayList<>();
    private static volatile boolean stopping = false;
    /** Rounds each thread sent, filled when stop() returns. */
    public static int[] rounds = new int[0];
    /** GameSurface answers that were not the expected one, per thread, filled when stop() returns. */
    public static int[] surprises = new int[0];
    /** First pointer id of the hammer threads; the player's finger is pointer 0. */
    static final int FOREIGN_POINTER = 100;
    /**
     * Rounds per round of GameSurface calls (about two a second for each thread): a state dump and a read
     * of the whole picture hold the game while they run, and under ThreadSanitizer on two cores more of them
     * would keep the render thread waiting for a quarter of an hour on one game.
     */
    static final int SURFACE_EVERY = 100;
    /** Pause between rounds. */
    static final long ROUND_PAUSE_MILLIS = 5;

    private CallbackHammer() {}

    public static void start(int count) {
        stopping = false;
        rounds = new int[count];
        surprises = new int[count];
        threads.clear();
        for (int t = 0; t < count; t++) {
            final int id = t;
            Thread thread = new Thread(() -> hammer(id), "host-callbacks-" + t);
            threads.add(thread);
            thread.start();
        }
    }

    static void hammer(int id) {
        int r = 0, unexpected = 0;
        int[] pixels = new int[SurfaceHost.width * SurfaceHost.height];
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
            if (r % SURFACE_EVERY == 0) unexpected += surfaceRound(id, pixels);
            r++;
            try {
                Thread.sleep(ROUND_PAUSE_MILLIS);
            } catch (InterruptedException e) {
                break;
            }
        }
        rounds[id] = r;
        surprises[id] = unexpected;
    }

    /** The GameSurface natives of one round; returns how many answers were not the expected one. */
    static int surfaceRound(int id, int[] pixels) {
        int pointer = FOREIGN_POINTER + id;
        int unexpected = 0;
        if (GameSurface.dumpState() == null) unexpected++;
        GameSurface.nodeBounds("playButton"); // null on every screen but the home screen
        GameSurface.readPixels(pixels); // refused until the render thread has drawn its first frame
        if (GameSurface.start("", "", 1, 1, false)) unexpected++;
        if (GameSurface.resume()) unexpected++;
        if (!GameSurface.resize(SurfaceHost.width, SurfaceHost.height)) unexpected++;
        if (!GameSurface.touchMove(pointer, 1f, 1f)) unexpected++;
        if (!GameSurface.touchUp(pointer, 1f, 1f)) unexpected++;
        if (!GameSurface.touchCancel(pointer)) unexpected++;
        return unexpected;
    }

    /** Stops every thread and waits for it. */
    public static void stop() throws InterruptedException {
        stopping = true;
        for (Thread t : threads) t.join();
    }
}
