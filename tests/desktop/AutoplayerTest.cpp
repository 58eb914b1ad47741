// The autoplayer's runner on a small scene (when each move starts, where it presses, how it fails) and the
// whole game played headless for both flavours.
#include "DesktopSupport.h"
#include "Session.h"
#include "autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using autoplay::AutoMove;
using autoplay::Autoplayer;
using desktoptest::TouchPad;

// Each fixture test hands a list of moves to an Autoplayer and drives it by hand: play()
// alternates a tick of the player with a step of the session, and the test then reads the player's
// status and what the TouchPad recorded. SetUp starts a new session with the pad's scene running;
// pad is a raw pointer into that scene, so a test must not replace the scene and go on using it.
// Times are checked as frame counts, at 60 frames a second. The last test does without the fixture
// and lets the session run the moves itself.
class AutoplayPad : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogQuiet(true);
        frontend::SessionOptions o;
        o.assetDir = ICECREAM_TEST_ASSET_DIR;
        o.settingsFile = dir.file("settings.json");
        o.launch = false;
        session = std::make_unique<frontend::Session>(o, out, err);
        pad = desktoptest::runTouchPad(session->engine());
        // A scaled, offset holder so the press point must go through the world transform: the box's centre is
        // (100 + 2 * 50, 50 + 2 * 50) = (200, 150) in the world.
        auto holder = std::make_unique<engine::Node>();
        holder->setPosition(100, 50);
        holder->setScale(2.0f);
        holder->add(desktoptest::solidSprite("box", 20, 10, 0xff0000ff, {50, 50}));
        pad->add(std::move(holder));
        pad->add(desktoptest::solidSprite("goal", 30, 30, 0x00ff00ff, {800, 600}));
    }
    // Ticks and steps until the player stops or `frames` frames have passed; returns frames used.
    int play(Autoplayer& player, int frames = 10000) {
        int n = 0;
        // The player ticks before the session steps, so a player that stops on its first tick
        // gives 0, and one that stops on its second gives 1. At the limit it is still Running, and
        // a second call carries on with the same move.
        while (player.tick() == Autoplayer::Status::Running && n < frames) {
            session->step();
            ++n;
        }
        return n;
    }
    // Members are destroyed in reverse order, so the session goes before the streams and the
    // folder it was given.
    desktoptest::TempDir dir;
    std::ostringstream out, err;
    std::unique_ptr<frontend::Session> session;
    TouchPad* pad = nullptr;
};

TEST_F(AutoplayPad, TapPressesTheWorldCentreOfTheNodesBoxForOneFrame) {
    Autoplayer player({autoplay::tap("box").in("TouchPad").by(3, -4)}, *session);
    play(player);
    ASSERT_EQ(player.status(), Autoplayer::Status::Done);
    ASSERT_EQ(pad->began.size(), 1u);
    EXPECT_NEAR(pad->began[0].x, 203, 0.01);
    EXPECT_NEAR(pad->began[0].y, 146, 0.01);
    EXPECT_EQ(pad->endedFrame - pad->beganFrame, 1u);
    EXPECT_EQ(player.movesDone(), 1u);
}

TEST_F(AutoplayPad, DragEndsOnTheTargetsCentreAfterItsSeconds) {
    Autoplayer player({autoplay::drag("box", "goal").lasting(0.25f)}, *session);
    play(player);
    ASSERT_EQ(player.status(), Autoplayer::Status::Done);
    ASSERT_EQ(pad->ended.size(), 1u);
    EXPECT_NEAR(pad->began[0].x, 200, 0.01);
    EXPECT_NEAR(pad->ended[0].x, 800, 0.01);
    EXPECT_NEAR(pad->ended[0].y, 600, 0.01);
    // A quarter of a second at 60 frames a second is 15 moves, which split the 600 units from 200
    // to 800 into steps of 40: the first lands on 240, the last on the target. The release follows
    // one frame later, 16 after the press.
    ASSERT_EQ(pad->moved.size(), 15u);
    EXPECT_NEAR(pad->moved.back().x, 800, 0.01);
    EXPECT_NEAR(pad->moved[0].x, 240, 0.01);
    EXPECT_EQ(pad->endedFrame - pad->beganFrame, 16u);
}

TEST_F(AutoplayPad, MovesWaitForTheirConditions) {
    struct Case {
        const char* what;
        AutoMove move;
        // block puts the pad in a state where the move must not start; release then makes its
        // condition true.
        std::function<void(TouchPad&)> block, release;
    };
    const Case cases[] = {
        {"published value", autoplay::tap("box").when("stage", 2), [](TouchPad& p) { p.stage = 1; },
         [](TouchPad& p) { p.stage = 2; }},
        {"touch gate", autoplay::tap("box"), [](TouchPad& p) { p.gate = false; },
         [](TouchPad& p) { p.gate = true; }},
        {"node appears", autoplay::tap("late"), [](TouchPad&) {},
         [](TouchPad& p) {
             p.add(desktoptest::solidSprite("late", 8, 8, 0xffffffff, {10, 10}));
         }},
        {"node stops moving", autoplay::tap("goal"),
         [](TouchPad& p) {
             // Ten seconds is far longer than the 30 frames watched below, so the goal is still
             // sliding when the test checks that nothing was pressed.
             p.find("goal")->run(engine::slideTo(10.0f, {700, 500}));
         },
         [](TouchPad& p) { p.find("goal")->stopActions(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one pad, so presses left from the case before would spoil both the empty
        // check and the count of one.
        pad->began.clear();
        c.block(*pad);
        Autoplayer player({c.move}, *session);
        play(player, 30);
        EXPECT_EQ(player.status(), Autoplayer::Status::Running);
        EXPECT_TRUE(pad->began.empty()) << "pressed before its condition held";
        c.release(*pad);
        // The same player goes on from where it waited, which shows that it picks up the change
        // without being started again.
        play(player);
        EXPECT_EQ(player.status(), Autoplayer::Status::Done) << player.failure();
        EXPECT_EQ(pad->began.size(), 1u);
    }
}

TEST_F(AutoplayPad, OptingOutOfGateAndStillnessPressesAtOnce) {
    pad->gate = false;
    pad->find("goal")->run(engine::slideTo(10.0f, {700, 500}));
    Autoplayer player({autoplay::tap("goal").noGate().moving()}, *session);
    // One step means that the press began on the first tick, with the gate shut and the goal
    // sliding, and was over by the second.
    EXPECT_EQ(play(player), 1);
    EXPECT_EQ(player.status(), Autoplayer::Status::Done);
    EXPECT_EQ(pad->began.size(), 1u);
}

TEST_F(AutoplayPad, WaitAndBackMoves) {
    const auto start = session->runner().frameCount();
    Autoplayer player({autoplay::wait(0.5f), autoplay::back(), autoplay::wait(0.1f)}, *session);
    play(player);
    EXPECT_EQ(player.status(), Autoplayer::Status::Done);
    EXPECT_EQ(pad->backs, 1);
    // 30 + 0 + 6 frames of waiting; each later move starts on the frame after the one before it ended.
    EXPECT_EQ(session->runner().frameCount() - start, 30u + 1u + 1u + 6u);
}

TEST_F(AutoplayPad, TimeoutNamesTheMoveAndWhatItWaitedFor) {
    struct Case {
        AutoMove move;
        const char* says;
    };
    const Case cases[] = {
        {autoplay::tap("box").when("stage", 9).says("press at stage nine"),
         "move 1 (press at stage nine): timed out after 1 s waiting for stage == 9 (is 0)"},
        {autoplay::tap("box").when("flavour", 5),
         "move 1 (no note): timed out after 1 s waiting for flavour == 5 (not published)"},
        {autoplay::tap("ghost").says("ghost"), "waiting for node ghost (not in the running scene)"},
        {autoplay::drag("box", "nowhere"), "waiting for node nowhere (not in the running scene)"},
        {autoplay::tap("box").in("HelloWorld"), "waiting for scene HelloWorld (running: TouchPad)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        pad->began.clear();
        // The zero wait is finished before the failing move starts, so the message must say move
        // 1, counting from 0, and movesDone() must be 1. The tap after it could succeed, so an
        // empty began shows that a failure ends the whole list.
        Autoplayer player({autoplay::wait(0.0f), c.move, autoplay::tap("box")}, *session, 1.0);
        const int frames = play(player);
        EXPECT_EQ(player.status(), Autoplayer::Status::Failed);
        // Only part of the message is compared, so the later rows leave out the move's number and
        // the time.
        EXPECT_NE(player.failure().find(c.says), std::string::npos) << player.failure();
        EXPECT_EQ(player.movesDone(), 1u);
        EXPECT_EQ(frames, 60);
        EXPECT_TRUE(pad->began.empty());
    }
}

TEST_F(AutoplayPad, PausedTimeDoesNotCountTowardsTheTimeout) {
    session->runner().pause();
    Autoplayer player({autoplay::tap("box").when("stage", 3)}, *session, 1.0);
    // 200 steps are more than three times the 60 that the one-second limit allows, yet the move
    // must still be waiting. Its stage stays 0, so after the resume it can only time out.
    play(player, 200);
    EXPECT_EQ(player.status(), Autoplayer::Status::Running);
    session->runner().resume();
    play(player);
    EXPECT_EQ(player.status(), Autoplayer::Status::Failed);
}

TEST(AutoplayWholeGame, PlaysFromTheSplashToANewMakingScene) {
    for (int flavour : {5, 7}) {
        SCOPED_TRACE(flavour);
        // The folder is made inside the loop so that the second flavour does not start from the
        // settings the first one saved.
        desktoptest::TempDir dir;
        engine::setLogQuiet(true);
        std::ostringstream out, err;
        frontend::SessionOptions o;
        o.assetDir = ICECREAM_TEST_ASSET_DIR;
        o.settingsFile = dir.file("settings.json");
        frontend::Session session(o, out, err);
        // A failed assertion leaves the test at once, so if flavour 5 fails, flavour 7 is not
        // played; the session's error text is printed with it.
        ASSERT_EQ(session.autoplay(autoplay::wholeGame(flavour)), frontend::kExitOk) << err.str();
        EXPECT_EQ(session.runner().runningScene()->layer()->className(), "IceCreamMakerClass1");
        // The decoration scene's menu button asked the host for an advertisement on the way out.
        EXPECT_NE(out.str().find("host: showInterstitialAd"), std::string::npos) << out.str();
        // Every picture and sound that the whole game asked for was there.
        EXPECT_EQ(session.engine().textures().missingFiles(), std::vector<std::string>{});
        EXPECT_EQ(session.engine().sound().missingFiles(), std::vector<std::string>{});
    }
}

} // namespace
