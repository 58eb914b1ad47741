// Calls from the game into the host application: promotion button, home-screen state, Back key and
// full-screen advertisements. Every call is fire-and-forget and is skipped when the host lacks it.
#pragma once

class demoClass {
public:
    demoClass() = delete;
    // Host: AppActivity.showMore.
    static void QelPromotion_ShowMoreButton();
    // Host: AppActivity.hideMore.
    static void QelPromotion_HideMoreButton();
    // Host: AppActivity.mainScreenTrue when `shown`, else AppActivity.mainScreenFalse.
    static void QelPromotion_ShowHomeScreenPopup(bool shown);
    // Host: AppActivity.getInstance (the host decides what Back on the home screen does).
    static void getInstance();
    // Host: QelActivity.showInterstitialAd.
    static void ShowFullScreenAd();
    // Host: AndroidJNI.taskbarRemoveCallback.
    static void taskbarRemoveCallback();
    // Kept for the splash screen's call order; they do nothing.
    static void Initialize_AdmobBanner();
    static void LoadQelPromotion();
};
