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

#include <functional>
#include <string>
#include <vector>

using bridge::copyInts;
using bridge::copyString;
using bridge::copyStrings;

namespace {

// A callback without values.
void deliver(const char* name, std::function<void()> apply,
             bridge::HostRequest request = bridge::HostRequest::Value) {
    // Only the name is set here; apply and request are filled in before the whole callback is
    // moved into the queue. Functions that carry strings or arrays build their own HostCallback
    // instead, so that they can also record the payload.
    bridge::HostCallback cb{name};
    cb.apply = std::move(apply);
    cb.request = request;
    bridge::deliverHostCallback(std::move(cb));
}

using ListsCallback = void (*)(const std::vector<std::string>&, const std::vector<std::string>&);

// A callback of two string arrays.
void deliverLists(const char* name, JNIEnv* env, jobjectArray paths, jobjectArray urls, ListsCallback apply) {
    // Copied while the Java call is still running: env belongs to the calling thread and the array
    // references end with the call, so the game's thread could use neither later.
    std::vector<std::string> p = copyStrings(env, paths), u = copyStrings(env, urls);
    bridge::HostCallback cb{name};
    // Both lists are recorded before the captures below move them out; afterwards p and u would no
    // longer hold the strings.
    cb.carrying(p);
    cb.carrying(u);
    cb.apply = [apply, p = std::move(p), u = std::move(u)] { apply(p, u); };
    bridge::deliverHostCallback(std::move(cb));
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    // JNI_ERR makes the Java side's library load fail, so no host is installed without a usable
    // environment.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Attached before it is published through setHost, so code that finds the host finds it
    // already holding the VM.
    bridge::jniHost().attach(vm, env);
    bridge::setHost(&bridge::jniHost());
    return JNI_VERSION_1_6;
}

// Takes down in the reverse order of use: the running surface stops first, then the host is
// withdrawn, and only then does it let go of the VM.
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    bridge::surfaceStopIfRunning();
    // Withdrawn only if it is still the current one, so a different host set in the meantime stays
    // in place.
    if (bridge::host() == &bridge::jniHost()) bridge::setHost(nullptr);
    bridge::jniHost().detach();
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMorePath)(JNIEnv* env, jclass, jstring path) {
    // The string is copied out of Java here, recorded with the callback, then moved into the
    // closure, which owns it until the game's thread has run it.
    std::string p = copyString(env, path);
    bridge::HostCallback cb{"getMorePath"};
    cb.carrying(p);
    cb.apply = [p = std::move(p)] { bridge::getMorePath(p); };
    bridge::deliverHostCallback(std::move(cb));
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(isMoreAppShowFromService)(JNIEnv*, jclass, jboolean on) {
    // jboolean is an unsigned 8-bit number, so it is turned into a bool before capture and the
    // closure holds no Java type.
    deliver("isMoreAppShowFromService", [v = on != 0] { bridge::isMoreAppShowFromService(v); });
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(isshowFullAdAtLevelScreenFromService)(JNIEnv*, jclass,
                                                                                  jboolean on) {
    deliver("isshowFullAdAtLevelScreenFromService",
            [v = on != 0] { bridge::isshowFullAdAtLevelScreenFromService(v); });
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(FullAdClosedCallback)(JNIEnv*, jclass, jboolean closed) {
    deliver("FullAdClosedCallback", [v = closed != 0] { bridge::FullAdClosedCallback(v); });
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMoreAppImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                               jobjectArray urls) {
    // The order of the two arrays matters: both have the same type, so swapping paths and urls
    // would compile without complaint.
    deliverLists("getMoreAppImgPath", env, paths, urls, &bridge::getMoreAppImgPath);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMoreAppBtnImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                                  jobjectArray urls) {
    // Same path as getMoreAppImgPath; only the name and the function applied differ.
    deliverLists("getMoreAppBtnImgPath", env, paths, urls, &bridge::getMoreAppBtnImgPath);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMoreAppExtras)(JNIEnv* env, jclass, jintArray extras) {
    std::vector<int> v = copyInts(env, extras);
    bridge::HostCallback cb{"getMoreAppExtras"};
    // Recorded by hand for a list of numbers: three ints of 4 bytes give 12. It has to come before
    // the next statement, which moves v away and would leave its size no longer meaningful.
    cb.bytes = v.size() * sizeof(int);
    cb.apply = [v = std::move(v)] { bridge::getMoreAppExtras(v); };
    bridge::deliverHostCallback(std::move(cb));
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(PauseView)(JNIEnv*, jclass) {
    // Marked as Pause rather than the default Value, so the receiver can tell it from ordinary
    // values without looking at the name. ResumeView is marked in the same way.
    deliver("PauseView", &bridge::PauseView, bridge::HostRequest::Pause);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(ResumeView)(JNIEnv*, jclass) {
    deliver("ResumeView", &bridge::ResumeView, bridge::HostRequest::Resume);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(InternetTrueCallback)(JNIEnv*, jclass) {
    // Nothing is copied or captured; the plain function pointer itself becomes the work to apply,
    // and the request keeps its default, Value.
    deliver("InternetTrueCallback", &bridge::InternetTrueCallback);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(InternetFalseCallback)(JNIEnv*, jclass) {
    deliver("InternetFalseCallback", &bridge::InternetFalseCallback);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(SignInSuccessfully)(JNIEnv*, jclass) {
    deliver("SignInSuccessfully", &bridge::SignInSuccessfully);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(SignOutSuccessfully)(JNIEnv*, jclass) {
    deliver("SignOutSuccessfully", &bridge::SignOutSuccessfully);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(ScaleMyView)(JNIEnv* env, jclass, jstring pixels) {
    // Passed on as text; no number is read from it here, so an empty string from a null argument
    // also reaches bridge::ScaleMyView.
    std::string p = copyString(env, pixels);
    bridge::HostCallback cb{"ScaleMyView"};
    cb.carrying(p);
    cb.apply = [p = std::move(p)] { bridge::ScaleMyView(p); };
    bridge::deliverHostCallback(std::move(cb));
}

} // extern "C"
