package org.icecream.game;

/** The test host's main activity: loads the game and records the promotion and Back-key calls. */
public final class AppActivity {
    private AppActivity() {}

    /** Loads the game library the way the phone host does. */
    public static void loadGame() {
        System.loadLibrary("icecream");
    }

    public static void showMore() { HostLog.record("AppActivity.showMore"); }
    public static void hideMore() { HostLog.record("AppActivity.hideMore"); }
    public static void mainScreenTrue() { HostLog.record("AppActivity.mainScreenTrue"); }
    public static void mainScreenFalse() { HostLog.record("AppActivity.mainScreenFalse"); }
    public static void getInstance() { HostLog.record("AppActivity.getInstance"); }
}
