// The game library inside a real JVM. The test host's Java classes (AppActivity, AndroidJNI, HostDriver and,
// in a folder of its own, QelActivity) record what they receive; the JVM loads the library with
// System.loadLibrary as the phone host does, and the host's Java code calls the native callbacks.
#include "GameHarness.h"
#include "JavaVm.h"

#include "JniHost.h"
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"
#include "bridge/demoClass.h"
#include "decoration/IceCreamMakerClass2.h"
#include "making/IceCreamMakerClass1.h"

#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using javavm::callJava;
using javavm::jvm;

// What the Java host received since the last call, one entry per call.
std::vector<std::string> hostReceived(JNIEnv* env) {
    // Taking the text is assumed by the tests to empty the Java record too, so two calls in a row
    // give different answers: whoever needs the entries twice must keep the returned vector.
    jclass c = env->FindClass("org/icecream/game/HostLog");
    jmethodID take = env->GetStaticMethodID(c, "take", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(c, take));
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::vector<std::string> out;
    std::stringstream in(chars);
    // The record arrives as one newline-separated text. Skipping empty lines makes an empty record
    // an empty vector rather than a vector holding one empty string, which the `empty()` checks in
    // the tests depend on.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    // The stream and `out` hold their own copies by now. The characters go back before the
    // reference to their string is dropped, as the release needs that string.
    env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(c);
    return out;
}

// Keeps the messages tagged "host" in the order they were logged. SetUp clears the log, so a test
// can compare the whole result with an exact list.
std::vector<std::string> hostLogLines() {
    std::vector<std::string> out;
    for (const auto& l : engine::logLines())
        if (l.tag == "host") out.push_back(l.message);
    return out;
}

using javavm::loadGame;

// The JVM and the loaded library last for the whole process, while the C++ state is reset for each
// test. SetUp handles the native side; a test calls `env()` first for the Java side.
class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogQuiet(true);
        resetGlobals();
        // Cleared last, so that nothing logged during the reset counts as a test's own output.
        engine::clearLog();
    }
    JNIEnv* env() {
        JNIEnv* e = jvm();
        loadGame(e);
        // The Java record outlives a test, so entries left by an earlier one would otherwise turn
        // up in this one's expectations.
        hostReceived(e); // start with an empty record
        return e;
    }
};

} // namespace

TEST_F(JniBridgeTest, LoadingTheLibraryInstallsTheJniHostAndTheViewCallbacksNeedNoEngine) {
    JNIEnv* e = env();
    ASSERT_EQ(engine::Application::current(), nullptr) << "the host loads the library before any launch";
    EXPECT_EQ(bridge::host(), &bridge::jniHost());
    EXPECT_NE(bridge::jniHost().vm(), nullptr);

    // The callback stores the number it receives plus one: "20" gives a `ScalePixels` of 21, while
    // the log line shows the 20 as it was sent.
    ASSERT_TRUE(callJava(e, "HostDriver", "sendViewEvents", "(Ljava/lang/String;)V", e->NewStringUTF("20")));
    EXPECT_FLOAT_EQ(ScalePixels, 21.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
    // With no scene running, the native side calls back into Java during the view adjustment. The
    // scene test below expects no such call for the same event.
    EXPECT_EQ(hostReceived(e), (std::vector<std::string>{"AndroidJNI.taskbarRemoveCallback"}));
    EXPECT_EQ(hostLogLines(), (std::vector<std::string>{"20 View Scale"}));
}

TEST_F(JniBridgeTest, CallbacksCopyWhatTheHostSends) {
    JNIEnv* e = env();
    ASSERT_TRUE(callJava(e, "HostDriver", "sendPromotion"));
    EXPECT_EQ(MoreAppPath, "/data/more apps");
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);
    EXPECT_TRUE(FullAdClosed);
    EXPECT_EQ(MoreAppImgPath, (std::vector<std::string>{"c.png"})) << "the second call replaces the lists";
    EXPECT_EQ(MoreAppImgUrl, (std::vector<std::string>{"https://x/c", "https://x/d"}));
    EXPECT_EQ(MoreAppBTNImgPath, (std::vector<std::string>{"btn.png"}));
    EXPECT_EQ(MoreAppBTNImgUrl, (std::vector<std::string>{"https://x/btn"}));
    EXPECT_EQ(MoreAppExtras, (std::vector<int>{9}));
    // The first array holds 5, 6, 7, 8 and sets the three rates to 5, 6, 7; the second holds just
    // 9. The display rate becomes 9, while 6 and 7 stay from the first array, although
    // `MoreAppExtras` itself is replaced as a whole.
    EXPECT_EQ(
        (std::vector<int>{MoreInterstitialDisplayRate, MoreInterstitialRefreshRate, MoreBTNRefreshRate}),
        (std::vector<int>{9, 6, 7}))
        << "the short second array sets only the display rate";
    // After the two lines for the path come five blocks, one for each list callback, running from
    // "img Path" to "img Path over". Labels are compared literally: the image URLs are logged
    // under `MoreAppImgPath` as well, so changing a label in the callbacks breaks this list.
    const std::vector<std::string> expected = {
        "MoreAppBTNImgPath : /data/more apps",
        "img Path 1",
        "img Path",
        "MoreAppImgPath : a.png",
        "MoreAppImgPath : b.png",
        "img Path 1",
        "MoreAppImgPath : https://x/a",
        "img Path over",
        "img Path",
        "MoreAppImgPath : c.png",
        "img Path 1",
        "MoreAppImgPath : https://x/c",
        "MoreAppImgPath : https://x/d",
        "img Path over",
        "img Path",
        "MoreAppBTNImgPath : btn.png",
        "img Path 1",
        "MoreAppBTNImgUrl : https://x/btn",
        "img Path 2",
        "img Path over",
        "img Path",
        "MoreAppExtras : 5",
        "MoreAppExtras : 6",
        "MoreAppExtras : 7",
        "MoreAppExtras : 8",
        "img Path 2",
        "img Path over",
        "img Path",
        "MoreAppExtras : 9",
        "img Path 2",
        "img Path over",
        "Internet True Callback",
        "Internet False Callback",
    };
    EXPECT_EQ(hostLogLines(), expected);
    EXPECT_TRUE(hostReceived(e).empty());
}

// Java strings are UTF-16: an emoji is a pair of units, which arrives as its one character in UTF-8.
TEST_F(JniBridgeTest, HostStringsAreReadAsUtf16) {
    JNIEnv* e = env();
    // The pair d83d de00 is U+1F600, which is f0 9f 98 80 in UTF-8. JNI's own `GetStringUTFChars`
    // would give modified UTF-8, with three bytes for each half: ed a0 bd ed b8 80. The check at
    // the end tells the two apart.
    const jchar units[] = {u'm', u'o', u'r', u'e', u' ', 0xd83d, 0xde00};
    jstring path = e->NewString(units, 7);
    jclass c = e->FindClass("org/icecream/game/AndroidJNI");
    ASSERT_NE(c, nullptr);
    e->CallStaticVoidMethod(c, e->GetStaticMethodID(c, "getMorePath", "(Ljava/lang/String;)V"), path);
    e->DeleteLocalRef(c);
    e->DeleteLocalRef(path);
    EXPECT_EQ(MoreAppPath, "more \xf0\x9f\x98\x80");
}

TEST_F(JniBridgeTest, NullsAndMalformedValuesCountAsEmpty) {
    JNIEnv* e = env();
    // A value to overwrite: without it, a callback that ignored null would pass the check for an
    // empty path.
    MoreAppPath = "old";
    ASSERT_TRUE(callJava(e, "HostDriver", "sendNulls"));
    EXPECT_EQ(MoreAppPath, "");
    EXPECT_TRUE(MoreAppImgPath.empty());
    // A null element inside an array becomes an empty string and keeps its place, so the elements
    // after it don't shift.
    EXPECT_EQ(MoreAppImgUrl, (std::vector<std::string>{"", "x"}));
    EXPECT_TRUE(MoreAppBTNImgPath.empty());
    EXPECT_TRUE(MoreAppBTNImgUrl.empty());
    EXPECT_TRUE(MoreAppExtras.empty());
    EXPECT_EQ(MoreInterstitialDisplayRate, 3);
    EXPECT_FLOAT_EQ(ScalePixels, 13.0f) << "\"12abc\" reads as 12";
    const auto lines = hostLogLines();
    // Must stop the test here if there are fewer than two lines, because `lines.size() - 2` is
    // unsigned and would wrap round.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "0 View Scale") << "a null pixel count reads as 0";
    EXPECT_EQ(lines.back(), "12 View Scale");
}

TEST_F(JniBridgeTest, AnExceptionInAHostMethodStaysInTheHost) {
    JNIEnv* e = env();
    jclass log = e->FindClass("org/icecream/game/HostLog");
    e->SetStaticBooleanField(log, e->GetStaticFieldID(log, "throwNext", "Z"), JNI_TRUE);
    e->DeleteLocalRef(log);
    demoClass::getInstance();
    // A pending exception makes most further JNI calls invalid, so the bridge has to clear it
    // before it returns to the game. The second host call then shows that the bridge still works.
    EXPECT_FALSE(e->ExceptionCheck());
    demoClass::QelPromotion_ShowMoreButton();
    EXPECT_EQ(hostReceived(e), (std::vector<std::string>{"AppActivity.getInstance", "AppActivity.showMore"}));
    ASSERT_EQ(bridge::hostCalls().size(), 2u);
    // `delivered` means that the Java method was reached, not that it ended normally: the call
    // that threw still counts.
    EXPECT_TRUE(bridge::hostCalls()[0].delivered);
}

TEST_F(JniBridgeTest, ScenesReportTheHomeScreenInTheOrderTheyAreBuilt) {
    JNIEnv* e = env();
    harness::GameHarness h;
    AppDelegate delegate;
    ASSERT_TRUE(h.engine().launch());
    h.wait(1.05);
    ASSERT_EQ(h.sceneClass(), "HelloWorld");
    h.wait(1.0);
    h.runner().keyUp(engine::Key::Back);
    h.tapNode("playButton");
    h.step();
    ASSERT_EQ(h.sceneClass(), "IceCreamMakerClass1");
    // Goes straight to the decoration scene instead of playing through the making scene; building
    // it is what should report the second `mainScreenFalse`.
    h.runner().replace(IceCreamMakerClass2::createScene(h.engine()));
    h.step();

    // Kept in a local because reading empties the record. The checks below share this copy, and
    // the last part of the test starts from an empty record.
    const std::vector<std::string> received = hostReceived(e);
    std::vector<std::string> recorded;
    for (const auto& c : bridge::hostCalls()) {
        EXPECT_TRUE(c.delivered) << c.hostClass << "." << c.method;
        recorded.push_back(c.hostClass + "." + c.method);
    }
    // Compares two separate records, the bridge's list of calls and what Java noted down, so a
    // lost, doubled or reordered call shows up as a difference.
    EXPECT_EQ(received, recorded) << "every call reached the Java host, in order";
    std::vector<std::string> screens;
    for (const auto& c : received)
        if (c.rfind("AppActivity.mainScreen", 0) == 0) screens.push_back(c);
    EXPECT_EQ(screens, (std::vector<std::string>{"AppActivity.mainScreenTrue", "AppActivity.mainScreenFalse",
                                                 "AppActivity.mainScreenFalse"}));
    ASSERT_GE(received.size(), 4u);
    EXPECT_EQ(received[0], "AppActivity.hideMore") << "the splash hides the more-games button";
    EXPECT_NE(std::find(received.begin(), received.end(), "AppActivity.getInstance"), received.end());

    // With a scene running the view adjustment no longer asks for the task bar, and PauseView holds it.
    ASSERT_TRUE(callJava(e, "HostDriver", "pause"));
    EXPECT_TRUE(h.runner().isPaused());
    ASSERT_TRUE(callJava(e, "HostDriver", "sendViewEvents", "(Ljava/lang/String;)V", e->NewStringUTF("5")));
    // The view event also resumes the runner that `pause` stopped.
    EXPECT_FALSE(h.runner().isPaused());
    EXPECT_FLOAT_EQ(ScalePixels, 6.0f);
    EXPECT_TRUE(hostReceived(e).empty());
    EXPECT_EQ(h.sceneClass(), "IceCreamMakerClass2");
}

namespace {
// In a process of its own: a host without QelActivity; the making scene's menu button still starts over.
int menuRestartsWithoutTheAdvertClass() {
    // Has to be the first use of the JVM in this process: `jvm` ignores its argument once a JVM is
    // running.
    JNIEnv* e = jvm(false);
    // Calls `callJava` directly, since `loadGame` reports through a gtest assertion and this
    // function answers with an exit code.
    if (!callJava(e, "AppActivity", "loadGame")) return 10;
    engine::setLogQuiet(true);
    harness::GameHarness h;
    h.run(IceCreamMakerClass1::createScene(h.engine()));
    h.wait(1.7);
    h.tapNode("flavour5Button");
    h.wait(2.0);
    // The restarted scene has the same class name, so the layer's address is what tells it from
    // the old one.
    auto* before = h.layer();
    // A choice other than 0 must be in place first, or the later check for 0 would prove nothing
    // about the reset.
    if (h.num("flavour") != 5) return 11;
    // Makes `calls[0]` below the first call caused by the menu button.
    bridge::clearHostCalls();
    h.tapNode("menuButton");
    h.wait(0.3);
    if (h.sceneClass() != "IceCreamMakerClass1" || h.layer() == before) return 12;
    if (h.num("flavour") != 0 || h.num("stage") != 0) return 13;
    const auto& calls = bridge::hostCalls();
    // The bridge records a call even when its Java class is missing, with `delivered` false.
    if (calls.empty() || calls[0].method != "showInterstitialAd" || calls[0].delivered) return 14;
    for (const auto& c : hostReceived(e))
        if (c.find("QelActivity") != std::string::npos) return 15;
    if (e->ExceptionCheck()) return 16;
    return 0;
}
} // namespace

TEST(JniBridgeWithoutAdverts, MenuButtonStillRestartsTheMakingScene) {
    // The "threadsafe" style runs the test binary afresh for the child instead of just forking.
    // The child therefore doesn't inherit a JVM that an earlier test started with QelActivity on
    // its class path.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(menuRestartsWithoutTheAdvertClass()), ::testing::ExitedWithCode(0), "")
        << "exit codes: 10 load, 11 choice, 12 no restart, 13 not reset, 14 call record, 15 QelActivity "
           "reached, 16 pending exception";
}

namespace {

// Live Java threads, those attached from native code included.
int liveJavaThreads(JNIEnv* env) {
    // `getAllStackTraces` has one map entry for each live thread, so the size of the map is the
    // count, the calling thread included.
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID all = env->GetStaticMethodID(threadClass, "getAllStackTraces", "()Ljava/util/Map;");
    jobject map = env->CallStaticObjectMethod(threadClass, all);
    jclass mapClass = env->FindClass("java/util/Map");
    const int count = env->CallIntMethod(map, env->GetMethodID(mapClass, "size", "()I"));
    env->DeleteLocalRef(mapClass);
    env->DeleteLocalRef(map);
    env->DeleteLocalRef(threadClass);
    return count;
}

} // namespace

TEST_F(JniBridgeTest, NativeThreadsThatCallTheHostAreDetachedWhenTheyEnd) {
    JNIEnv* e = env();
    constexpr int kThreads = 4;
    // Taken after `env()`, so the JVM's own threads and the test's thread are in both counts and
    // cancel out.
    const int before = liveJavaThreads(e);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([] { bridge::callHost("AppActivity", "hideMore"); });
    // Detaching happens as a thread ends, so counting before the joins would race with it.
    for (auto& t : threads)
        t.join();
    // The threads may call in any order; as the four entries are equal, the comparison holds for
    // each order.
    EXPECT_EQ(hostReceived(e), std::vector<std::string>(kThreads, "AppActivity.hideMore"));
    EXPECT_EQ(liveJavaThreads(e), before) << "threads attached for a host call are still attached";
}

// ---- the library as a product ---------------------------------------------------------------------------

namespace {
// The dynamic symbols `library` defines, as nm names them.
std::vector<std::string> exportedSymbols(const std::string& library) {
    std::vector<std::string> names;
    const std::string command = "nm -D --defined-only '" + library + "'";
    FILE* listing = ::popen(command.c_str(), "r");
    if (!listing) return names;
    char line[4096];
    while (std::fgets(line, sizeof line, listing)) {
        std::istringstream words(line);
        std::string address, kind, name;
        // A line such as "0000000000001234 T JNI_OnLoad" yields its third word. Lines with fewer
        // than three words are skipped.
        if (words >> address >> kind >> name) names.push_back(name);
    }
    ::pclose(listing);
    return names;
}
} // namespace

// The library a host loads offers its natives and the JVM's hooks, not the engine, the game or std::.
TEST(ProductLibrary, ExportsOnlyTheJniNativesAndTheJvmHooks) {
    const std::vector<std::string> names = exportedSymbols(ICECREAM_TEST_PRODUCT_LIBRARY);
    // `exportedSymbols` returns an empty list when the command can't be started or prints nothing.
    // Without this check the test for other symbols would then pass on no evidence.
    ASSERT_FALSE(names.empty()) << "nm listed nothing for " << ICECREAM_TEST_PRODUCT_LIBRARY;
    constexpr std::size_t kMostExports = 40;
    // The prefix test below accepts any number of natives, so this limit is what notices their
    // number growing.
    EXPECT_LE(names.size(), kMostExports);
    std::vector<std::string> others;
    for (const std::string& name : names)
        if (name.rfind("Java_org_icecream_game_", 0) != 0 && name != "JNI_OnLoad" && name != "JNI_OnUnload")
            others.push_back(name);
    // gtest evaluates the streamed message just on failure, so `front()` isn't called on an empty
    // vector.
    EXPECT_TRUE(others.empty()) << others.size() << " other symbols, first: " << others.front();
    // A native that is no longer exported adds nothing to `others`, so a few are looked up by
    // name.
    for (const char* native :
         {"Java_org_icecream_game_GameSurface_version", "Java_org_icecream_game_GameSurface_start",
          "Java_org_icecream_game_AndroidJNI_ScaleMyView"})
        EXPECT_NE(std::find(names.begin(), names.end(), native), names.end()) << native << " is not exported";
}

// A host can ask which library it loaded, before it starts the game.
TEST_F(JniBridgeTest, TheVersionNativeNamesTheLibrarysVersion) {
    JNIEnv* e = env();
    jclass surface = javavm::hostClass(e, "GameSurface");
    ASSERT_NE(surface, nullptr);
    jmethodID version = javavm::staticMethod(e, surface, "version", "()Ljava/lang/String;");
    ASSERT_NE(version, nullptr);
    auto answer = static_cast<jstring>(e->CallStaticObjectMethod(surface, version));
    ASSERT_NE(answer, nullptr);
    const char* chars = e->GetStringUTFChars(answer, nullptr);
    // Compared as a `std::string` to match the text rather than pointers. A mismatch doesn't end
    // the test, so the releases below still run.
    EXPECT_EQ(std::string(chars), ICECREAM_TEST_VERSION);
    e->ReleaseStringUTFChars(answer, chars);
    e->DeleteLocalRef(answer);
    e->DeleteLocalRef(surface);
}
