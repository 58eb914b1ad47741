// The host reached over JNI: static "()V" methods of the host application's classes.
#pragma once

#include "bridge/Host.h"

#include <jni.h>

namespace bridge {

// Looks each method up by class path and name, calls it and releases the local class reference. A missing
// class or method, and an exception thrown by the host method, are cleared and never reach the game.
class JniHost : public Host {
public:
    // Keeps `vm` (not owned) and, when the host's AndroidJNI class is visible from `env`, its class loader,
    // so that threads without a Java caller still find the host classes.
    void attach(JavaVM* vm, JNIEnv* env);
    // Drops the class loader reference and forgets the VM.
    void detach();
    bool callStaticVoid(const std::string& hostClass, const std::string& method) override;
    JavaVM* vm() const { return vm_; }

private:
    JNIEnv* env() const;
    jclass findClass(JNIEnv* env, const std::string& simpleName) const;
    JavaVM* vm_ = nullptr;
    jobject loader_ = nullptr; // global reference
    jmethodID loadClass_ = nullptr;
};

// The process's JNI host (installed by JNI_OnLoad).
JniHost& jniHost();

} // namespace bridge
