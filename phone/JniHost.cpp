#include "JniHost.h"

#include "HostPackage.h"

namespace bridge {
namespace {

// Detaches the thread from the JVM when the thread ends, if this library attached it.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedHere;

// True (and the exception cleared) when a Java exception is pending.
bool clearPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

} // namespace

JniHost& jniHost() {
    static JniHost host;
    return host;
}

void JniHost::attach(JavaVM* vm, JNIEnv* env) {
    detach();
    vm_ = vm;
    if (!env) return;
    jclass bridgeClass = env->FindClass(ICECREAM_HOST_PACKAGE_PATH "AndroidJNI");
    if (!bridgeClass) {
        clearPending(env);
        return;
    }
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jobject loader = getLoader ? env->CallObjectMethod(bridgeClass, getLoader) : nullptr;
    clearPending(env);
    if (loader) {
        jclass loaderClass = env->GetObjectClass(loader);
        loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (loadClass_) loader_ = env->NewGlobalRef(loader);
        clearPending(env);
        env->DeleteLocalRef(loaderClass);
        env->DeleteLocalRef(loader);
    }
    if (classClass) env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(bridgeClass);
}

void JniHost::detach() {
    if (loader_) {
        if (JNIEnv* e = env()) e->DeleteGlobalRef(loader_);
    }
    loader_ = nullptr;
    loadClass_ = nullptr;
    vm_ = nullptr;
}

JNIEnv* JniHost::env() const {
    if (!vm_) return nullptr;
    JNIEnv* e = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (got == JNI_OK) return e;
    if (got != JNI_EDETACHED || vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK)
        return nullptr;
    // A native thread stays attached while it lives (attaching is dear) and is detached when it ends, so
    // the JVM never waits on a thread that is gone. Threads that came from Java are never detached here.
    attachedHere.vm = vm_;
    return e;
}

jclass JniHost::findClass(JNIEnv* e, const std::string& simpleName) const {
    const std::string path = ICECREAM_HOST_PACKAGE_PATH + simpleName;
    jclass found = e->FindClass(path.c_str());
    if (found) return found;
    clearPending(e);
    if (!loader_) return nullptr;
    // FindClass only sees the system classes on a thread without a Java caller; ask the host's loader.
    std::string dotted = path;
    for (char& c : dotted)
        if (c == '/') c = '.';
    jstring name = e->NewStringUTF(dotted.c_str());
    if (!name) {
        clearPending(e);
        return nullptr;
    }
    auto* viaLoader = static_cast<jclass>(e->CallObjectMethod(loader_, loadClass_, name));
    e->DeleteLocalRef(name);
    if (clearPending(e)) {
        if (viaLoader) e->DeleteLocalRef(viaLoader);
        return nullptr;
    }
    return viaLoader;
}

bool JniHost::callStaticVoid(const std::string& hostClass, const std::string& method) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = findClass(e, hostClass);
    if (!cls) return false;
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), "()V");
    if (!id) {
        clearPending(e);
        e->DeleteLocalRef(cls);
        return false;
    }
    e->CallStaticVoidMethod(cls, id);
    // Whatever the host method throws stays on the host's side.
    clearPending(e);
    e->DeleteLocalRef(cls);
    return true;
}

} // namespace bridge
