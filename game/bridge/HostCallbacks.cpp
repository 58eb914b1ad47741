/*
 * Keeps what the host sends in process-wide values and passes its view events on to the engine.
 * The storing callbacks take one shared lock, overwrite their values and in some cases log them;
 * the state dump and the reset take the same lock. Pausing and resuming store nothing here and
 * look the engine up afresh on every call. ScaleMyView does both kinds of work: it stores under
 * the lock, lets go of it, and only then may call out to the host through demoClass.
 */
#include "bridge/HostCallbacks.h"

#include "bridge/demoClass.h"

#include "engine/Engine.h"

#include <climits>
#include <cstdlib>
#include <mutex>

std::string MoreAppPath;
// A function in namespace bridge has this same name, so code in there must write :: in front to
// reach the variable.
bool isMoreAppShowFromService = false;
bool isshowFullAdAtLevelScreenFromService = false;
bool FullAdClosed = false;
std::vector<std::string> MoreAppImgPath;
std::vector<std::string> MoreAppImgUrl;
std::vector<std::string> MoreAppBTNImgPath;
std::vector<std::string> MoreAppBTNImgUrl;
std::vector<int> MoreAppExtras;
int MoreInterstitialDisplayRate = 3;
int MoreInterstitialRefreshRate = 3;
int MoreBTNRefreshRate = 3;
bool IsScaleWithAnimation = false;
float ScalePixels = 100.0f;

namespace bridge {
namespace {

// The host may call from any of its threads, several at once: every write of the values above, and the
// dump's read of them, holds this lock (never while the host is called, which may call back).
std::mutex& globalsLock() {
    // Built on first use, which C++ makes thread-safe, so a callback does not depend on the
    // start-up order of globals. The mutex is not recursive: a function holding it must not call
    // another one that locks it.
    static std::mutex lock;
    return lock;
}

void say(const std::string& message) {
    engine::log("host", message);
}

// Empties `list`, then appends every value in order with one line "<label> : <value>" each.
void fill(std::vector<std::string>& list, const std::vector<std::string>& values, const char* label) {
    // The caller must hold globalsLock(). `values` must not be the same vector as `list`, since
    // this would empty it before the copy.
    list.clear();
    for (const auto& v : values) {
        list.push_back(v);
        say(std::string(label) + " : " + v);
    }
}

// The C library's decimal conversion (leading blanks, a sign, digits; 0 when there are none), kept inside
// the int range instead of overflowing.
int leadingInteger(const std::string& text) {
    // strtol stops at the first character that is no digit, so "120px" gives 120. Where long is
    // wider than int, "3000000000" gets past it and is cut to INT_MAX below; beyond the range of
    // long, strtol itself returns the nearest limit.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

void getMorePath(const std::string& path) {
    const std::lock_guard<std::mutex> hold(globalsLock());
    MoreAppPath = path;
    say("MoreAppBTNImgPath : " + path);
    say("img Path 1");
}

void isMoreAppShowFromService(bool on) {
    const std::lock_guard<std::mutex> hold(globalsLock());
    ::isMoreAppShowFromService = on;
}

void isshowFullAdAtLevelScreenFromService(bool on) {
    const std::lock_guard<std::mutex> hold(globalsLock());
    ::isshowFullAdAtLevelScreenFromService = on;
}

void FullAdClosedCallback(bool closed) {
    const std::lock_guard<std::mutex> hold(globalsLock());
    FullAdClosed = closed;
}

void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls) {
    // One lock spans both lists, so a dump never shows new paths beside old addresses.
    const std::lock_guard<std::mutex> hold(globalsLock());
    say("img Path");
    fill(MoreAppImgPath, paths, "MoreAppImgPath");
    say("img Path 1");
    fill(MoreAppImgUrl, urls, "MoreAppImgPath");
    say("img Path over");
}

void getMoreAppBtnImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls) {
    const std::lock_guard<std::mutex> hold(globalsLock());
    say("img Path");
    fill(MoreAppBTNImgPath, paths, "MoreAppBTNImgPath");
    say("img Path 1");
    fill(MoreAppBTNImgUrl, urls, "MoreAppBTNImgUrl");
    say("img Path 2");
    say("img Path over");
}

void getMoreAppExtras(const std::vector<int>& extras) {
    const std::lock_guard<std::mutex> hold(globalsLock());
    say("img Path");
    MoreAppExtras.clear();
    for (int v : extras) {
        MoreAppExtras.push_back(v);
        say("MoreAppExtras : " + std::to_string(v));
    }
    // A short list changes only the leading rates: {5, 7} sets the first two and leaves
    // MoreBTNRefreshRate at its previous value, which need not be 3. An empty list changes none of
    // them.
    if (MoreAppExtras.size() >= 1) MoreInterstitialDisplayRate = MoreAppExtras[0];
    if (MoreAppExtras.size() >= 2) MoreInterstitialRefreshRate = MoreAppExtras[1];
    if (MoreAppExtras.size() >= 3) MoreBTNRefreshRate = MoreAppExtras[2];
    say("img Path 2");
    say("img Path over");
}

namespace {
// The engine the game was launched on; the host's callbacks arrive without one.
engine::Engine* launchedEngine() {
    const engine::Application* app = engine::Application::current();
    // Null until the application and its engine exist; callers must test it, as the host may call
    // earlier than that.
    return app ? app->engine() : nullptr;
}
} // namespace

void PauseView() {
    // Runs on the calling thread and takes no lock, as it touches none of the stored values.
    if (engine::Engine* eng = launchedEngine()) eng->runner().pause();
}

void ResumeView() {
    if (engine::Engine* eng = launchedEngine()) eng->runner().resume();
}

void InternetTrueCallback() {
    say("Internet True Callback");
}

void InternetFalseCallback() {
    say("Internet False Callback");
}

void SignInSuccessfully() {}

void SignOutSuccessfully() {}

void ScaleMyView(const std::string& pixels) {
    const int n = leadingInteger(pixels);
    {
        // The block ends the lock before the host is called below. The host may call straight back
        // into a function here that takes the same mutex, which would deadlock.
        const std::lock_guard<std::mutex> hold(globalsLock());
        IsScaleWithAnimation = true;
        // The one is added as a float, so INT_MAX cannot overflow. "99" stores 100, and text
        // without digits stores 1.
        ScalePixels = static_cast<float>(n) + 1.0f;
    }
    const engine::Engine* eng = launchedEngine();
    // No engine counts as no running scene, so the task bar request goes out in that case too.
    const bool sceneRunning = eng && eng->runner().runningScene();
    if (!sceneRunning) demoClass::taskbarRemoveCallback();
    say(std::to_string(n) + " View Scale");
}

void inspectHostGlobals(engine::Inspector& out) {
    // Puts the separator only between entries: three give "a|b|c", an empty list gives an empty
    // string.
    auto joined = [](const std::vector<std::string>& list) {
        std::string s;
        for (std::size_t i = 0; i < list.size(); ++i)
            s += (i ? "|" : "") + list[i];
        return s;
    };
    // Held until the last value is written, so the dump is one consistent snapshot.
    const std::lock_guard<std::mutex> hold(globalsLock());
    std::string extras;
    for (std::size_t i = 0; i < MoreAppExtras.size(); ++i)
        extras += (i ? "," : "") + std::to_string(MoreAppExtras[i]);
    out.set("MoreAppPath", MoreAppPath);
    out.set("isMoreAppShowFromService", ::isMoreAppShowFromService);
    out.set("isshowFullAdAtLevelScreenFromService", ::isshowFullAdAtLevelScreenFromService);
    out.set("FullAdClosed", FullAdClosed);
    out.set("MoreAppImgPath", joined(MoreAppImgPath));
    out.set("MoreAppImgUrl", joined(MoreAppImgUrl));
    out.set("MoreAppBTNImgPath", joined(MoreAppBTNImgPath));
    out.set("MoreAppBTNImgUrl", joined(MoreAppBTNImgUrl));
    out.set("MoreAppExtras", extras);
    out.set("MoreInterstitialDisplayRate", MoreInterstitialDisplayRate);
    out.set("MoreInterstitialRefreshRate", MoreInterstitialRefreshRate);
    out.set("MoreBTNRefreshRate", MoreBTNRefreshRate);
    out.set("IsScaleWithAnimation", IsScaleWithAnimation);
    out.set("ScalePixels", ScalePixels);
}

// These values repeat the initialisers at the top of the file; change both together.
void resetHostGlobals() {
    const std::lock_guard<std::mutex> hold(globalsLock());
    MoreAppPath.clear();
    ::isMoreAppShowFromService = false;
    ::isshowFullAdAtLevelScreenFromService = false;
    FullAdClosed = false;
    MoreAppImgPath.clear();
    MoreAppImgUrl.clear();
    MoreAppBTNImgPath.clear();
    MoreAppBTNImgUrl.clear();
    MoreAppExtras.clear();
    MoreInterstitialDisplayRate = MoreInterstitialRefreshRate = MoreBTNRefreshRate = 3;
    IsScaleWithAnimation = false;
    ScalePixels = 100.0f;
}

} // namespace bridge
