#include "JavaValues.h"

#include "bridge/CallbackQueue.h"
#include "bridge/HostText.h"

#include <algorithm>
#include <string_view>

namespace bridge {

std::string copyString(JNIEnv* env, jstring s) {
    if (!s) return {};
    // The real UTF-16 units (GetStringUTFChars would give Java's modified UTF-8, an emoji as six bytes of
    // halves). A string too long for any callback is read only so far as to show that it is.
    const jsize length = env->GetStringLength(s);
    const jsize read = std::min<jsize>(length, static_cast<jsize>(kLongestHostString + 1));
    std::u16string units(static_cast<std::size_t>(std::max<jsize>(read, 0)), u'\0');
    if (read > 0) env->GetStringRegion(s, 0, read, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    return utf8FromUtf16(units);
}

std::vector<std::string> copyStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!array) return out;
    const jsize n = env->GetArrayLength(array);
    std::size_t bytes = 0;
    // Copied only until the values are more than a callback may carry (the queue then refuses it).
    for (jsize i = 0; i < n && bytes <= kMostBytesPerCallback; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(copyString(env, element));
        bytes += out.back().size() + sizeof(std::string);
        if (element) env->DeleteLocalRef(element);
    }
    return out;
}

std::vector<int> copyInts(JNIEnv* env, jintArray array) {
    std::vector<int> out;
    if (!array) return out;
    const jsize n = env->GetArrayLength(array);
    std::vector<jint> values(static_cast<std::size_t>(n));
    if (n > 0) env->GetIntArrayRegion(array, 0, n, values.data());
    out.assign(values.begin(), values.end());
    return out;
}

jstring javaString(JNIEnv* env, const std::string& text) {
    // Through new String(bytes, "UTF-8"): NewStringUTF wants the JVM's own modified UTF-8 and would
    // misread characters outside the basic plane that the host itself may have sent.
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
    jclass stringClass = bytes ? env->FindClass("java/lang/String") : nullptr;
    jmethodID make =
        stringClass ? env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V") : nullptr;
    jstring charset = make ? env->NewStringUTF("UTF-8") : nullptr;
    jstring out = nullptr;
    if (charset) {
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                                reinterpret_cast<const jbyte*>(text.data()));
        out = static_cast<jstring>(env->NewObject(stringClass, make, bytes, charset));
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        out = nullptr;
    }
    for (jobject local :
         {static_cast<jobject>(charset), static_cast<jobject>(stringClass), static_cast<jobject>(bytes)})
        if (local) env->DeleteLocalRef(local);
    return out;
}

} // namespace bridge
