// The headless session: script commands reach a small scene through the real input path at the right
// design points and frames; dumps, lifecycle calls, host lines and the launch of the real game.
#include "Session.h"
#include "DesktopSupport.h"
#include "bridge/Host.h"

#include <SDL_image.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using desktoptest::TouchPad;

// Records the lifecycle calls the session makes.
class RecordingApp : public engine::Application {
public:
    void onSurfaceRequest(engine::SurfaceFormat&) override {}
    bool onLaunch(engine::Engine&) override { return true; }
    // Each call appends one letter, so the string checks order as well as count: "BFB" is
    // background, foreground, background.
    void onBackground(engine::Engine&) override { calls += "B"; }
    void onForeground(engine::Engine&) override { calls += "F"; }
    std::string calls;
};

// With launch off no game starts, so the test can run its own scene. The settings go to the test's
// temporary folder, away from any real ones.
frontend::SessionOptions padOptions(const desktoptest::TempDir& dir) {
    frontend::SessionOptions o;
    o.assetDir = ICECREAM_TEST_ASSET_DIR;
    o.settingsFile = dir.file("settings.json");
    o.launch = false;
    return o;
}

// Members are destroyed in reverse order, so the session goes before the streams and the folder it
// was given. Keep it declared after them.
class PadSession : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogQuiet(true);
        session = std::make_unique<frontend::Session>(padOptions(dir), out, err);
        pad = desktoptest::runTouchPad(session->engine());
    }
    // A parse error is reported without ending the test, and whatever was parsed still runs. The
    // name "test" becomes the prefix of error messages, as in "test:2: ".
    int runScript(const std::string& text) {
        auto parsed = frontend::parseScript(text);
        EXPECT_FALSE(parsed.error) << parsed.error->message;
        return session->run(parsed.commands, "test");
    }
    desktoptest::TempDir dir;
    std::ostringstream out, err;
    std::unique_ptr<frontend::Session> session;
    TouchPad* pad = nullptr;
};

void expectNear(engine::Point actual, engine::Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << "x";
    EXPECT_NEAR(actual.y, expected.y, 0.01) << "y";
}

TEST_F(PadSession, TapPressesForOneFrameAtTheDesignPoint) {
    ASSERT_EQ(runScript("tap 100 700"), frontend::kExitOk);
    ASSERT_EQ(pad->began.size(), 1u);
    ASSERT_EQ(pad->ended.size(), 1u);
    // Origin bottom left: y = 700 is near the top of the screen and reaches the game unchanged.
    expectNear(pad->began[0], {100, 700});
    expectNear(pad->ended[0], {100, 700});
    // The press and the release fall on different frames, so a scene stepping once per frame sees
    // the touch held.
    EXPECT_EQ(pad->endedFrame - pad->beganFrame, 1u);
}

TEST_F(PadSession, DownMoveUpAreSeparateCommands) {
    ASSERT_EQ(runScript("down 10 20\nwait 0.5\nmove 30 40\nmove 50 60\nup 70 80"), frontend::kExitOk);
    ASSERT_EQ(pad->moved.size(), 2u);
    expectNear(pad->began[0], {10, 20});
    expectNear(pad->moved[1], {50, 60});
    expectNear(pad->ended[0], {70, 80});
    // Only the wait takes frames: 0.5 s at 60 frames a second is 30. The down, move and up
    // commands add none of their own.
    EXPECT_EQ(pad->endedFrame - pad->beganFrame, 30u);
}

TEST_F(PadSession, DragMovesEveryFrameAlongTheLine) {
    // Half a second gives 30 moves, each of (400 - 100) / 30 = 10 across and (250 - 100) / 30 = 5
    // up. After 15 moves the touch is at 100 + 150 = 250 and 100 + 75 = 175.
    ASSERT_EQ(runScript("drag 100 100 400 250 0.5"), frontend::kExitOk);
    ASSERT_EQ(pad->moved.size(), 30u);
    expectNear(pad->began[0], {100, 100});
    expectNear(pad->moved[14], {250, 175}); // halfway after 15 of 30 frames
    expectNear(pad->moved.back(), {400, 250});
    expectNear(pad->ended[0], {400, 250});
    for (std::size_t i = 1; i < pad->moved.size(); ++i)
        EXPECT_NEAR(pad->moved[i].x - pad->moved[i - 1].x, 10.0, 0.01) << "step " << i;
    // The 30 frames of movement plus one more between press and release.
    EXPECT_EQ(pad->endedFrame - pad->beganFrame, 31u);
}

TEST_F(PadSession, WaitRoundsUpToWholeFrames) {
    const auto before = session->runner().frameCount();
    // Each wait is rounded by itself: 0.1 s is 6 frames, and 0.001 s is 0.06 of a frame, which
    // becomes 1. Together they make 7.
    ASSERT_EQ(runScript("wait 0.1\nwait 0.001"), frontend::kExitOk);
    EXPECT_EQ(session->runner().frameCount() - before, 7u);
}

TEST_F(PadSession, BackKeyAndLifecycleReachTheGame) {
    // Nothing hands this object to the session: constructing it is enough to receive the lifecycle
    // calls, so it must exist before the script runs.
    RecordingApp app;
    ASSERT_EQ(runScript("key back\nbackground\nforeground\nkey back\nbackground"), frontend::kExitOk);
    EXPECT_EQ(pad->backs, 2);
    EXPECT_EQ(app.calls, "BFB");
}

TEST_F(PadSession, DumpWritesTheEngineStateAtThatPoint) {
    const std::string first = dir.file("first.json"), second = dir.file("second.json");
    ASSERT_EQ(runScript("tap 5 5\ndump " + first + "\nwait 1\ndrag 0 0 9 9 0.1\ndump " + second),
              frontend::kExitOk);
    std::ifstream a(first), b(second);
    auto one = nlohmann::json::parse(a);
    auto two = nlohmann::json::parse(b);
    EXPECT_EQ(one["scene"], "TouchPad");
    EXPECT_EQ(one["state"]["began"], 1);
    // The tap's single frame is all that has run by the first dump.
    EXPECT_EQ(one["frames"], 1);
    EXPECT_EQ(two["state"]["began"], 2);
    EXPECT_EQ(two["state"]["moved"], 6);
    // The tap takes 1 frame, the wait 60 and the drag 7 (6 moves and one more), so 68 frames have
    // passed: one second and 8/60.
    EXPECT_NEAR(two["time"].get<double>(), 1.0 + 8.0 / 60.0, 1e-6);
}

TEST_F(PadSession, ScreenshotCommandWritesAPicture) {
    // Centred on (100, 100) and 40 units wide and high, the box covers 80 to 120 both ways. A
    // sample at height 130 therefore lies 10 units clear of its top edge.
    pad->add(desktoptest::solidSprite("box", 40, 40, 0xff0000ff, {100, 100}));
    const std::string shot = dir.file("shot.png");
    ASSERT_EQ(runScript("screenshot " + shot), frontend::kExitOk) << err.str();
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, which the
    // pixel reader below depends on.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(png->w, 1024);
    ASSERT_EQ(png->h, 768);
    auto at = [png](int x, int y) {
        // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
        const auto* p = static_cast<const std::uint8_t*>(png->pixels) + y * png->pitch + x * 4;
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    };
    EXPECT_EQ(at(100, 768 - 100), 0xff0000u); // the box's centre, y flipped into picture rows
    EXPECT_EQ(at(100, 768 - 130), 0x000000u); // above the box
    SDL_FreeSurface(png);
}

TEST_F(PadSession, UnwritableFilesStopTheRunAtTheirLine) {
    for (const char* command : {"dump", "screenshot"}) {
        SCOPED_TRACE(command);
        // Emptied for each command, or the first one's message would satisfy the check for the
        // second.
        err.str("");
        const int before = static_cast<int>(pad->began.size());
        EXPECT_EQ(runScript(std::string("wait 0\n") + command + " " + dir.file("none/x") + "\ntap 1 1"),
                  frontend::kExitUsage);
        EXPECT_NE(err.str().find("test:2: "), std::string::npos) << err.str();
        EXPECT_EQ(static_cast<int>(pad->began.size()), before) << "the line after the failure ran";
    }
}

TEST(SessionLaunch, StartsTheGameWithTheDesktopViewAndHost) {
    desktoptest::TempDir dir;
    engine::setLogQuiet(true);
    std::ostringstream out, err;
    frontend::SessionOptions o;
    o.assetDir = ICECREAM_TEST_ASSET_DIR;
    o.settingsFile = dir.file("settings.json");
    {
        // The inner scope destroys the session before the settings file is read and the host is
        // checked below.
        frontend::Session session(o, out, err);
        // The launch used the front end's view rather than making its own.
        EXPECT_EQ(session.runner().viewTitle(), "Ice Cream Maker");
        EXPECT_NE(bridge::host(), nullptr);
        session.wait(1.5);
        auto* layer = session.runner().runningScene()->layer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->className(), "HelloWorld");
        // The home screen asks the host for its more-games button: one console line per call.
        EXPECT_NE(out.str().find("host: "), std::string::npos) << out.str();
        std::istringstream lines(out.str());
        std::size_t hostLines = 0;
        for (std::string line; std::getline(lines, line);)
            hostLines += line.rfind("host: ", 0) == 0;
        // Compared before the tap below, while both the output and the call list cover the same
        // stretch of the run.
        EXPECT_EQ(hostLines, bridge::hostCalls().size());

        // The privacy link is not opened by a headless run; the address is named instead.
        engine::Node* privacy = session.runner().runningScene()->find("privacyLabel");
        ASSERT_NE(privacy, nullptr);
        const engine::Rect box = privacy->box();
        // A node's box is in its parent's coordinates, so the parent converts the centre to the
        // world point that tap expects.
        session.tap(privacy->parent()->toWorld({box.centerX(), box.centerY()}));
        EXPECT_NE(out.str().find(std::string("platform: would open ") + ICECREAM_TEST_PRIVACY_URL),
                  std::string::npos)
            << out.str();
    }
    // Leaving flushed the settings (the launch wrote its keys) and uninstalled the host.
    std::ifstream file(dir.file("settings.json"));
    // A missing or broken file makes parse throw, which fails the test here.
    auto saved = nlohmann::json::parse(file);
    EXPECT_TRUE(saved.contains("Ad_Gravity_Bottom"));
    EXPECT_EQ(bridge::host(), nullptr);
}

} // namespace
