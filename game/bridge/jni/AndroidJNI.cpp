// The library's JNI entry points: JNI_OnLoad installs the JNI host, and the static native methods of the
// host's AndroidJNI class copy their Java arguments and hand them to the host callbacks. A null string,
// array or array element counts as empty.
#include "bridge/HostCallbacks.h"
#include "bridge/jni/HostPackage.h"
#include "bridge/jni/JniHost.h"

#include <jni.h>

#include <string>
#include <vector>

namespace {

// Returns its own copy, so the text outlives the buffer borrowed from the VM, which is released
// before returning.
std::string copyString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        // Null here means the VM ran out of memory and left an exception pending. It must be
        // cleared because most JNI calls are not allowed while one is pending, and copyStrings
        // goes on to the next element.
        env->ExceptionClear();
        return {};
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The array must hold Java strings, as the elements are cast unchecked. A null element still adds
// an empty string, so positions match the Java array.
std::vector<std::string> copyStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!array) return out;
    const jsize n = env->GetArrayLength(array);
    out.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(copyString(env, element));
        // Local references otherwise last until the native method returns, so a long array could
        // fill the VM's limited table.
        if (element) env->DeleteLocalRef(element);
    }
    return out;
}

std::vector<int> copyInts(JNIEnv* env, jintArray array) {
    std::vector<int> out;
    if (!array) return out;
    const jsize n = env->GetArrayLength(array);
    std::vector<jint> values(static_cast<std::size_t>(n));
    // Copies into our own buffer, so there is nothing to release afterwards; the length test skips
    // the call for an empty array.
    if (n > 0) env->GetIntArrayRegion(array, 0, n, values.data());
    out.assign(values.begin(), values.end());
    return out;
}

} // namespace

extern "C" {

// The VM calls this while loading the library. Returning JNI_ERR makes the load fail, and no host
// has been installed by then.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Attach comes before setHost, so a game call cannot find the JNI host installed but not yet
    // attached.
    bridge::jniHost().attach(vm, env);
    bridge::setHost(&bridge::jniHost());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    // Removes the host only if it is still this one, leaving a host installed later in place. This
    // goes before detach so that new calls stop reaching the JNI host first.
    if (bridge::host() == &bridge::jniHost()) bridge::setHost(nullptr);
    bridge::jniHost().detach();
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMorePath)(JNIEnv* env, jclass, jstring path) {
    bridge::getMorePath(copyString(env, path));
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(isMoreAppShowFromService)(JNIEnv*, jclass, jboolean on) {
    // jboolean is an unsigned byte, so the comparison turns any non-zero value into true.
    bridge::isMoreAppShowFromService(on != 0);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(isshowFullAdAtLevelScreenFromService)(JNIEnv*, jclass,
                                                                                  jboolean on) {
    bridge::isshowFullAdAtLevelScreenFromService(on != 0);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(FullAdClosedCallback)(JNIEnv*, jclass, jboolean closed) {
    bridge::FullAdClosedCallback(closed != 0);
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMoreAppImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                               jobjectArray urls) {
    // Both copies are complete before the callback runs, so its lock is not held during JNI work.
    bridge::getMoreAppImgPath(copyStrings(env, paths), copyStrings(env, urls));
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMoreAppBtnImgPath)(JNIEnv* env, jclass, jobjectArray paths,
                                                                  jobjectArray urls) {
    bridge::getMoreAppBtnImgPath(copyStrings(env, paths), copyStrings(env, urls));
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(getMoreAppExtras)(JNIEnv* env, jclass, jintArray extras) {
    // A null array arrives as an empty list, which clears MoreAppExtras but keeps the current
    // rates.
    bridge::getMoreAppExtras(copyInts(env, extras));
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(PauseView)(JNIEnv*, jclass) {
    bridge::PauseView();
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(ResumeView)(JNIEnv*, jclass) {
    bridge::ResumeView();
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(InternetTrueCallback)(JNIEnv*, jclass) {
    bridge::InternetTrueCallback();
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(InternetFalseCallback)(JNIEnv*, jclass) {
    bridge::InternetFalseCallback();
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(SignInSuccessfully)(JNIEnv*, jclass) {
    bridge::SignInSuccessfully();
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(SignOutSuccessfully)(JNIEnv*, jclass) {
    bridge::SignOutSuccessfully();
}

JNIEXPORT void JNICALL ICECREAM_ANDROID_JNI(ScaleMyView)(JNIEnv* env, jclass, jstring pixels) {
    // A null string is passed on as empty text, which reads as 0 and so stores a ScalePixels of 1.
    bridge::ScaleMyView(copyString(env, pixels));
}

} // extern "C"
