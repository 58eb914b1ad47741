package org.icecream.game;

/** The host's bridge class: the game's native callbacks and the task-bar request. */
public final class AndroidJNI {
    private AndroidJNI() {}

    public static native void getMorePath(String path);
    public static native void isMoreAppShowFromService(boolean on);
    public static native void isshowFullAdAtLevelScreenFromService(boolean on);
    public static native void FullAdClosedCallback(boolean closed);
    public static native void getMoreAppImgPath(String[] paths, String[] urls);
    public static native void getMoreAppBtnImgPath(String[] paths, String[] urls);
    public static native void getMoreAppExtras(int[] extras);
    public static native void PauseView();
    public static native void ResumeView();
    public static native void InternetTrueCallback();
    public static native void InternetFalseCallback();
    public static native void SignInSuccessfully();
    public static native void SignOutSuccessfully();
    public static native void ScaleMyView(String pixels);

    public static void taskbarRemoveCallback() { HostLog.record("AndroidJNI.taskbarRemoveCallback"); }
}
