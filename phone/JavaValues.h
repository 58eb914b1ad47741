// Copies of the Java values a native method receives. A null string, array or array element counts as
// empty; a string that cannot be read (out of memory) too, with the exception cleared.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace bridge {

std::string copyString(JNIEnv* env, jstring s);
std::vector<std::string> copyStrings(JNIEnv* env, jobjectArray array);
std::vector<int> copyInts(JNIEnv* env, jintArray array);
// A Java string of the UTF-8 text `text` (any bytes: malformed ones become U+FFFD, as Java decodes them);
// nullptr, with the exception cleared, when the JVM is out of memory.
jstring javaString(JNIEnv* env, const std::string& text);

} // namespace bridge
