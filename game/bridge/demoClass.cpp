/*
 * Forwards game requests to bridge::callHost as fixed pairs of class and method name, which must
 * match the host's static methods exactly, because a misspelt name still compiles and the call is
 * merely recorded as undelivered.
 */
#include "bridge/demoClass.h"

#include "bridge/Host.h"

void demoClass::QelPromotion_ShowMoreButton() {
    bridge::callHost("AppActivity", "showMore");
}

void demoClass::QelPromotion_HideMoreButton() {
    bridge::callHost("AppActivity", "hideMore");
}

void demoClass::QelPromotion_ShowHomeScreenPopup(bool shown) {
    bridge::callHost("AppActivity", shown ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::getInstance() {
    bridge::callHost("AppActivity", "getInstance");
}

void demoClass::ShowFullScreenAd() {
    bridge::callHost("QelActivity", "showInterstitialAd");
}

void demoClass::taskbarRemoveCallback() {
    bridge::callHost("AndroidJNI", "taskbarRemoveCallback");
}

void demoClass::Initialize_AdmobBanner() {}

void demoClass::LoadQelPromotion() {}
