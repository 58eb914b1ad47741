package org.icecream.game;

/** The test host's advertising activity. Kept apart so a host without it can be tried. */
public final class QelActivity {
    private QelActivity() {}

    public static void showInterstitialAd() { HostLog.record("QelActivity.showInterstitialAd"); }
}
