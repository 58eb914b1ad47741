package org.icecream.game;

/** Sends the game what a host sends it, from Java, as the host's own code would. */
public final class HostDriver {
    private HostDriver() {}

    /** A host's promotion set-up, sent twice with different values. */
    public static void sendPromotion() {
        AndroidJNI.getMorePath("/data/more apps");
        AndroidJNI.isMoreAppShowFromService(true);
        AndroidJNI.isshowFullAdAtLevelScreenFromService(true);
        AndroidJNI.FullAdClosedCallback(true);
        AndroidJNI.getMoreAppImgPath(new String[] {"a.png", "b.png"}, new String[] {"https://x/a"});
        AndroidJNI.getMoreAppImgPath(new String[] {"c.png"}, new String[] {"https://x/c", "https://x/d"});
        AndroidJNI.getMoreAppBtnImgPath(new String[] {"btn.png"}, new String[] {"https://x/btn"});
        AndroidJNI.getMoreAppExtras(new int[] {5, 6, 7, 8});
        AndroidJNI.getMoreAppExtras(new int[] {9});
        AndroidJNI.InternetTrueCallback();
        AndroidJNI.InternetFalseCallback();
        AndroidJNI.SignInSuccessfully();
        AndroidJNI.SignOutSuccessfully();
    }

    /** Nulls where values belong, null array elements, empty arrays and text that is not a number. */
    public static void sendNulls() {
        AndroidJNI.getMorePath(null);
        AndroidJNI.getMoreAppImgPath(null, new String[] {null, "x"});
        AndroidJNI.getMoreAppBtnImgPath(new String[0], null);
        AndroidJNI.getMoreAppExtras(null);
        AndroidJNI.getMoreAppExtras(new int[0]);
        AndroidJNI.ScaleMyView(null);
        AndroidJNI.ScaleMyView("12abc");
    }

    /** The view callbacks, as the host sends them around its own life cycle. */
    public static void sendViewEvents(String pixels) {
        AndroidJNI.PauseView();
        AndroidJNI.ResumeView();
        AndroidJNI.ScaleMyView(pixels);
    }

    public static void pause() { AndroidJNI.PauseView(); }
    public static void resume() { AndroidJNI.ResumeView(); }
}
