// The library's JNI entry points: JNI_OnLoad installs the JNI host, and the static native methods of the
// host's AndroidJNI class copy their Java arguments and hand them to the game's thread, which applies them
// in arrival order at the start of its next step (at once while no game runs). A null string, array or
// array element counts as empty. Any host thread may call them.
#include "HostPackage.h"
#include "JavaValues.h"
#include "JniHost.h"
#include "Surface.h"
#include "bridge/HostCallbacks.h"

#include <jni.h>

using bridge::copyInts;
using bridge::copyString;
using bridge::copyStrings;

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    bridge::jniHost().attach(vm, env);
    bridge::setHost(&bridge::jniHost());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    bridge::surfaceStopIfRunning();
    if (bridge::host() == &bridge::jniHost()) bridge::setHost(nullptr);
    bridge::jniHost().detach();
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMorePath)(JNIEnv* env, jclass, jstring path) {
    bridge::deliverHostCallback([p = copyString(env, path)] { bridge::getMorePath(p); });
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(isMoreAppShowFromService)(JNIEnv*, jclass, jboolean on) {
    bridge::deliverHostCallback([v = on != 0] { bridge::isMoreAppShowFromService(v); });
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(isshowFullAdAtLevelScreenFromService)(JNIEnv*, jclass,
                                                                                  jboolean on) {
    bridge::deliverHostCallback([v = on != 0] { bridge::isshowFullAdAtLevelScreenFromService(v); });
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(FullAdClosedCallback)(JNIEnv*, jclass, jboolean closed) {
    bridge::deliverHostCallback([v = closed != 0] { bridge::FullAdClosedCallback(v); });
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMoreAppImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                               jobjectArray urls) {
    bridge::deliverHostCallback(
        [p = copyStrings(env, paths), u = copyStrings(env, urls)] { bridge::getMoreAppImgPath(p, u); });
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMoreAppBtnImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                                  jobjectArray urls) {
    bridge::deliverHostCallback(
        [p = copyStrings(env, paths), u = copyStrings(env, urls)] { bridge::getMoreAppBtnImgPath(p, u); });
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMoreAppExtras)(JNIEnv* env, jclass, jintArray extras) {
    bridge::deliverHostCallback([v = copyInts(env, extras)] { bridge::getMoreAppExtras(v); });
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(PauseView)(JNIEnv*, jclass) {
    bridge::deliverHostCallback(&bridge::PauseView);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(ResumeView)(JNIEnv*, jclass) {
    bridge::deliverHostCallback(&bridge::ResumeView);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(InternetTrueCallback)(JNIEnv*, jclass) {
    bridge::deliverHostCallback(&bridge::InternetTrueCallback);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(InternetFalseCallback)(JNIEnv*, jclass) {
    bridge::deliverHostCallback(&bridge::InternetFalseCallback);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(SignInSuccessfully)(JNIEnv*, jclass) {
    bridge::deliverHostCallback(&bridge::SignInSuccessfully);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(SignOutSuccessfully)(JNIEnv*, jclass) {
    bridge::deliverHostCallback(&bridge::SignOutSuccessfully);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(ScaleMyView)(JNIEnv* env, jclass, jstring pixels) {
    bridge::deliverHostCallback([p = copyString(env, pixels)] { bridge::ScaleMyView(p); });
}

} // extern "C"
