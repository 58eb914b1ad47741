// Copies of the Java values a native method receives. A null string, array or array element counts as
// empty; a string that cannot be read (out of memory) too, with the exception cleared.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace bridge {

// The string as UTF-8, read from its UTF-16 units; one longer than kLongestHostString units comes back cut
// just past that limit (still too long: the callback queue refuses it).
std::string copyString(JNIEnv* env, jstring s);
// The strings of `array`, copied only until they hold more than kMostBytesPerCallback bytes.
std::vector<std::string> copyStrings(JNIEnv* env, jobjectArray array);
std::vector<int> copyInts(JNIEnv* env, jintArray array);
// A Java string of the UTF-8 text `text` (any bytes: malformed ones become U+FFFD, as Java decodes them);
// nullptr, with the exception cleared, when the JVM is out of memory.
jstring javaString(JNIEnv* env, const std::string& text);

} // namespace bridge
