// The host bridge: the calls into the host and their record, and the callbacks the host makes (stored
// values, rates, list replacement, the view adjustment and the exact log lines).
#include "ShellSupport.h"

#include "bridge/CallbackQueue.h"
#include "bridge/demoClass.h"
#include "engine/Log.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

using shell_test::hostCallNames;
using shell_test::logged;
using shell_test::ShellTest;

namespace {
// An application that only lets itself be launched, so the host's view callbacks find the engine.
struct LaunchedOnly : engine::Application {
    void onSurfaceRequest(engine::SurfaceFormat&) override {}
    // Returning true lets the launch succeed, which the scene tests below assert before they run
    // anything on the engine.
    bool onLaunch(engine::Engine&) override { return true; }
    void onBackground(engine::Engine&) override {}
    void onForeground(engine::Engine&) override {}
};
} // namespace

// ---- calls into the host ----------------------------------------------------------------------------------

struct CallCase {
    // Becomes the last part of the generated test name, so it must be unique in its table and hold
    // only letters, digits and underscores.
    const char* name;
    // Kept as a function and run inside the test body, so the bridge call happens after the
    // fixture has set up its host and not while the table is being built.
    std::function<void()> call;
    const char* expected; // "Class.method"
};

class HostCallTest : public ShellTest, public ::testing::WithParamInterface<CallCase> {};

// Checks two independent records: what the test host received, and the bridge's own list of calls
// with its delivered flag. A call made twice, or one sent to another method, fails the first
// comparison.
TEST_P(HostCallTest, EachOperationCallsItsHostMethod) {
    GetParam().call();
    EXPECT_EQ(host.received, (std::vector<std::string>{GetParam().expected}));
    ASSERT_EQ(bridge::hostCalls().size(), 1u);
    EXPECT_TRUE(bridge::hostCalls()[0].delivered);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostCallTest,
    ::testing::Values(
        CallCase{"ShowMore", [] { demoClass::QelPromotion_ShowMoreButton(); }, "AppActivity.showMore"},
        CallCase{"HideMore", [] { demoClass::QelPromotion_HideMoreButton(); }, "AppActivity.hideMore"},
        CallCase{"HomeShown", [] { demoClass::QelPromotion_ShowHomeScreenPopup(true); },
                 "AppActivity.mainScreenTrue"},
        CallCase{"HomeHidden", [] { demoClass::QelPromotion_ShowHomeScreenPopup(false); },
                 "AppActivity.mainScreenFalse"},
        CallCase{"Back", [] { demoClass::getInstance(); }, "AppActivity.getInstance"},
        CallCase{"Advert", [] { demoClass::ShowFullScreenAd(); }, "QelActivity.showInterstitialAd"},
        CallCase{"Taskbar", [] { demoClass::taskbarRemoveCallback(); }, "AndroidJNI.taskbarRemoveCallback"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Neither operation may reach the host or even be recorded. The second check tells a call that
// does nothing from one that was tried and skipped, which would still leave an entry.
TEST_F(ShellTest, SplashOnlyOperationsDoNothing) {
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadQelPromotion();
    EXPECT_TRUE(host.received.empty());
    EXPECT_TRUE(bridge::hostCalls().empty());
}

// Covers the two ways a call can fail to arrive: the host lacks the class, or there is no host at
// all. Either way the bridge must carry on quietly and keep an entry for the attempt.
TEST_F(ShellTest, MissingHostClassesAndAMissingHostAreSkippedButRecorded) {
    // Only this one class is absent, so the call to AppActivity that follows must still get
    // through.
    host.missing = {"QelActivity"};
    demoClass::ShowFullScreenAd();
    demoClass::QelPromotion_ShowMoreButton();
    bridge::setHost(nullptr);
    demoClass::getInstance();
    EXPECT_EQ(host.received, (std::vector<std::string>{"AppActivity.showMore"}));
    // The entries are in call order: the advert had no class to go to, the second call arrived,
    // and the third was made after the host was taken away.
    ASSERT_EQ(bridge::hostCalls().size(), 3u);
    EXPECT_FALSE(bridge::hostCalls()[0].delivered);
    EXPECT_TRUE(bridge::hostCalls()[1].delivered);
    EXPECT_FALSE(bridge::hostCalls()[2].delivered);
    EXPECT_TRUE(engine::logLines().empty()) << "a missing host method is skipped silently";
}

// ---- callbacks from the host ------------------------------------------------------------------------------

struct ExtrasCase {
    const char* name;
    std::vector<int> before; // an earlier call, empty for none
    std::vector<int> extras;
    // The rates expected from positions 0, 1 and 2 of the list. A position the list doesn't reach
    // keeps its earlier value, which is 3 for refresh and button in a fresh test: {5} gives 5, 3,
    // 3.
    int display, refresh, button;
};

class ExtrasTest : public ShellTest, public ::testing::WithParamInterface<ExtrasCase> {};

TEST_P(ExtrasTest, ReplacesTheListAndSetsOnlyTheRatesItHas) {
    const ExtrasCase& c = GetParam();
    if (!c.before.empty()) bridge::getMoreAppExtras(c.before);
    bridge::getMoreAppExtras(c.extras);
    // The list is replaced as a whole while the rates are set one by one, so the two can differ
    // afterwards. With {9, 8, 7} followed by {5}, the list is just {5} but the rates are 5, 8, 7.
    EXPECT_EQ(MoreAppExtras, c.extras);
    EXPECT_EQ(
        (std::vector<int>{MoreInterstitialDisplayRate, MoreInterstitialRefreshRate, MoreBTNRefreshRate}),
        (std::vector<int>{c.display, c.refresh, c.button}));
}

// "Four" shows that a fourth value is kept in the list but sets no rate. "Two" shows that negative
// and zero values are stored as they come, and "EmptyKeepsRates" that an empty list clears the
// list alone.
INSTANTIATE_TEST_SUITE_P(Table, ExtrasTest,
                         ::testing::Values(ExtrasCase{"One", {}, {5}, 5, 3, 3},
                                           ExtrasCase{"Four", {}, {5, 6, 7, 8}, 5, 6, 7},
                                           ExtrasCase{"ShortAfterFull", {9, 8, 7}, {5}, 5, 8, 7},
                                           ExtrasCase{"EmptyKeepsRates", {9, 8, 7}, {}, 9, 8, 7},
                                           ExtrasCase{"Two", {}, {-1, 0}, -1, 0, 3}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ShellTest, ExtrasLogEveryValueBetweenTheFixedLines) {
    bridge::getMoreAppExtras({5, 6});
    EXPECT_EQ(logged("host"), (std::vector<std::string>{"img Path", "MoreAppExtras : 5", "MoreAppExtras : 6",
                                                        "img Path 2", "img Path over"}));
}

// The second call passes no addresses, so the address list must end up empty. In the log an empty
// list adds nothing between its fixed lines, and the addresses carry the same label as the paths.
TEST_F(ShellTest, ImagePathsReplaceBothListsAndLogAsTheHostExpects) {
    bridge::getMoreAppImgPath({"a.png", "b.png"}, {"http://x/a"});
    bridge::getMoreAppImgPath({"c.png"}, {});
    EXPECT_EQ(MoreAppImgPath, (std::vector<std::string>{"c.png"}));
    EXPECT_TRUE(MoreAppImgUrl.empty()) << "a second call replaces rather than appends";
    EXPECT_EQ(logged("host"), (std::vector<std::string>{
                                  "img Path", "MoreAppImgPath : a.png", "MoreAppImgPath : b.png",
                                  "img Path 1", "MoreAppImgPath : http://x/a", "img Path over", "img Path",
                                  "MoreAppImgPath : c.png", "img Path 1", "img Path over"}));
}

TEST_F(ShellTest, ButtonImagePathsReplaceBothListsAndLogAsTheHostExpects) {
    bridge::getMoreAppBtnImgPath({"old.png"}, {"http://old"});
    // Drops the lines of the first call but not the values it stored, so the log check sees one
    // call while the list checks still prove that the old entries were replaced.
    engine::clearLog();
    bridge::getMoreAppBtnImgPath({"p.png"}, {"http://u1", "http://u2"});
    EXPECT_EQ(MoreAppBTNImgPath, (std::vector<std::string>{"p.png"}));
    EXPECT_EQ(MoreAppBTNImgUrl, (std::vector<std::string>{"http://u1", "http://u2"}));
    EXPECT_EQ(logged("host"),
              (std::vector<std::string>{"img Path", "MoreAppBTNImgPath : p.png", "img Path 1",
                                        "MoreAppBTNImgUrl : http://u1", "MoreAppBTNImgUrl : http://u2",
                                        "img Path 2", "img Path over"}));
}

// Seven of the eight callbacks here store a flag or merely arrive, so the full log comparison also
// proves that the service flags, the advert flag and the sign-in pair add no line of their own.
TEST_F(ShellTest, FlagsAndPathAreStoredAndOnlyThePathAndInternetCallbacksLog) {
    bridge::getMorePath("/sdcard/more");
    bridge::isMoreAppShowFromService(true);
    bridge::isshowFullAdAtLevelScreenFromService(true);
    bridge::FullAdClosedCallback(true);
    bridge::SignInSuccessfully();
    bridge::SignOutSuccessfully();
    bridge::InternetTrueCallback();
    bridge::InternetFalseCallback();
    EXPECT_EQ(MoreAppPath, "/sdcard/more");
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);
    EXPECT_TRUE(FullAdClosed);
    EXPECT_EQ(logged("host"),
              (std::vector<std::string>{"MoreAppBTNImgPath : /sdcard/more", "img Path 1",
                                        "Internet True Callback", "Internet False Callback"}));
    // A second call with false shows that the flag follows the host's value and doesn't stay set
    // once it has been true.
    bridge::FullAdClosedCallback(false);
    EXPECT_FALSE(FullAdClosed);
}

struct ScaleCase {
    const char* name;
    const char* text;
    // The whole number expected from the start of the text; it is 0 when the text doesn't begin
    // with one.
    int n;
};

class ScaleMyViewTest : public ShellTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleMyViewTest, ReadsTheLeadingNumberAndAsksForTheTaskbarBeforeAnyScene) {
    const ScaleCase& c = GetParam();
    bridge::ScaleMyView(c.text);
    EXPECT_TRUE(IsScaleWithAnimation);
    // The stored value is one more than the number read: "20" gives 21, "abc" gives 1 and "-3"
    // gives -2.
    EXPECT_FLOAT_EQ(ScalePixels, static_cast<float>(c.n) + 1.0f);
    EXPECT_EQ(hostCallNames(), (std::vector<std::string>{"AndroidJNI.taskbarRemoveCallback"}));
    EXPECT_EQ(logged("host"), (std::vector<std::string>{std::to_string(c.n) + " View Scale"}));
}

// " 7px" needs leading blanks skipped and reading stopped at the first letter. The too large
// number must be held at INT_MAX, not wrap round.
INSTANTIATE_TEST_SUITE_P(Table, ScaleMyViewTest,
                         ::testing::Values(ScaleCase{"Twenty", "20", 20}, ScaleCase{"NotANumber", "abc", 0},
                                           ScaleCase{"Empty", "", 0}, ScaleCase{"LeadingDigits", " 7px", 7},
                                           ScaleCase{"Negative", "-3", -3},
                                           ScaleCase{"TooLarge", "99999999999999", INT_MAX}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The counterpart of the table above: the scale is still stored, 20 + 1 = 21, but with a scene
// already running the taskbar request must not be sent.
TEST_F(ShellTest, ScaleMyViewLeavesTheTaskbarAloneOnceASceneRuns) {
    LaunchedOnly app;
    ASSERT_TRUE(h().engine().launch());
    h().run(std::make_unique<engine::Scene>(h().engine()));
    h().step();
    bridge::ScaleMyView("20");
    EXPECT_FLOAT_EQ(ScalePixels, 21.0f);
    EXPECT_TRUE(hostCallNames().empty());
}

TEST_F(ShellTest, PauseAndResumeViewKeepTheSceneWhereItWas) {
    LaunchedOnly app;
    ASSERT_TRUE(h().engine().launch());
    auto scene = std::make_unique<engine::Scene>(h().engine());
    // A plain pointer into the scene, which takes ownership of the node. It stays usable after the
    // scene is moved into the harness because the node itself doesn't move.
    auto* mover = scene->add(std::make_unique<engine::Node>());
    mover->run(engine::slideTo(1.0f, {100, 0}));
    h().run(std::move(scene));
    h().wait(0.5);
    const float x = mover->x();
    bridge::PauseView();
    // This wait is longer than the half second left of the slide, so the node would reach 100 if
    // paused time still counted.
    h().wait(1.0);
    EXPECT_FLOAT_EQ(mover->x(), x);
    bridge::ResumeView();
    // Half a second was played before the pause, so 0.6 more makes 1.1 seconds and completes the
    // one second slide.
    h().wait(0.6);
    EXPECT_FLOAT_EQ(mover->x(), 100.0f);
}

// Written without the fixture so that no engine exists. It therefore has to clear the host globals
// and the call record itself, or values from an earlier test would be counted.
TEST(HostCallbacksWithoutEngine, ViewCallbacksAreSafeBeforeTheEngineStarts) {
    ASSERT_EQ(engine::Application::current(), nullptr);
    bridge::resetHostGlobals();
    bridge::clearHostCalls();
    bridge::PauseView();
    bridge::ResumeView();
    bridge::ScaleMyView("20");
    EXPECT_FLOAT_EQ(ScalePixels, 21.0f);
    // Only the scaling callback calls the host; pausing and resuming without an engine leave no
    // entry.
    ASSERT_EQ(bridge::hostCalls().size(), 1u);
    EXPECT_EQ(bridge::hostCalls()[0].method, "taskbarRemoveCallback");
}

// A host that keeps sending while the game does not step: the queue holds its latest callbacks, in order, and
// says once that it dropped the oldest.
TEST(HostCallbackQueue, KeepsTheLatestInOrderWhenTheGameDoesNotStep) {
    // The queue outlives a single test, so callbacks still waiting from earlier ones are run
    // first. The log is cleared after that, since applying them may write lines too.
    bridge::applyHostCallbacks();
    engine::clearLog();
    constexpr std::size_t kExtra = 25;
    std::vector<std::size_t> ran;
    // Posts 25 callbacks more than the queue holds. Each keeps its own copy of i, so the numbers
    // in ran show which callbacks survived and in what order they ran.
    for (std::size_t i = 0; i < bridge::kMostWaitingCallbacks + kExtra; ++i)
        bridge::postHostCallback([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(bridge::pendingHostCallbacks(), bridge::kMostWaitingCallbacks);
    EXPECT_EQ(bridge::applyHostCallbacks(), bridge::kMostWaitingCallbacks);
    ASSERT_EQ(ran.size(), bridge::kMostWaitingCallbacks);
    // Numbers 0 to 24 were pushed out, so the first one to run is number 25.
    EXPECT_EQ(ran.front(), kExtra) << "the oldest are the ones dropped";
    EXPECT_EQ(ran.back(), bridge::kMostWaitingCallbacks + kExtra - 1);
    EXPECT_TRUE(std::is_sorted(ran.begin(), ran.end()));
    int bridgeLines = 0;
    for (const engine::LogLine& line : engine::logLines())
        bridgeLines += line.tag == "bridge" ? 1 : 0;
    EXPECT_EQ(bridgeLines, 2) << "one line when dropping starts, one with the count when they are applied";
    EXPECT_EQ(bridge::applyHostCallbacks(), 0u);
}
