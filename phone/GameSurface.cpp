// The static native methods of the host's org.icecream.game.GameSurface class: the host's render thread
// drives the game through them (see Surface.h). Each returns whether the call was taken; a refused call has
// left one log line saying why.
#include "HostPackage.h"
#include "JavaValues.h"
#include "Surface.h"

#include <jni.h>

#include <cstdint>
#include <vector>

#ifndef ICECREAM_VERSION
#define ICECREAM_VERSION "0"
#endif

namespace {

jboolean answer(bool taken) {
    return taken ? JNI_TRUE : JNI_FALSE;
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(start)(JNIEnv* env, jclass, jstring assetDir,
                                                            jstring dataDir, jint width, jint height,
                                                            jboolean sound) {
    bridge::SurfaceStart start;
    start.assetDir = bridge::copyString(env, assetDir);
    start.dataDir = bridge::copyString(env, dataDir);
    start.width = width;
    start.height = height;
    start.sound = sound != 0;
    return answer(bridge::surfaceStart(start));
}

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(resize)(JNIEnv*, jclass, jint width, jint height) {
    return answer(bridge::surfaceResize(width, height));
}

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(drawFrame)(JNIEnv*, jclass, jlong clockNanos) {
    return answer(bridge::surfaceDrawFrame(clockNanos));
}

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(touchDown)(JNIEnv*, jclass, jint pointer, jfloat x,
                                                                jfloat y) {
    return answer(bridge::surfaceTouch(bridge::TouchPhase::Down, pointer, x, y));
}

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(touchMove)(JNIEnv*, jclass, jint pointer, jfloat x,
                                                                jfloat y) {
    return answer(bridge::surfaceTouch(bridge::TouchPhase::Move, pointer, x, y));
}

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(touchUp)(JNIEnv*, jclass, jint pointer, jfloat x,
                                                              jfloat y) {
    return answer(bridge::surfaceTouch(bridge::TouchPhase::Up, pointer, x, y));
}

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(touchCancel)(JNIEnv*, jclass, jint pointer) {
    return answer(bridge::surfaceTouch(bridge::TouchPhase::Cancel, pointer, 0.0f, 0.0f));
}

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(backKey)(JNIEnv*, jclass) {
    return answer(bridge::surfaceBackKey());
}

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(pause)(JNIEnv*, jclass) {
    return answer(bridge::surfacePause());
}

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(resume)(JNIEnv*, jclass) {
    return answer(bridge::surfaceResume());
}

JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(stop)(JNIEnv*, jclass) {
    return answer(bridge::surfaceStop());
}

// Fills `argb` (at least width * height values) with the last frame, rows from the top.
// The frame is written into the Java array itself, pinned while the one pass runs (no JNI call is made
// meanwhile): no copy of the frame is made on the way.
JNIEXPORT jboolean JNICALL ICECREAM_GAME_SURFACE_JNI(readPixels)(JNIEnv* env, jclass, jintArray argb) {
    const std::size_t capacity = argb ? static_cast<std::size_t>(env->GetArrayLength(argb)) : 0;
    bridge::PixelDestination into;
    into.lend = [&]() { return static_cast<std::uint32_t*>(env->GetPrimitiveArrayCritical(argb, nullptr)); };
    into.giveBack = [&](std::uint32_t* pixels) { env->ReleasePrimitiveArrayCritical(argb, pixels, 0); };
    const bool taken = bridge::surfaceReadPixels(capacity, into);
    if (env->ExceptionCheck()) env->ExceptionClear();
    return answer(taken);
}

// The state dump as JSON text, or null when refused.
JNIEXPORT jstring JNICALL ICECREAM_GAME_SURFACE_JNI(dumpState)(JNIEnv* env, jclass) {
    const auto dump = bridge::surfaceDump();
    return dump ? bridge::javaString(env, *dump) : nullptr;
}

// {left, top, width, height} of the named node in view pixels, or null.
JNIEXPORT jfloatArray JNICALL ICECREAM_GAME_SURFACE_JNI(nodeBounds)(JNIEnv* env, jclass, jstring name) {
    if (!name) return nullptr;
    const auto box = bridge::surfaceNodeBounds(bridge::copyString(env, name));
    if (!box) return nullptr;
    const jfloat values[4] = {box->origin.x, box->origin.y, box->size.width, box->size.height};
    jfloatArray out = env->NewFloatArray(4);
    if (out) env->SetFloatArrayRegion(out, 0, 4, values);
    return out;
}

// The library's version ("0.1.0"), so a host can tell which build it loaded; always answers.
JNIEXPORT jstring JNICALL ICECREAM_GAME_SURFACE_JNI(version)(JNIEnv* env, jclass) {
    return bridge::javaString(env, ICECREAM_VERSION);
}

} // extern "C"
