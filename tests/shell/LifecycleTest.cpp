// Launch, the trips to the background and back, the initialisation hook and the splash screen.
#include "ShellSupport.h"

#include "app/AppDelegate.h"
#include "app/AppInit.h"
#include "app/SplashScreen.h"

#include <nlohmann/json.hpp>

#include <fstream>

using shell_test::hostCallNames;
using shell_test::logged;
using shell_test::ShellTest;

namespace {

// Parsing runs with exceptions off, so a missing, empty or malformed file gives a discarded value.
// Check is_object() before calling value(), which throws on anything that is not an object.
nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

class LaunchTest : public ShellTest {
protected:
    // A fatal assertion in a helper leaves only the helper: after a failed launch the calling test
    // is marked failed but still runs on.
    void launch() { ASSERT_TRUE(delegate.onLaunch(h().engine())); }
    AppDelegate delegate;
};

} // namespace

// ---- launch -----------------------------------------------------------------------------------------------

TEST_F(LaunchTest, WritesAndFlushesTheThreeKeysOverAnEarlierRun) {
    // Each testConfig() call makes up a new settings path, so this one config has to serve the
    // written file, the restart and the final read.
    engine::EngineConfig config = harness::testConfig();
    {
        // The inner block closes the stream, which puts the text on disk before restart() builds
        // an engine on that file. The three game keys start at values other than the expected
        // ones, so a skipped write shows.
        std::ofstream out(config.settingsFile);
        out << R"({"Scale_Ratio": 0.85, "AdScaleRatio": 3.5, "Ad_Gravity_Bottom": false, "highScore": 12})";
    }
    restart(config);
    ASSERT_DOUBLE_EQ(settings().get<double>("Scale_Ratio"), 0.85) << "the earlier run's file was not read";

    launch();
    EXPECT_EQ(settings().flushCount(), 3) << "each of the three writes is flushed at once";
    const nlohmann::json file = readJson(config.settingsFile);
    ASSERT_TRUE(file.is_object()) << "settings file missing or unreadable";
    // Each fallback below differs from the expected value (-1.0 against 1.0, false against true, 0
    // against 12), so an absent key fails instead of passing by default.
    EXPECT_DOUBLE_EQ(file.value("AdScaleRatio", -1.0), 1.0);
    EXPECT_DOUBLE_EQ(file.value("Scale_Ratio", -1.0), 1.0);
    EXPECT_EQ(file.value("Ad_Gravity_Bottom", false), true);
    EXPECT_EQ(file.value("highScore", 0), 12) << "keys the game does not own are left alone";
    EXPECT_EQ(h().sceneClass(), "SplashScreen") << "the keys are written before any scene runs";
}

TEST_F(LaunchTest, SetsFramesResolutionAndStartsWithTheSoundOn) {
    // Everything the launch should set is first moved away from its expected value: 0 against 1, 7
    // against 0, 0.5 s against 1/60 s, 800 x 600 against 1024 x 768.
    check = 0;
    flavour_global = 7;
    h().runner().setFrameInterval(0.5);
    h().runner().setDesignSize({800.0f, 600.0f});
    h().runner().setView("test", {800.0f, 600.0f});
    ASSERT_TRUE(h().runner().statsOverlay()) << "the engine starts with the statistics overlay on";
    launch();
    EXPECT_EQ(check, 1) << "a launch after a run with the sound off starts with it on";
    EXPECT_EQ(flavour_global, 0);
    EXPECT_DOUBLE_EQ(h().runner().frameInterval(), 1.0 / 60.0);
    EXPECT_FALSE(h().runner().statsOverlay()) << "the launch switches the statistics overlay off";
    EXPECT_EQ(h().runner().designSize(), (engine::Size{1024.0f, 768.0f}))
        << "the launch sets the design size";
    // View y runs down and design y runs up, so the view's top right corner (800, 0) is the
    // design's top right. Both areas are 4:3, giving one scale: 800 * 1.28 = 1024 and 600 * 1.28 =
    // 768.
    EXPECT_EQ(h().runner().viewToDesign({800.0f, 0.0f}), (engine::Point{1024.0f, 768.0f}))
        << "the 800 x 600 view shows the whole 1024 x 768 design area";
    EXPECT_EQ(h().runner().viewTitle(), "test") << "a view supplied by the host is kept";
}

// Works without the fixture because GameHarness sets a view in its constructor. Quieting the log
// therefore has to be done here too.
TEST(LaunchWithoutView, MakesItsOwnViewWhenTheHostGaveNone) {
    engine::setLogQuiet(true);
    engine::Engine bare(harness::testConfig());
    ASSERT_FALSE(bare.runner().hasView());
    AppDelegate delegate;
    ASSERT_TRUE(delegate.onLaunch(bare));
    EXPECT_TRUE(bare.runner().hasView());
    EXPECT_EQ(bare.runner().viewTitle(), "AndroidSampleProject");
    ASSERT_NE(bare.runner().runningScene(), nullptr);
    // The host call record is reached through free functions, not through `bare`, so it is emptied
    // here to leave nothing of this launch for a later test.
    bridge::clearHostCalls();
}

TEST_F(LaunchTest, AsksForAnRgba8888SurfaceWithDepthAndStencil) {
    // Seven distinct values, each unlike the one expected in its place, so an untouched field
    // shows.
    h().runner().setSurfaceFormat({1, 2, 3, 4, 5, 6, 7});
    // Takes the engine's own launch(); the fixture's helper calls nothing but onLaunch() on the
    // delegate.
    ASSERT_TRUE(h().engine().launch());
    const engine::SurfaceFormat a = h().runner().surfaceFormat();
    EXPECT_EQ((std::vector<int>{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.samples}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(LaunchTest, RegistersTheGlobalsAndHostCallsInTheStateDump) {
    launch();
    check = 0;
    // Parsing proves the dump is valid JSON, and dumping it again gives compact text to search.
    // The quotes around the names below keep "check" from matching inside a longer name.
    const nlohmann::json dump = nlohmann::json::parse(h().engine().dumpState(), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    const std::string text = dump.dump();
    for (const char* key : {"\"check\"", "\"flavour_global\"", "\"isFirstTimeScale\"", "\"MoreAppPath\"",
                            "\"ScalePixels\"", "AppActivity.hideMore"})
        EXPECT_NE(text.find(key), std::string::npos) << key << " missing from the dump: " << text;
}

// ---- background and foreground ------------------------------------------------------------------------

struct TripCase {
    const char* name;
    // True makes the test switch the sound off (check and both volumes at 0) before the trip.
    bool soundSwitchedOff;
};

// Adds WithParamInterface to the existing fixture; TestWithParam would bring in a second
// ::testing::Test base.
class TripTest : public LaunchTest, public ::testing::WithParamInterface<TripCase> {};

TEST_P(TripTest, BackgroundHushesWithoutStoppingAndForegroundRestoresFullVolume) {
    launch();
    // At 1/60 s a frame this is 60 steps, just enough for the splash to give way to the home
    // screen.
    h().wait(1.0);
    ASSERT_EQ(h().sceneClass(), "HelloWorld");
    if (GetParam().soundSwitchedOff) {
        check = 0;
        sound().setMusicVolume(0.0f);
        sound().setEffectsVolume(0.0f);
    }
    // The effect gets 0.1 s (6 frames) of play before the trip, so resuming can be told from
    // starting again at zero.
    const unsigned effect = sound().playEffect("other button.mp3");
    ASSERT_NE(effect, 0u);
    h().wait(0.1);
    const double sceneTime = h().runner().sceneTime();

    delegate.onBackground(h().engine());
    EXPECT_TRUE(h().runner().isPaused());
    // Hushed volumes are tiny but not zero. With the sound switched off they even rise from 0 to
    // these values.
    EXPECT_FLOAT_EQ(sound().effectsVolume(), 0.00001f);
    EXPECT_FLOAT_EQ(sound().musicVolume(), 0.000001f);
    EXPECT_TRUE(sound().isMusicPlaying()) << "the music keeps playing in the background";
    EXPECT_EQ(sound().musicFile(), "sound_mainscreen.mp3");
    ASSERT_EQ(sound().liveEffects().size(), 1u);
    EXPECT_TRUE(sound().liveEffects()[0].paused);
    const double played = sound().liveEffects()[0].played;

    // The engine is still stepped, 120 times, so it is the pause that must hold scene time still.
    h().wait(2.0);
    EXPECT_DOUBLE_EQ(h().runner().sceneTime(), sceneTime) << "scene time stops in the background";

    delegate.onForeground(h().engine());
    EXPECT_FALSE(h().runner().isPaused());
    // Both cases expect full volume here, also the one that set it to 0 before the trip; only
    // `check` still tells them apart.
    EXPECT_FLOAT_EQ(sound().effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound().musicVolume(), 1.0f);
    EXPECT_TRUE(sound().isMusicPlaying());
    EXPECT_EQ(sound().musicFile(), "sound_mainscreen.mp3");
    ASSERT_EQ(sound().liveEffects().size(), 1u);
    EXPECT_EQ(sound().liveEffects()[0].id, effect);
    EXPECT_FALSE(sound().liveEffects()[0].paused) << "the paused effect resumes";
    // No frame is stepped between onForeground() and this check, so the position must match
    // exactly.
    EXPECT_DOUBLE_EQ(sound().liveEffects()[0].played, played) << "it resumes where it was paused";
    EXPECT_EQ(check, GetParam().soundSwitchedOff ? 0 : 1) << "the trip leaves the sound switch alone";
    EXPECT_EQ(h().sceneClass(), "HelloWorld");
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, TripTest,
                         ::testing::Values(TripCase{"SoundOn", false}, TripCase{"SoundOff", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LaunchTest, ForegroundLeavesVolumesAloneWhenTheFlagsAreCleared) {
    launch();
    delegate.onBackground(h().engine());
    // Cleared between the two calls, so onForeground() sees zeros whatever the launch and
    // onBackground() left in the flags. The hushed volumes then stay, while the pause is lifted
    // all the same.
    music = 0;
    effects = 0;
    delegate.onForeground(h().engine());
    EXPECT_FLOAT_EQ(sound().musicVolume(), 0.000001f);
    EXPECT_FLOAT_EQ(sound().effectsVolume(), 0.00001f);
    EXPECT_FALSE(h().runner().isPaused());
}

// ---- initialisation hook ------------------------------------------------------------------------------

TEST_F(ShellTest, InitHookKeepsOneDelegateAndLogsOneLineEachTime) {
    icecream_app_init();
    engine::Application* first = engine::Application::current();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<AppDelegate*>(first), nullptr);
    EXPECT_EQ(logged("main").size(), 1u);

    // A second call without a shutdown between. `first` is not used again, as its delegate may be
    // gone by now.
    icecream_app_init();
    EXPECT_NE(engine::Application::current(), nullptr) << "the second delegate must stay current";
    EXPECT_EQ(logged("main").size(), 2u);

    icecream_app_shutdown();
    EXPECT_EQ(engine::Application::current(), nullptr);
    // A repeated shutdown has to be harmless and leave no current application.
    icecream_app_shutdown();
    EXPECT_EQ(engine::Application::current(), nullptr);
}

// ---- splash screen ----------------------------------------------------------------------------------------

TEST_F(ShellTest, SplashShowsItsPictureUnscaledInTheCentre) {
    h().run(SplashScreen::createScene(h().engine()));
    engine::Node* image = h().node("splashImage");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageFile(), "Splash.png");
    // Half of the 1024 x 768 design size.
    EXPECT_EQ(image->position(), (engine::Point{512.0f, 384.0f}));
    EXPECT_FLOAT_EQ(image->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(image->scaleY(), 1.0f);
    EXPECT_EQ(hostCallNames(), (std::vector<std::string>{"AppActivity.hideMore"}));
}

TEST_F(ShellTest, SplashLastsOneSecondThenTheHomeScreen) {
    h().run(SplashScreen::createScene(h().engine()));
    // 59 frames are about 0.983 s; the single step after them completes 1.0 s.
    h().steps(59);
    EXPECT_EQ(h().sceneClass(), "SplashScreen") << "left before 1.0 s";
    h().step();
    EXPECT_EQ(h().sceneClass(), "HelloWorld") << "still there after 1.0 s";
    // The vector comparison fixes the order as well: the splash's call comes first, then the two
    // made on reaching the home screen.
    EXPECT_EQ(hostCallNames(), (std::vector<std::string>{"AppActivity.hideMore", "AppActivity.showMore",
                                                         "AppActivity.mainScreenTrue"}));
}

TEST_F(ShellTest, SplashIgnoresTapsAndKeys) {
    h().run(SplashScreen::createScene(h().engine()));
    h().wait(0.2);
    // Where the home screen's play button and privacy link will be, and the middle.
    for (engine::Point p : {engine::Point{865, 167}, engine::Point{150, 90}, engine::Point{512, 384}}) {
        // Each tap steps one frame, so the loop ends at 12 + 3 = 15 frames (0.25 s), well within
        // the splash's second. The wait after it reaches frame 75, past the change at 60.
        h().tap(p.x, p.y);
        h().runner().keyUp(engine::Key::Back);
    }
    EXPECT_EQ(h().sceneClass(), "SplashScreen");
    h().wait(1.0);
    EXPECT_EQ(h().sceneClass(), "HelloWorld") << "the taps must not have started the game";
    // The same three calls as in an undisturbed run; a Back call would be a fourth.
    EXPECT_EQ(hostCallNames().size(), 3u) << "no Back call reached the host";
}

TEST_F(LaunchTest, LaunchRunsTheSplashFirst) {
    launch();
    EXPECT_EQ(h().sceneClass(), "SplashScreen");
    h().wait(1.0);
    EXPECT_EQ(h().sceneClass(), "HelloWorld");
}
