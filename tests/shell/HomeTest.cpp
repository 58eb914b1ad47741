// The home screen: layout, title music, the first view scaling, the settings panel and its sound switch,
// the privacy link, the play button, the Back key, and the autoplayer's way from the launch to a flavour.
#include "ShellSupport.h"

#include "app/AppDelegate.h"
#include "autoplay/Autoplay.h"
#include "home/HelloWorldScene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

using shell_test::hostCallNames;
using shell_test::ShellTest;

namespace {

// Starts every test on a freshly built home scene. Tests that must change a global before the
// scene is built derive from ShellTest instead and create the scene themselves.
class HomeTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        h().run(HelloWorld::createScene(h().engine()));
    }
    // Gives null once another scene is running, so it is only to be followed while the home screen
    // is up.
    HelloWorld* home() { return dynamic_cast<HelloWorld*>(h().layer()); }
    engine::ImageButton* soundButton() { return home() ? home()->panelSoundButton : nullptr; }
    // Target of the sound switch's slide: right of the gear by its own width plus 15.
    engine::Point openPosition() {
        auto* b = soundButton();
        // The size is the unscaled one, so it is multiplied by the button's horizontal scale of
        // 0.8. A picture 100 wide would give 80 + 80 + 15 = 175; the height stays that of the
        // gear.
        return {80.0f + b->size().width * 0.8f + 15.0f, 350.0f};
    }
    const std::vector<std::string>& openedAddresses() {
        auto* p = dynamic_cast<engine::NullPlatform*>(&h().engine().platform());
        // The function returns a reference, so the empty list must outlive the call when the
        // platform is of another type.
        static const std::vector<std::string> none;
        return p ? p->openedAddresses() : none;
    }
    // Counts the click sounds still alive, not those ever played. A result of 1 after several taps
    // shows that each new click stopped the one before.
    std::size_t liveClicks() {
        const auto& live = sound().liveEffects();
        return std::count_if(live.begin(), live.end(),
                             [](const engine::LiveEffect& e) { return e.file == "other button.mp3"; });
    }
};

::testing::AssertionResult near(engine::Point a, engine::Point b, float tol = 0.01f) {
    // The tolerance holds for each axis separately, not for the distance between the points.
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

} // namespace

// ---- layout and start-up ----------------------------------------------------------------------------------

struct PictureCase {
    const char* node;
    const char* image;
    engine::Point position;
};

TEST_F(HomeTest, PlacesItsPicturesAtDesignPositions) {
    const PictureCase cases[] = {
        {"background", "main_bg_ipad.png", {512, 384}},
        {"titleImage", "main_title_ipad.png", {380, 320}},
        {"playButton", "main_play_ipad.png", {865, 167}},
    };
    for (const auto& c : cases) {
        engine::Node* n = h().node(c.node);
        ASSERT_NE(n, nullptr) << c.node;
        EXPECT_EQ(n->imageFile(), c.image) << c.node;
        EXPECT_TRUE(near(n->position(), c.position)) << c.node;
        EXPECT_EQ(n->z(), 0) << c.node;
        EXPECT_FLOAT_EQ(n->scaleX(), 1.0f) << c.node;
        EXPECT_FLOAT_EQ(n->scaleY(), 1.0f) << c.node;
    }
    auto* label = dynamic_cast<engine::Label*>(h().node("privacyLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Privacy Policy");
    EXPECT_FLOAT_EQ(label->fontSize(), 40.0f);
    EXPECT_EQ(label->z(), 20);
    EXPECT_EQ(label->color().r + label->color().g + label->color().b, 0) << "black text";
    EXPECT_TRUE(near(label->position(), {150, 90}));
}

TEST_F(HomeTest, PanelStartsClosedWithTheSwitchUnderTheGear) {
    HelloWorld* l = home();
    ASSERT_NE(l, nullptr);
    // Above the pictures at 0 and the privacy label at 20, so the panel is drawn over both.
    EXPECT_EQ(l->settingsMenu->z(), 50);
    EXPECT_TRUE(near(l->settingsMenu->position(), {0, 270}));
    ASSERT_EQ(l->settingsMenu->items().size(), 2u);
    EXPECT_EQ(l->settingsMenu->items()[0], l->panelSoundButton) << "the gear must be drawn over the switch";
    EXPECT_EQ(l->settingsMenu->items()[1], l->settingsButton);
    for (engine::ImageButton* b : {l->settingsButton, l->panelSoundButton}) {
        EXPECT_TRUE(near(b->position(), {80, 350})) << b->name();
        EXPECT_FLOAT_EQ(b->scaleX(), 0.8f) << b->name();
        EXPECT_FLOAT_EQ(b->scaleY(), 1.0f) << b->name();
    }
    EXPECT_EQ(l->settingsButton->tag(), 1000);
    EXPECT_EQ(l->panelSoundButton->tag(), 1002);
    EXPECT_EQ(l->settingsButton->image(), "setting.png");
    EXPECT_EQ(l->panelSoundButton->image(), "setting_soundon.png");
    EXPECT_EQ(l->panelSoundButton->pressedImage(), "setting_soundon.png");
    EXPECT_EQ(h().num("panelOpen"), 0);
    EXPECT_EQ(h().num("soundButtonEnabled"), 0);
}

TEST_F(HomeTest, StartsTheTitleMusicAndTellsTheHost) {
    EXPECT_EQ(sound().musicFile(), "sound_mainscreen.mp3");
    EXPECT_TRUE(sound().isMusicLooping());
    EXPECT_EQ(hostCallNames(),
              (std::vector<std::string>{"AppActivity.showMore", "AppActivity.mainScreenTrue"}));
}

TEST_F(ShellTest, WithTheSoundOffTheMusicStillStartsAndTheSwitchShowsOff) {
    // Must be set before the scene is created, because the switch picks both of its images while
    // it is being built. This is why the test doesn't use HomeTest.
    check = 0;
    h().run(HelloWorld::createScene(h().engine()));
    EXPECT_EQ(sound().musicFile(), "sound_mainscreen.mp3");
    auto* b = dynamic_cast<engine::ImageButton*>(h().node("panelSoundButton"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->image(), "setting_soundoff.png");
    EXPECT_EQ(b->pressedImage(), "setting_soundoff.png");
}

// ---- first view scaling -------------------------------------------------------------------------------

TEST_F(HomeTest, OnlyTheFirstHomeSceneOfTheProcessIsScaled) {
    h().step();
    engine::Scene* first = h().runner().runningScene();
    EXPECT_FLOAT_EQ(first->scaleY(), 0.85f);
    EXPECT_FLOAT_EQ(first->scaleX(), 1.0f);
    EXPECT_TRUE(isFirstTimeScale);
    EXPECT_FLOAT_EQ(settings().get<float>("Scale_Ratio"), 0.85f);
    // Reads the file back from disk, since the settings object would return the value even if it
    // had never been written out.
    std::ifstream in(settings().path());
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    // The fallback of -1 makes an absent key fail. The tolerance is needed because 0.85 was stored
    // as a float, which differs from the double 0.85 by about 0.00000002.
    EXPECT_NEAR(file.value("Scale_Ratio", -1.0), 0.85, 1e-6) << "Scale_Ratio must be flushed";
    // Remembered so that the second home scene can be shown to write nothing, not merely to write
    // the same value again.
    const int flushes = settings().flushCount();

    h().wait(0.5);
    h().runner().replace(HelloWorld::createScene(h().engine()));
    h().wait(0.5);
    engine::Scene* second = h().runner().runningScene();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(h().sceneClass(), "HelloWorld");
    EXPECT_FLOAT_EQ(second->scaleY(), 1.0f) << "a later home scene is drawn at full height";
    EXPECT_EQ(settings().flushCount(), flushes) << "nothing more is written";
}

// Touches must go through the same scaling as the drawing. The play button's centre at y 167
// appears at 384 + (167 - 384) * 0.85, about 199.6, and a tap there must still find it.
TEST_F(HomeTest, TheScaledSceneStillHitsItsNodes) {
    h().wait(0.1);
    ASSERT_FLOAT_EQ(h().runner().runningScene()->scaleY(), 0.85f);
    h().tapNode("playButton");
    h().step();
    EXPECT_EQ(h().sceneClass(), "IceCreamMakerClass1");
}

// ---- settings panel -----------------------------------------------------------------------------------

TEST_F(HomeTest, GearSlidesTheSwitchOutWithOvershootAndEnablesItAfterOneSecond) {
    h().step();
    h().tapNode("settingsButton");
    EXPECT_EQ(h().num("panelOpen"), 1);
    EXPECT_NE(h().num("clickSoundId"), 0);
    EXPECT_EQ(h().num("soundButtonEnabled"), 0);
    const engine::Point target = openPosition();
    // The overshoot lasts only a few frames and the switch ends exactly on its target, so the
    // largest x has to be collected during the slide.
    float furthest = 0.0f;
    // A second is 60 frames, so the loop stops two short of it and checks that the switch is still
    // disabled on each one. The three steps after the loop carry it past the second.
    for (int i = 0; i < 58; ++i) {
        h().step();
        furthest = std::max(furthest, soundButton()->x());
        ASSERT_EQ(h().num("soundButtonEnabled"), 0) << "enabled too early, frame " << i + 1;
    }
    EXPECT_GT(furthest, target.x + 0.5f) << "the back-out slide overshoots before it settles";
    h().steps(3);
    EXPECT_EQ(h().num("soundButtonEnabled"), 1);
    EXPECT_TRUE(near(soundButton()->position(), target));
}

// At 0.4 seconds the switch is already out from under the gear but not yet enabled. A tap on it
// must change neither the sound nor its picture, and must not close the panel.
TEST_F(HomeTest, TappingTheSwitchDuringTheSlideDoesNothing) {
    h().tapNode("settingsButton");
    h().wait(0.4);
    h().tapNode("panelSoundButton");
    EXPECT_EQ(check, 1);
    EXPECT_EQ(h().num("panelOpen"), 1);
    EXPECT_EQ(soundButton()->image(), "setting_soundon.png");
    h().step();
    EXPECT_EQ(h().sceneClass(), "HelloWorld");
}

TEST_F(HomeTest, SecondGearTapReversesTheSlideAndCancelsTheEnable) {
    h().tapNode("settingsButton");
    h().wait(0.3);
    h().tapNode("settingsButton");
    // Read before the next step, so it is the place where the outward slide was interrupted. The
    // following checks need the way back to start here and not jump to either end.
    const float reached = soundButton()->x();
    ASSERT_GT(reached, 80.0f);
    EXPECT_EQ(h().num("panelOpen"), 0);
    EXPECT_EQ(h().num("soundButtonEnabled"), 0);
    h().step();
    EXPECT_LT(soundButton()->x(), reached) << "the way back starts where the switch was";
    EXPECT_GT(soundButton()->x(), 80.0f);
    h().wait(1.0);
    EXPECT_TRUE(near(soundButton()->position(), {80, 350}));
    // By now well over a second has passed since the first tap, so an enable left over from the
    // opening would have fired.
    h().wait(1.0);
    EXPECT_EQ(h().num("soundButtonEnabled"), 0) << "a closed panel never enables its switch";
    EXPECT_EQ(liveClicks(), 1u) << "each click stops the one before";
}

// Guards against a timer that survives closing. The panel opens at 0, closes at 0.3 and opens
// again at 0.6 seconds, so each opening has its own moment for enabling the switch.
TEST_F(HomeTest, ReopeningRestartsTheOneSecondWait) {
    h().tapNode("settingsButton"); // open
    h().wait(0.3);
    h().tapNode("settingsButton"); // close
    h().wait(0.3);
    h().tapNode("settingsButton"); // open again
    // This is 1.45 seconds after the first opening but only 0.85 after the second, so the switch
    // must still be off. The next 0.2 seconds bring the second opening to 1.05.
    h().wait(0.85);
    EXPECT_EQ(h().num("soundButtonEnabled"), 0) << "enabled by the first opening's timer";
    h().wait(0.2);
    EXPECT_EQ(h().num("soundButtonEnabled"), 1);
    EXPECT_TRUE(near(soundButton()->position(), openPosition()));
}

struct SwitchCase {
    const char* name;
    int checkBefore;
    int checkAfter;
    // Expected for both the music and the effects, which the switch changes together.
    float volumeAfter;
    const char* imageAfter;
};

class SoundSwitchTest : public ShellTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchTest, TogglesCheckTheVolumesAndOnlyTheNormalImage) {
    const SwitchCase& c = GetParam();
    check = c.checkBefore;
    // Brings the sound engine in line with a switch that is off. Without this the volumes would
    // start at full, and the off-to-on case would pass even if the switch never touched them.
    if (check == 0) {
        sound().setMusicVolume(0.0f);
        sound().setEffectsVolume(0.0f);
    }
    h().run(HelloWorld::createScene(h().engine()));
    auto* b = dynamic_cast<engine::ImageButton*>(h().node("panelSoundButton"));
    ASSERT_NE(b, nullptr);
    const std::string pressed = b->pressedImage();
    h().tapNode("settingsButton");
    // The switch ignores taps during the first second after the gear opens the panel.
    h().wait(1.1);
    // Taken after the gear's click, so a different value later can only come from the click of the
    // switch itself.
    const double clickBefore = h().num("clickSoundId");

    h().tapNode("panelSoundButton");
    EXPECT_EQ(check, c.checkAfter);
    EXPECT_FLOAT_EQ(sound().musicVolume(), c.volumeAfter);
    EXPECT_FLOAT_EQ(sound().effectsVolume(), c.volumeAfter);
    EXPECT_EQ(b->image(), c.imageAfter);
    EXPECT_EQ(b->pressedImage(), pressed) << "the pressed image stays the one chosen at build time";
    EXPECT_NE(h().num("clickSoundId"), clickBefore) << "the switch plays its own click";
    EXPECT_EQ(sound().musicFile(), "sound_mainscreen.mp3");
    EXPECT_TRUE(sound().isMusicPlaying()) << "switching only silences the music";
    EXPECT_EQ(h().num("panelOpen"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, SoundSwitchTest,
    ::testing::Values(SwitchCase{"OnToOff", 1, 0, 0.0f, "setting_soundoff.png"},
                      // Turning the sound on asks for volume 10, which the sound engine holds at full.
                      SwitchCase{"OffToOn", 0, 1, 1.0f, "setting_soundon.png"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The second tap follows at once, showing that the switch needs no new wait after being used.
// Three clicks are made in all, one by the gear and two by the switch, yet only the last is still
// alive.
TEST_F(HomeTest, SwitchTurnsTheSoundOffAndOnAgain) {
    h().tapNode("settingsButton");
    h().wait(1.1);
    h().tapNode("panelSoundButton");
    ASSERT_EQ(check, 0);
    h().tapNode("panelSoundButton");
    EXPECT_EQ(check, 1);
    EXPECT_FLOAT_EQ(sound().effectsVolume(), 1.0f);
    EXPECT_EQ(soundButton()->image(), "setting_soundon.png");
    EXPECT_EQ(liveClicks(), 1u);
}

// ---- privacy link and play --------------------------------------------------------------------------------

TEST_F(HomeTest, PrivacyLinkOpensTheConfiguredAddressOnly) {
    h().tapNode("privacyLabel");
    // A scene change shows up only after a step, so without this the check on the scene would pass
    // even if the tap had started the game.
    h().step();
    EXPECT_EQ(openedAddresses(), (std::vector<std::string>{ICECREAM_TEST_PRIVACY_URL}));
    EXPECT_EQ(h().sceneClass(), "HelloWorld");
}

TEST_F(HomeTest, PrivacyLinkIsTestedBeforeThePlayButton) {
    // Put the play button right under the link.
    home()->playButton->setPosition(home()->privacyLabel->position());
    // The tap now lies on both nodes, so the result depends solely on which one the layer tests
    // first.
    h().tapNode("privacyLabel");
    h().step();
    EXPECT_EQ(openedAddresses().size(), 1u);
    EXPECT_EQ(h().sceneClass(), "HelloWorld") << "the link must not also start the game";
}

TEST_F(HomeTest, PlayOpensTheMakingSceneAtOnceWithoutASound) {
    h().tapNode("playButton");
    // Asked before the step, while a fade would still be under way if the button had started one.
    EXPECT_FALSE(h().runner().isFading()) << "no fade";
    h().step();
    EXPECT_EQ(h().sceneClass(), "IceCreamMakerClass1");
    EXPECT_TRUE(openedAddresses().empty());
    EXPECT_TRUE(sound().playedFiles().empty()) << "play makes no sound";
    EXPECT_EQ(sound().musicFile(), "sound_mainscreen.mp3") << "the title music plays on";
}

TEST_F(HomeTest, TouchesElsewhereDoNothingButTrackTheFinger) {
    // The path keeps clear of the buttons and the label, so all that may change is the published
    // finger position, which must be that of the end point.
    h().drag(600, 600, 620, 500, 0.2);
    h().step();
    EXPECT_EQ(h().sceneClass(), "HelloWorld");
    EXPECT_TRUE(openedAddresses().empty());
    // The layer's own space: the first home scene is squeezed to 0.85 about the screen centre.
    const engine::Point local = home()->toLocal({620, 500});
    // Worked out by hand so that the two checks below don't rely on toLocal alone: 116 above the
    // centre becomes 116 / 0.85, about 136.5, which gives y 520.5. The x is not scaled.
    EXPECT_NEAR(local.y, 384 + (500 - 384) / 0.85, 0.5);
    EXPECT_NEAR(h().num("touchX"), local.x, 0.5);
    EXPECT_NEAR(h().num("touchY"), local.y, 0.5);
}

TEST_F(HomeTest, MakingSceneHomeButtonComesBackToAFullHeightHome) {
    // Lets the first home scene take the one scaling of the process, so that the scene reached by
    // the home button is a later one and must be at full height.
    h().step();
    h().tapNode("playButton");
    h().wait(1.7);
    ASSERT_EQ(h().sceneClass(), "IceCreamMakerClass1");
    h().tapNode("homeButton");
    h().wait(0.3);
    ASSERT_EQ(h().sceneClass(), "HelloWorld");
    EXPECT_FLOAT_EQ(h().runner().runningScene()->scaleY(), 1.0f);
    // Keeps just the calls that report the home screen as shown or hidden. They must alternate:
    // shown at the start, hidden for the making scene, and shown again on the return.
    std::vector<std::string> screens;
    for (const auto& c : hostCallNames())
        if (c.find("mainScreen") != std::string::npos) screens.push_back(c);
    EXPECT_EQ(screens, (std::vector<std::string>{"AppActivity.mainScreenTrue", "AppActivity.mainScreenFalse",
                                                 "AppActivity.mainScreenTrue"}));
}

// ---- Back key -----------------------------------------------------------------------------------------

struct BackCase {
    const char* name;
    int frames; // frames after the scene started
    engine::Key key;
    // Whether the key must lead to the call that hands Back over to the host.
    bool asksHost;
};

class BackKeyTest : public ShellTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, BackCallsTheHostOnlyAfterTheFirstSecond) {
    const BackCase& c = GetParam();
    h().run(HelloWorld::createScene(h().engine()));
    // Building the home scene has already called the host, so those entries are removed and only
    // what the key causes is compared.
    bridge::clearHostCalls();
    h().steps(c.frames);
    // The calls are read straight after this with no step between, so the host must be asked while
    // the key event is being handled.
    h().runner().keyUp(c.key);
    const auto calls = hostCallNames();
    EXPECT_EQ(calls,
              c.asksHost ? std::vector<std::string>{"AppActivity.getInstance"} : std::vector<std::string>{});
    // In every case the game stays where it is; Back on the home screen only passes the request
    // on.
    EXPECT_EQ(h().sceneClass(), "HelloWorld");
}

// Frames 59 and 60 pin the limit on both sides, with the sixtieth frame already counting as late
// enough. The Menu key comes long after it, so there only the choice of key can keep the host from
// being called.
INSTANTIATE_TEST_SUITE_P(Timing, BackKeyTest,
                         ::testing::Values(BackCase{"AtOnce", 0, engine::Key::Back, false},
                                           BackCase{"JustBeforeOneSecond", 59, engine::Key::Back, false},
                                           BackCase{"AtOneSecond", 60, engine::Key::Back, true},
                                           BackCase{"OtherKeyLater", 120, engine::Key::Menu, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- the autoplayer's opening ---------------------------------------------------------------------------

namespace {

// Plays `moves` the way the desktop autoplayer does: wait for the scene and the published values, then act.
void play(harness::GameHarness& h, const std::vector<autoplay::AutoMove>& moves) {
    for (const auto& m : moves) {
        // Counts afresh for each move, so a long list of moves can't use up the limit.
        int guard = 0;
        // An empty scene name accepts whatever scene is running. A fade holds the move back even
        // when the name already matches, and each published value must be exactly equal to the one
        // asked for.
        auto ready = [&] {
            if (!m.scene.empty() && h.sceneClass() != m.scene) return false;
            if (h.runner().isFading()) return false;
            for (const auto& a : m.until)
                if (h.num(a.key) != a.value) return false;
            return true;
        };
        while (!ready()) {
            // The limit is about 20 seconds of game time at 60 frames a second. A failure here
            // leaves only this function, so the caller goes on to its own checks, and the note
            // tells which move was never ready.
            ASSERT_LT(++guard, 1200) << "stuck before: " << m.note;
            h.step();
        }
        switch (m.kind) {
        case autoplay::AutoMove::Kind::Tap:
            h.tapNode(m.node, m.offset);
            break;
        case autoplay::AutoMove::Kind::Wait:
            h.wait(m.seconds);
            break;
        case autoplay::AutoMove::Kind::Back:
            // Sent straight to the runner because a key has no node to aim at, unlike taps and
            // drags.
            h.runner().keyUp(engine::Key::Back);
            break;
        case autoplay::AutoMove::Kind::Drag:
            h.dragNode(m.node, m.target, m.seconds);
            break;
        }
    }
}

} // namespace

class OpeningMovesTest : public ShellTest, public ::testing::WithParamInterface<int> {};

TEST_P(OpeningMovesTest, LaunchToTheChosenFlavour) {
    // The real application takes the place of the bare home scene here, so the moves begin at
    // whatever screen its launch shows.
    AppDelegate delegate;
    ASSERT_TRUE(delegate.onLaunch(h().engine()));
    play(h(), autoplay::shellMoves(GetParam()));
    EXPECT_EQ(h().sceneClass(), "IceCreamMakerClass1");
    // The choice is held in two places, the global and the value published by the making scene,
    // and both must agree with the flavour the moves were built for.
    EXPECT_EQ(flavour_global, GetParam());
    EXPECT_EQ(h().num("flavour"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, OpeningMovesTest, ::testing::Values(5, 7));
