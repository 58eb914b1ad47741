// The real window under a virtual X server: X11 mouse and key events (xdotool) become touches and the Back
// key at the right design points, F12 and saved screenshots show the scene where the node tree says, and the
// real game's settings button opens its panel from a real click. Skipped when Xvfb or xdotool is missing.
#include "Window.h"
#include "DesktopSupport.h"
#include "Session.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A private X server on a display number it picks itself (-displayfd), stopped with the object.
class VirtualDisplay {
public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::freopen("/dev/null", "w", stderr);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        // Xvfb writes the display number and a newline once it accepts clients.
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            stop();
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    ~VirtualDisplay() { stop(); }

private:
    pid_t pid_ = -1;
};

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveTool("Xvfb") || !haveTool("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (apt-get install xvfb xauth xdotool)";
        ASSERT_TRUE(display.start()) << "could not start Xvfb";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_PICTURES_DIR", dir.path().c_str(), 1);
        engine::setLogQuiet(true);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        sdlUp = true;
        std::string problem;
        frontend::WindowOptions wo;
        wo.width = 800;
        wo.height = 600;
        window = frontend::Window::open(wo, &problem);
        ASSERT_TRUE(window) << problem;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window->sdlWindow(), &info)) << SDL_GetError();
        windowId = static_cast<unsigned long>(info.info.x11.window);
    }
    void TearDown() override {
        session.reset();
        window.reset();
        if (sdlUp) SDL_Quit();
    }
    void startSession(bool launch) {
        frontend::SessionOptions o;
        o.assetDir = ICECREAM_TEST_ASSET_DIR;
        o.settingsFile = dir.file("settings.json");
        o.launch = launch;
        o.view = window->size();
        session = std::make_unique<frontend::Session>(o, out, err);
        window->attach(*session, out);
    }
    // Runs xdotool with `args`, the window id standing in for "%w".
    void xdotool(const std::string& args) {
        std::string cmd = "xdotool " + args;
        for (auto p = cmd.find("%w"); p != std::string::npos; p = cmd.find("%w"))
            cmd.replace(p, 2, std::to_string(windowId));
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    // Runs the window's frames until `done` holds or three seconds of real time pass.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < until) {
            window->handleEvents();
            session->step();
            window->present();
            if (done()) return true;
            SDL_Delay(2);
        }
        return false;
    }
    void pumpFrames(int n) {
        for (int i = 0; i < n; ++i) {
            window->handleEvents();
            session->step();
            window->present();
        }
    }
    // RGB at window pixel (x, y) of a saved PNG.
    static std::uint32_t pngPixel(const std::string& path, int x, int y) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return 0xdeadbeef;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        const std::uint32_t rgb = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        SDL_FreeSurface(s);
        return rgb;
    }

    VirtualDisplay display;
    desktoptest::TempDir dir;
    std::ostringstream out, err;
    bool sdlUp = false;
    std::unique_ptr<frontend::Window> window;
    std::unique_ptr<frontend::Session> session;
    unsigned long windowId = 0;
};

TEST_F(RealWindow, MouseDragBecomesOneTouchInDesignSpace) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad();
    pumpFrames(5);
    xdotool(
        "mousemove --window %w 200 150 mousedown 1 mousemove --window %w 250 150 mousemove --window %w 300 "
        "150 mouseup 1");
    ASSERT_TRUE(pumpUntil([&] { return !pad->ended.empty(); })) << "no touch end arrived";
    ASSERT_EQ(pad->began.size(), 1u);
    // 800x600 window onto 1024x768: x * 1.28, y flipped and * 1.28.
    EXPECT_NEAR(pad->began[0].x, 256, 1.5);
    EXPECT_NEAR(pad->began[0].y, 576, 1.5);
    EXPECT_NEAR(pad->ended[0].x, 384, 1.5);
    EXPECT_NEAR(pad->ended[0].y, 576, 1.5);
    EXPECT_FALSE(pad->moved.empty());
    // Moving without the button held is no touch.
    xdotool("mousemove --window %w 400 400 mousemove --window %w 420 420");
    pumpFrames(10);
    EXPECT_EQ(pad->began.size(), 1u);
}

TEST_F(RealWindow, EscapeAndBackspaceAreTheBackKey) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad();
    pumpFrames(3);
    xdotool("mousemove --window %w 100 100 key Escape key BackSpace key a");
    EXPECT_TRUE(pumpUntil([&] { return pad->backs >= 2; })) << "backs: " << pad->backs;
    pumpFrames(5);
    EXPECT_EQ(pad->backs, 2);
}

TEST_F(RealWindow, ScreenshotsShowTheSceneWhereTheClickPutIt) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad();
    engine::Sprite* box = pad->addChild(desktoptest::solidSprite("box", 80, 80, 0xff0000ff, {100, 100}));
    pumpFrames(3);
    xdotool("mousemove --window %w 600 200 click 1");
    ASSERT_TRUE(pumpUntil([&] { return !pad->ended.empty(); }));
    box->setPosition(pad->ended[0]);
    pumpFrames(2);

    const std::string shot = dir.file("saved.png");
    std::string problem;
    ASSERT_TRUE(window->saveScreenshot(shot, &problem)) << problem;
    EXPECT_EQ(pngPixel(shot, 600, 200), 0xff0000u) << "the box is not under the click";
    EXPECT_EQ(pngPixel(shot, 600 + 45, 200), 0x000000u) << "the box is wider than 80 design units";
    EXPECT_EQ(pngPixel(shot, 62, 600 - 62), 0x000000u) << "the box is still at its first place";

    // F12 saves the current frame in the pictures folder and says where.
    xdotool("key F12");
    ASSERT_TRUE(pumpUntil([&] { return out.str().find("screenshot saved to ") != std::string::npos; }))
        << out.str();
    const std::string line = out.str().substr(out.str().find("screenshot saved to ") + 20);
    const std::string path = line.substr(0, line.find('\n'));
    EXPECT_EQ(std::filesystem::path(path).parent_path(), dir.path());
    EXPECT_EQ(pngPixel(path, 600, 200), 0xff0000u);
}

TEST_F(RealWindow, ResizingKeepsTheExactFit) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad();
    SDL_SetWindowSize(window->sdlWindow(), 512, 600);
    ASSERT_TRUE(pumpUntil([&] { return session->director().getFrameSize() == engine::Size(512, 600); }));
    xdotool("mousemove --window %w 256 300 click 1");
    ASSERT_TRUE(pumpUntil([&] { return !pad->ended.empty(); }));
    EXPECT_NEAR(pad->began[0].x, 512, 2);
    EXPECT_NEAR(pad->began[0].y, 384, 2);
}

// Records the lifecycle calls the window makes.
class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls += "B"; }
    void applicationWillEnterForeground() override { calls += "F"; }
    std::string calls;
};

SDL_Event windowEvent(SDL_Window* w, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = what;
    return e;
}

TEST_F(RealWindow, FocusAndMinimisingCallTheLifecycleHandlersOncePerTrip) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad();
    RecordingApp app;
    SDL_Window* w = window->sdlWindow();
    // A touch held when the focus goes is cancelled, not left hanging.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10, press.button.y = 10;
    window->handleEvent(press);
    EXPECT_TRUE(session->director().getEventDispatcher()->isTouchDown());
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                       SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST})
        window->handleEvent(windowEvent(w, what));
    EXPECT_EQ(app.calls, "BFB");
    EXPECT_TRUE(window->isBackgrounded());
    EXPECT_FALSE(session->director().getEventDispatcher()->isTouchDown());
    EXPECT_EQ(pad->began.size(), 1u);
}

TEST_F(RealWindow, FingersAreOneTouchAndTouchMouseEchoesAreIgnored) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad();
    auto finger = [](Uint32 type, long long id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        return e;
    };
    window->handleEvent(finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f));
    window->handleEvent(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)); // a second finger is ignored
    SDL_Event echo{};
    echo.type = SDL_MOUSEBUTTONDOWN;
    echo.button.which = SDL_TOUCH_MOUSEID;
    echo.button.button = SDL_BUTTON_LEFT;
    window->handleEvent(echo);
    window->handleEvent(finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
    window->handleEvent(finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f));
    window->handleEvent(finger(SDL_FINGERUP, 2, 0.8f, 0.8f));
    window->handleEvent(finger(SDL_FINGERUP, 1, 0.75f, 0.25f));
    ASSERT_EQ(pad->began.size(), 1u);
    ASSERT_EQ(pad->moved.size(), 1u);
    ASSERT_EQ(pad->ended.size(), 1u);
    EXPECT_NEAR(pad->began[0].x, 256, 0.5);
    EXPECT_NEAR(pad->began[0].y, 384, 0.5);
    EXPECT_NEAR(pad->ended[0].x, 768, 0.5);
    EXPECT_NEAR(pad->ended[0].y, 576, 0.5);
}

TEST_F(RealWindow, ClosingFlushesTheSettingsAndEndsTheLoop) {
    startSession(false);
    session->engine().settings().setIntegerForKey("closeProbe", 7);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->handleEvents());
    EXPECT_TRUE(std::filesystem::exists(dir.file("settings.json")));
    EXPECT_EQ(window->run(nullptr), frontend::kExitOk); // already closed: returns at once
}

TEST_F(RealWindow, RealClickOpensTheHomeScreensSettingsPanel) {
    startSession(true);
    auto layerClass = [&] {
        auto* scene = session->director().getRunningScene();
        auto* layer = scene ? scene->getLayer() : nullptr;
        return layer ? layer->className() : std::string();
    };
    ASSERT_TRUE(pumpUntil([&] { return layerClass() == "HelloWorld"; })) << layerClass();
    pumpFrames(5);
    engine::Node* gear = session->director().getRunningScene()->findNode("settingsButton");
    ASSERT_NE(gear, nullptr);
    const engine::Rect box = gear->getBoundingBox();
    const engine::Vec2 world = gear->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    const engine::Vec2 view = session->director().convertToUI(world);
    xdotool("mousemove --window %w " + std::to_string(int(view.x)) + " " + std::to_string(int(view.y)) +
            " click 1");
    auto panelOpen = [&] {
        engine::Inspector state;
        session->director().getRunningScene()->getLayer()->inspect(state);
        return state.number("panelOpen").value_or(0) == 1;
    };
    EXPECT_TRUE(pumpUntil(panelOpen)) << "the gear did not open the panel";
}

} // namespace
