// The test process's one JVM, with the test host's classes on its class path and the build's lib/ on its
// library path, and small helpers to call the host's static Java methods from the test.
#pragma once

#include <jni.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace javavm {

// The JVM, started on first use; `withQel` decides whether the host has QelActivity.
inline JNIEnv* jvm(bool withQel = true) {
    static JavaVM* vm = nullptr;
    static JNIEnv* env = nullptr;
    if (env) return env;
    std::string classPath = std::string("-Djava.class.path=") + ICECREAM_TEST_HOST_CLASSES;
    if (withQel) classPath += std::string(":") + ICECREAM_TEST_QEL_CLASSES;
    std::string libraryPath = std::string("-Djava.library.path=") + ICECREAM_TEST_LIBRARY_DIR;
    // -Xrs: the JVM leaves the process's signals alone; no attach listener thread (the JVM's own, which
    // the thread sanitizer would watch shutting down).
    JavaVMOption options[4];
    options[0].optionString = classPath.data();
    options[1].optionString = libraryPath.data();
    options[2].optionString = const_cast<char*>("-Xrs");
    options[3].optionString = const_cast<char*>("-XX:+DisableAttachMechanism");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 4;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "could not start the JVM\n");
        std::abort();
    }
    return env;
}

// True (and the exception printed and cleared) when Java threw.
inline bool threw(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// Class org.icecream.game.`cls` (a local reference; nullptr with the exception printed if missing).
inline jclass hostClass(JNIEnv* env, const char* cls) {
    const std::string path = std::string("org/icecream/game/") + cls;
    jclass c = env->FindClass(path.c_str());
    if (!c) threw(env);
    return c;
}

// Static method `name` of org.icecream.game.`cls`; nullptr (exception printed) when missing.
inline jmethodID staticMethod(JNIEnv* env, jclass c, const char* name, const char* signature) {
    jmethodID m = c ? env->GetStaticMethodID(c, name, signature) : nullptr;
    if (!m) threw(env);
    return m;
}

// Calls static `name` "()V" of org.icecream.game.`cls`; false if it is missing or Java threw.
inline bool callJava(JNIEnv* env, const char* cls, const char* name, const char* signature = "()V",
                     jstring arg = nullptr) {
    jclass c = hostClass(env, cls);
    jmethodID m = staticMethod(env, c, name, signature);
    if (!m) {
        if (c) env->DeleteLocalRef(c);
        return false;
    }
    if (arg)
        env->CallStaticVoidMethod(c, m, arg);
    else
        env->CallStaticVoidMethod(c, m);
    const bool failed = threw(env);
    env->DeleteLocalRef(c);
    return !failed;
}

// Loads the library from Java once per process.
inline void loadGame(JNIEnv* env) {
    static bool loaded = false;
    if (!loaded) loaded = callJava(env, "AppActivity", "loadGame");
    ASSERT_TRUE(loaded) << "System.loadLibrary(\"icecream\") failed";
}

} // namespace javavm
