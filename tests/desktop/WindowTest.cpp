// The real window under a virtual X server: X11 mouse and key events (xdotool) become touches and the Back
// key at the right design points, F12 and saved screenshots show the scene where the node tree says, and the
// real game's settings button opens its panel from a real click. Skipped when Xvfb or xdotool is missing.
#include "Window.h"
#include "CommandLine.h"
#include "DesktopSupport.h"
#include "Png.h"
#include "ServerWindow.h"
#include "Services.h"
#include "Session.h"
#include "UserDirs.h"
#include "app/Globals.h"
#include "app/Texts.h"
#include "autoplay/Autoplay.h"
#include "bridge/Host.h"
#include "bridge/HostCallbacks.h"
#include "decoration/IceCreamMakerClass2.h"
#include "engine/Density.h"
#include "making/IceCreamMakerClass1.h"
#include "making/steps/FlavourPowderStation.h"
#include "render/NodePicture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The virtual screen: a laptop's high-density panel, so that windows twice the design size fit on it.
constexpr const char* kScreen = "2560x1600x24";

// A private X server on a display number it picks itself (-displayfd), stopped with the object.
class VirtualDisplay {
public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // The server's own chatter is not the test's; without /dev/null the child ends as if no server
            // ran.
            if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", kScreen, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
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

// The GL libraries and drivers mapped into this process, one per line; empty when none is.
std::string glLibrariesLoaded() {
    static const char* const kGl[] = {"libGL", "libEGL", "libOpenGL", "libglapi", "libgallium", "_dri.so"};
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> found;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string file = line.substr(slash);
        for (const char* name : kGl)
            if (file.find(name) != std::string::npos) found.insert(file);
    }
    std::string out;
    for (const auto& f : found)
        out += f + "\n";
    return out;
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        glBeforeWindow = glLibrariesLoaded();
        if (!haveTool("Xvfb") || !haveTool("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (apt-get install xvfb xauth xdotool)";
        ASSERT_TRUE(display.start()) << "could not start Xvfb";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_PICTURES_DIR", dir.path().c_str(), 1);
        // No user-dirs.dirs of the machine's user may move the pictures folder elsewhere.
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        engine::setLogQuiet(true);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        sdlUp = true;
        reopen(windowOptions());
    }
    static frontend::WindowOptions windowOptions() {
        frontend::WindowOptions wo;
        wo.width = 800;
        wo.height = 600;
        return wo;
    }
    // Closes the window (and the session) and opens a new one with `wo`.
    void reopen(const frontend::WindowOptions& wo) {
        session.reset();
        window.reset();
        std::string problem;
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
    std::string layerClass() {
        auto* scene = session->runner().runningScene();
        auto* layer = scene ? scene->layer() : nullptr;
        return layer ? layer->className() : std::string();
    }
    // Steps the launched game (through the window, so a recording sees the frames) to the home screen and a
    // little over a second into it, when its Back key is live.
    void reachHome() {
        for (int i = 0; i < kFramesToHome && layerClass() != "HelloWorld"; ++i)
            window->advanceFrame();
        ASSERT_EQ(layerClass(), "HelloWorld");
        frames(kBackKeyLiveFrames);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            window->advanceFrame();
    }
    // Steps frames until `done` holds (at most three seconds of real time: X events arrive on their own).
    bool framesUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < until) {
            window->advanceFrame();
            if (done()) return true;
            SDL_Delay(2);
        }
        return false;
    }
    // The window point over the middle of the running scene's node `name`.
    engine::Point viewOf(const std::string& name) {
        engine::Node* node = session->runner().runningScene()->find(name);
        if (!node) return {-1.0f, -1.0f};
        const engine::Rect box = node->box();
        const engine::Point world = node->parent()->toWorld({box.centerX(), box.centerY()});
        return session->runner().designToView(world);
    }
    void clickAt(engine::Point view) {
        xdotool("mousemove --window %w " + std::to_string(int(view.x)) + " " + std::to_string(int(view.y)) +
                " click 1");
    }
    static constexpr int kFramesToHome = 900;
    static constexpr int kBackKeyLiveFrames = 70;

    // RGB at window pixel (x, y) of a saved PNG.
    static std::uint32_t pngPixel(const std::string& path, int x, int y) {
        SDL_Surface* s = testpng::loadRgba(path);
        if (!s) return 0xdeadbeef;
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        const std::uint32_t rgb = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        SDL_FreeSurface(s);
        return rgb;
    }

    // A session whose web addresses go through the window's grown-up check to `opened` (no browser).
    void startGuardedSession() {
        frontend::SessionOptions o;
        o.assetDir = ICECREAM_TEST_ASSET_DIR;
        o.settingsFile = dir.file("settings.json");
        o.view = window->size();
        o.platform = &platform;
        session = std::make_unique<frontend::Session>(o, out, err);
        window->attach(*session, out);
        window->guardLinks(platform);
    }

    VirtualDisplay display;
    desktoptest::TempDir dir;
    std::ostringstream out, err;
    std::vector<std::string> opened; // what the desktop platform handed to the "browser"
    frontend::DesktopPlatform platform{[this](const std::string& url) {
        opened.push_back(url);
        return true;
    }};
    bool sdlUp = false;
    std::string glBeforeWindow; // GL libraries an earlier test of this process left mapped
    std::unique_ptr<frontend::Window> window;
    std::unique_ptr<frontend::Session> session;
    unsigned long windowId = 0;
};

TEST_F(RealWindow, MouseDragBecomesOneTouchInDesignSpace) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad(session->engine());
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
    auto* pad = desktoptest::runTouchPad(session->engine());
    pumpFrames(3);
    xdotool("mousemove --window %w 100 100 key Escape key BackSpace key a");
    EXPECT_TRUE(pumpUntil([&] { return pad->backs >= 2; })) << "backs: " << pad->backs;
    pumpFrames(5);
    EXPECT_EQ(pad->backs, 2);
}

TEST_F(RealWindow, ScreenshotsShowTheSceneWhereTheClickPutIt) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad(session->engine());
    engine::Sprite* box = pad->add(desktoptest::solidSprite("box", 80, 80, 0xff0000ff, {100, 100}));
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
    // ... and on screen, for two seconds, with the file's name
    const frontend::Notice& notice = window->notice();
    EXPECT_TRUE(notice.isShown());
    EXPECT_EQ(notice.text(), "Saved " + std::filesystem::path(path).filename().string());
    ASSERT_FALSE(notice.root().children().empty());
    const engine::Rect panel = notice.root().children().front()->box();
    EXPECT_TRUE(panel.left() >= 0 && panel.right() <= 1024 && panel.bottom() >= 0 && panel.top() <= 768)
        << "the notice lies off the window";
    for (int i = 0; i < 125 && notice.isShown(); ++i)
        window->advanceFrame();
    EXPECT_FALSE(notice.isShown()) << "the notice stays after two seconds";
}

// F11 under a bare X server (no window manager answers the fullscreen request): the window still covers the
// whole screen and the game draws for what the server shows; F11 again gives back the same frame.
TEST_F(RealWindow, FullscreenWorksAndComesBackWithoutAWindowManager) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad(session->engine());
    pad->add(desktoptest::solidSprite("box", 80, 80, 0xff0000ff, {300, 200}));
    pumpFrames(3);
    const std::string before = dir.file("before.png"), after = dir.file("after.png");
    std::string problem;
    ASSERT_TRUE(window->saveScreenshot(before, &problem)) << problem;
    const engine::Size windowed = window->size();

    window->toggleFullscreen();
    for (int i = 0; i < 30; ++i)
        window->advanceFrame();
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    int shownW = 0, shownH = 0;
    ASSERT_TRUE(frontend::serverWindowSize(window->sdlWindow(), &shownW, &shownH));
    EXPECT_TRUE(window->isFullscreen());
    EXPECT_EQ(shownW, screen.w) << "the server shows the window " << shownW << "x" << shownH;
    EXPECT_EQ(shownH, screen.h);
    EXPECT_EQ(session->runner().viewSize(), engine::Size(float(shownW), float(shownH)))
        << "the game draws for another size than the server shows";

    window->toggleFullscreen();
    for (int i = 0; i < 30; ++i)
        window->advanceFrame();
    EXPECT_FALSE(window->isFullscreen());
    ASSERT_TRUE(frontend::serverWindowSize(window->sdlWindow(), &shownW, &shownH));
    EXPECT_EQ(engine::Size(float(shownW), float(shownH)), windowed);
    EXPECT_EQ(session->runner().viewSize(), windowed);
    ASSERT_TRUE(window->saveScreenshot(after, &problem)) << problem;
    for (auto [x, y] : {std::pair{300, 568}, std::pair{100, 100}, std::pair{700, 500}})
        EXPECT_EQ(pngPixel(after, x, y), pngPixel(before, x, y)) << "at (" << x << "," << y << ")";
}

TEST_F(RealWindow, ResizingKeepsTheDesignStretchedOverTheWindow) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad(session->engine());
    SDL_SetWindowSize(window->sdlWindow(), 512, 600);
    ASSERT_TRUE(pumpUntil([&] { return session->runner().viewSize() == engine::Size(512, 600); }));
    xdotool("mousemove --window %w 256 300 click 1");
    ASSERT_TRUE(pumpUntil([&] { return !pad->ended.empty(); }));
    EXPECT_NEAR(pad->began[0].x, 512, 2);
    EXPECT_NEAR(pad->began[0].y, 384, 2);
}

// Records the lifecycle calls the window makes.
class RecordingApp : public engine::Application {
public:
    void onSurfaceRequest(engine::SurfaceFormat&) override {}
    bool onLaunch(engine::Engine&) override { return true; }
    void onBackground(engine::Engine&) override { calls += "B"; }
    void onForeground(engine::Engine&) override { calls += "F"; }
    std::string calls;
};

SDL_Event windowEvent(SDL_Window* w, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = what;
    return e;
}

// The game goes to the background only while its window cannot be seen (minimised or hidden), once per
// trip; a window that merely lost the keyboard focus stays visible and keeps playing. A touch held when the
// focus goes is cancelled either way, not left hanging.
TEST_F(RealWindow, OnlyAHiddenOrMinimisedWindowSendsTheGameToTheBackground) {
    struct Case {
        const char* what;
        std::vector<Uint8> events;
        const char* calls; // the lifecycle calls made: B background, F foreground
        bool backgrounded;
    };
    const Case cases[] = {
        {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, "", false},
        {"focus lost and back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, "", false},
        {"minimised", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}, "B", true},
        {"minimised and restored",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST},
         "BF",
         false},
        {"hidden and shown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, "BF", false},
    };
    startSession(false);
    auto* pad = desktoptest::runTouchPad(session->engine());
    RecordingApp app;
    SDL_Window* w = window->sdlWindow();
    std::size_t touches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = 10, press.button.y = 10;
        window->handleEvent(press);
        ASSERT_TRUE(session->runner().input().isTouchDown());
        for (Uint8 what : c.events)
            window->handleEvent(windowEvent(w, what));
        EXPECT_EQ(app.calls, c.calls);
        EXPECT_EQ(window->isBackgrounded(), c.backgrounded);
        EXPECT_FALSE(session->runner().input().isTouchDown());
        EXPECT_EQ(pad->began.size(), ++touches);
        // back in front for the next case
        window->handleEvent(windowEvent(w, SDL_WINDOWEVENT_RESTORED));
        app.calls.clear();
    }
}

// Asks for a drawing surface without depth or stencil buffers.
class PlainSurfaceApp : public RecordingApp {
public:
    void onSurfaceRequest(engine::SurfaceFormat& f) override { f.depth = 0, f.stencil = 0; }
};

TEST_F(RealWindow, TheWindowIsMadeWithTheDrawingSurfaceTheGameAskedFor) {
    startSession(true);
    EXPECT_EQ(window->surfaceFormat(), engine::SurfaceFormat{})
        << "the game asks for what a window starts with";

    // A game that asks for other buffers gets a window made anew with them, which still draws.
    startSession(false);
    PlainSurfaceApp app;
    ASSERT_TRUE(session->engine().launch());
    window->attach(*session, out);
    const engine::SurfaceFormat f = window->surfaceFormat();
    EXPECT_EQ(f.depth, 0);
    EXPECT_EQ(f.stencil, 0);
    EXPECT_EQ(f.red, 8);
    int depth = -1;
    if (window->rendererName() == "opengl" && SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth) == 0) {
        EXPECT_EQ(depth, 0) << "the GL context was not made with the asked-for depth buffer";
    }
    auto* pad = desktoptest::runTouchPad(session->engine());
    window->advanceFrame();
    EXPECT_GT(window->framesDrawn(), 0u);
    EXPECT_NE(pad, nullptr);
}

// Lit pixels (any channel over half) in the top left corner of the screenshot at `path`, `w` x `h` pixels.
int litInTopLeft(const std::string& path, int w, int h) {
    SDL_Surface* shot = testpng::loadRgba(path);
    if (!shot) return -1;
    int lit = 0;
    for (int y = 0; y < h && y < shot->h; ++y)
        for (int x = 0; x < w && x < shot->w; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
            if (p[0] > 128 || p[1] > 128 || p[2] > 128) ++lit;
        }
    SDL_FreeSurface(shot);
    return lit;
}

TEST_F(RealWindow, TheStatisticsLineShowsWhileTheRunnerAsksForIt) {
    // Before a game switches it off, the engine asks for the statistics; the pad's scene draws only black.
    startSession(false);
    desktoptest::runTouchPad(session->engine());
    ASSERT_TRUE(session->runner().statsOverlay());
    const std::string on = dir.file("stats-on.png"), off = dir.file("stats-off.png");
    std::string problem;
    window->advanceFrame();
    ASSERT_TRUE(window->saveScreenshot(on, &problem)) << problem;
    EXPECT_GT(litInTopLeft(on, 300, 40), 20) << "no statistics line at the top left";

    session->runner().setStatsOverlay(false);
    const unsigned long long drawn = window->framesDrawn();
    window->advanceFrame();
    EXPECT_EQ(window->framesDrawn(), drawn + 1) << "the frame that takes the line away was not drawn";
    ASSERT_TRUE(window->saveScreenshot(off, &problem)) << problem;
    EXPECT_EQ(litInTopLeft(off, 300, 40), 0) << "the statistics line stayed after it was switched off";
}

TEST_F(RealWindow, FingersAreOneTouchAndTouchMouseEchoesAreIgnored) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad(session->engine());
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
    session->engine().settings().set("closeProbe", 7);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->handleEvents());
    EXPECT_TRUE(std::filesystem::exists(dir.file("settings.json")));
    EXPECT_EQ(window->run(nullptr), frontend::kExitOk); // already closed: returns at once
}

// RGB of window pixel (x, y) as the X server holds it (what is on screen); 0xdeadbeef when unreadable.
std::uint32_t serverPixel(SDL_Window* w, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info)) return 0xdeadbeef;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xdeadbeef;
    const auto rgb = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xffffff);
    XDestroyImage(image);
    return rgb;
}

// The window shows the launched splash screen before the game's first step, and only then are the launch's
// settings written and the sound device opened; the game's state is that of any launch.
TEST_F(RealWindow, TheFirstFrameIsOnScreenBeforeTheFirstStepAndTheDiskAndSoundWaitForIt) {
    // As a whole game leaves the settings: the launch puts the home screen's scale back to 1.
    const std::string file = dir.file("settings.json");
    std::ofstream(file) << R"({"AdScaleRatio": 1.0, "Ad_Gravity_Bottom": true, "Scale_Ratio": 0.85})";
    const auto stored = [&] { return nlohmann::json::parse(std::ifstream(file)).value("Scale_Ratio", -1.0); };
    frontend::SessionOptions o;
    o.assetDir = ICECREAM_TEST_ASSET_DIR;
    o.settingsFile = file;
    o.view = window->size();
    o.audio = true;
    o.firstFrameFirst = true;
    session = std::make_unique<frontend::Session>(o, out, err);
    window->attach(*session, out);
    EXPECT_EQ(session->engine().settings().get<double>("Scale_Ratio"), 1.0) << "the launch set no scale";
    EXPECT_DOUBLE_EQ(stored(), 0.85) << "the launch wrote the disk before the first frame";
    EXPECT_EQ(session->engine().sound().backendName(), "null") << "the sound device opened first";

    window->showFirstFrame();
    EXPECT_EQ(window->framesDrawn(), 1u);
    EXPECT_EQ(session->runner().frameCount(), 0u) << "a step ran before the first frame";
    SDL_Surface* splash = testpng::loadRgba(std::string(ICECREAM_TEST_ASSET_DIR) + "/Splash.png");
    ASSERT_NE(splash, nullptr);
    const auto* px = static_cast<const std::uint8_t*>(splash->pixels) + 384 * splash->pitch + 512 * 4;
    const std::uint32_t middle = (std::uint32_t(px[0]) << 16) | (std::uint32_t(px[1]) << 8) | px[2];
    SDL_FreeSurface(splash);
    const engine::Size size = window->size();
    const std::uint32_t shown = serverPixel(window->sdlWindow(), int(size.width) / 2, int(size.height) / 2);
    // Stretched to the window, the middle may be sampled a pixel away: each channel within a few levels.
    constexpr int kLevels = 8;
    for (const int shift : {16, 8, 0})
        EXPECT_NEAR(int((shown >> shift) & 0xff), int((middle >> shift) & 0xff), kLevels)
            << std::hex << "the window's middle shows 0x" << shown << ", the splash 0x" << middle;

    session->firstFrameShown();
    EXPECT_DOUBLE_EQ(stored(), 1.0) << "the launch's write was lost";
    EXPECT_EQ(session->engine().sound().backendName(), "sdl:dummy");
}

TEST_F(RealWindow, RealClickOpensTheHomeScreensSettingsPanel) {
    startSession(true);
    auto layerClass = [&] {
        auto* scene = session->runner().runningScene();
        auto* layer = scene ? scene->layer() : nullptr;
        return layer ? layer->className() : std::string();
    };
    ASSERT_TRUE(pumpUntil([&] { return layerClass() == "HelloWorld"; })) << layerClass();
    pumpFrames(5);
    engine::Node* gear = session->runner().runningScene()->find("settingsButton");
    ASSERT_NE(gear, nullptr);
    const engine::Rect box = gear->box();
    const engine::Point world = gear->parent()->toWorld({box.centerX(), box.centerY()});
    const engine::Point view = session->runner().designToView(world);
    xdotool("mousemove --window %w " + std::to_string(int(view.x)) + " " + std::to_string(int(view.y)) +
            " click 1");
    auto panelOpen = [&] {
        engine::Inspector state;
        session->runner().runningScene()->layer()->inspect(state);
        return state.number("panelOpen").value_or(0) == 1;
    };
    EXPECT_TRUE(pumpUntil(panelOpen)) << "the gear did not open the panel";
}

// --- the icon, the quit question, the pointer, recording ---

// The window's icon as the window manager reads it (_NET_WM_ICON): width, height, then ARGB pixels.
std::vector<unsigned long> windowIcon(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info)) return {};
    Display* d = info.info.x11.display;
    const Atom name = XInternAtom(d, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, info.info.x11.window, name, 0, LONG_MAX / 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success ||
        !data)
        return {};
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    std::vector<unsigned long> icon(longs, longs + count);
    XFree(data);
    return icon;
}

TEST_F(RealWindow, TheWindowShowsTheGeneratedIcon) {
    frontend::WindowOptions wo = windowOptions();
    wo.iconFile = ICECREAM_TEST_ICON_FILE;
    reopen(wo);
    startSession(true);
    // The first frame waits for no icon: the window gets it once that frame is on screen.
    EXPECT_TRUE(windowIcon(window->sdlWindow()).empty()) << "the icon came before the first frame";
    window->showFirstFrame();
    SDL_Surface* loaded = IMG_Load(ICECREAM_TEST_ICON_FILE);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const std::vector<unsigned long> icon = windowIcon(window->sdlWindow());
    ASSERT_EQ(icon.size(), 2u + static_cast<std::size_t>(png->w) * png->h);
    EXPECT_EQ(icon[0], static_cast<unsigned long>(png->w));
    EXPECT_EQ(icon[1], static_cast<unsigned long>(png->h));
    int wrong = 0;
    for (int y = 0; y < png->h; ++y)
        for (int x = 0; x < png->w; ++x) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(png->pixels) + y * png->pitch);
            if ((icon[2 + y * png->w + x] & 0xffffffffu) != row[x]) ++wrong;
        }
    SDL_FreeSurface(png);
    EXPECT_EQ(wrong, 0) << "pixels of the icon differ from the picture";

    // A missing picture leaves the window without an icon, but open.
    wo.iconFile = dir.file("missing.png");
    reopen(wo);
    startSession(true);
    window->showFirstFrame();
    EXPECT_TRUE(windowIcon(window->sdlWindow()).empty());
}

// The words of a panel drawn over the scene, in the order drawn.
std::vector<std::string> panelWords(const engine::Node& root) {
    std::vector<std::string> words;
    for (const engine::Node* n : root.children())
        if (const auto* label = dynamic_cast<const engine::Label*>(n)) words.push_back(label->text());
    return words;
}

TEST_F(RealWindow, ThePanelsSpeakTheGamesLanguageWhetherMadeBeforeOrAfterTheFirstFrame) {
    // The panels' words need the fonts, which the first frame does not wait for: the panels are made after
    // it, or at once when something asks for them sooner. Either way they speak the session's language.
    struct Case {
        const char* when;
        bool firstFrameFirst;
    };
    const Case cases[] = {{"asked for before the first frame", false}, {"made after the first frame", true}};
    for (const Case& c : cases) {
        reopen(windowOptions());
        frontend::SessionOptions o;
        o.assetDir = ICECREAM_TEST_ASSET_DIR;
        o.settingsFile = dir.file("settings.json");
        o.language = "de";
        o.view = window->size();
        session = std::make_unique<frontend::Session>(o, out, err);
        window->attach(*session, out);
        if (c.firstFrameFirst) window->showFirstFrame();
        EXPECT_EQ(panelWords(window->quitDialog().root()),
                  (std::vector<std::string>{"Beenden?", "Ja", "Nein"}))
            << c.when;
        EXPECT_EQ(panelWords(window->grownUpCheck().root()).front(),
                  game::say(session->engine(), game::Text::GrownUpTitle))
            << c.when;
        if (!c.firstFrameFirst) window->showFirstFrame();
        EXPECT_EQ(window->framesDrawn(), 1u) << c.when;
    }
}

TEST(WindowIcon, FoundInstalledThenInTheBuildTree) {
    desktoptest::TempDir tree;
    const std::filesystem::path bin = tree.path() / "bin";
    std::filesystem::create_directories(bin);
    EXPECT_EQ(frontend::defaultIconFile(bin.string()), "");
    auto touch = [&](const std::filesystem::path& rel) {
        std::filesystem::create_directories((tree.path() / rel).parent_path());
        std::ofstream(tree.path() / rel) << "png";
        return (tree.path() / rel).string();
    };
    const std::string built = touch("packaging/icon/icecream-256.png");
    EXPECT_EQ(frontend::defaultIconFile(bin.string()), built);
    const std::string installed = touch("share/icons/hicolor/256x256/apps/icecream.png");
    EXPECT_EQ(frontend::defaultIconFile(bin.string()), installed);
}

// user-dirs.dirs as xdg-user-dirs-update writes it, and as people edit it.
TEST(PicturesFolder, ReadsXdgPicturesDirFromUserDirs) {
    struct Case {
        const char* name;
        std::string file; // the text of user-dirs.dirs
        std::string expected;
    } cases[] = {
        {"no file", "", "/home/u/Pictures"},
        {"the usual form", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/u/Bilder"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        {"a comment, spaces and CRLF",
         "# XDG_PICTURES_DIR=\"$HOME/no\"\r\n  XDG_PICTURES_DIR=\"$HOME/Fotos\"\r\n", "/home/u/Fotos"},
        {"escapes", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$1\"", "/home/u/My \"Pics\" $1"},
        {"the last line wins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"", "/home/u/B"},
        {"switched off: the home folder", "XDG_PICTURES_DIR=\"$HOME/\"", "/home/u/Pictures"},
        {"relative: not a documented form", "XDG_PICTURES_DIR=\"Bilder\"", "/home/u/Pictures"},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Bilder", "/home/u/Pictures"},
        {"another variable", "XDG_PICTURES_DIRS=\"$HOME/x\"", "/home/u/Pictures"},
        {"$HOME glued to a name", "XDG_PICTURES_DIR=\"$HOMEx\"", "/home/u/Pictures"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::picturesFolderIn(c.file, "/home/u"), c.expected) << c.name << ":\n" << c.file;
}

TEST(PicturesFolder, FollowsTheUsersFileElseHomePictures) {
    desktoptest::TempDir home;
    const std::string homePictures = (home.path() / "Pictures").string();
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(frontend::picturesFolder(), homePictures) << "no user-dirs.dirs";
    setenv("XDG_PICTURES_DIR", (home.path() / "FromEnv").c_str(), 1);
    EXPECT_EQ(frontend::picturesFolder(), (home.path() / "FromEnv").string()) << "the environment's folder";
    std::filesystem::create_directories(home.path() / "config");
    std::ofstream(home.path() / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(frontend::picturesFolder(), (home.path() / "Bilder").string()) << "the file wins";
    // The folder is made when the first screenshot goes there.
    const std::string shot = frontend::Window::screenshotPath();
    EXPECT_EQ(std::filesystem::path(shot).parent_path(), home.path() / "Bilder");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / "Bilder"));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_PICTURES_DIR");
}

// The quit question's panel colour at the design point between its title and its buttons.
constexpr std::uint32_t kQuitPanelRgb = 0xfff6e6;
constexpr engine::Point kQuitPanelPoint{512.0f, 390.0f};

TEST_F(RealWindow, BackOnTheHomeScreenAsksQuitAndNoOrAClickElsewhereStays) {
    startSession(true);
    reachHome();
    const engine::Point panelView = session->runner().designToView(kQuitPanelPoint);
    struct Case {
        const char* name;
        engine::Point design; // where the answering click goes
    } cases[] = {{"No", window->quitDialog().noCentre()}, {"a click elsewhere", {900.0f, 700.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xdotool("mousemove --window %w 5 5 key Escape");
        ASSERT_TRUE(framesUntil([&] { return window->quitDialog().isOpen(); })) << "no question";
        const std::string shown = dir.file(std::string("asked-") + c.name + ".png");
        std::string problem;
        ASSERT_TRUE(window->saveScreenshot(shown, &problem)) << problem;
        EXPECT_EQ(pngPixel(shown, int(panelView.x), int(panelView.y)), kQuitPanelRgb);

        const auto touchesBefore = session->runner().input().isTouchDown();
        clickAt(session->runner().designToView(c.design));
        ASSERT_TRUE(framesUntil([&] { return !window->quitDialog().isOpen(); })) << "still asking";
        frames(3);
        EXPECT_TRUE(window->handleEvents()) << "the window closed";
        EXPECT_EQ(session->runner().input().isTouchDown(), touchesBefore);
        EXPECT_EQ(layerClass(), "HelloWorld") << "the answering click reached the game";
        const std::string after = dir.file(std::string("stayed-") + c.name + ".png");
        ASSERT_TRUE(window->saveScreenshot(after, &problem)) << problem;
        EXPECT_NE(pngPixel(after, int(panelView.x), int(panelView.y)), kQuitPanelRgb);
    }
}

// The grown-up check's panel colour, at the design point between its text and its button.
constexpr engine::Point kCheckPanelPoint{300.0f, 380.0f};

// The privacy link through the real window: the game asks to open the page, the window asks a grown-up
// first. Clicks do not get past it, Back puts it away, a three-second hold opens the page once.
TEST_F(RealWindow, ThePrivacyLinkWaitsForAThreeSecondHold) {
    startGuardedSession();
    reachHome();
    const engine::Point link = viewOf("privacyLabel");
    const engine::Point panel = session->runner().designToView(kCheckPanelPoint);
    auto openCheck = [&] {
        clickAt(link);
        return framesUntil([&] { return window->grownUpCheck().isOpen(); });
    };
    ASSERT_TRUE(openCheck()) << "no grown-up check after a click on the link";
    EXPECT_TRUE(opened.empty()) << "the page opened at once";
    std::string problem;
    // Kept beside the other screenshots of the tests, to be looked at.
    const std::filesystem::path kept = ICECREAM_TEST_SCREENSHOT_DIR;
    std::filesystem::create_directories(kept);
    const std::string shown = (kept / "window-grown-up-check.png").string();
    ASSERT_TRUE(window->saveScreenshot(shown, &problem)) << problem;
    EXPECT_EQ(pngPixel(shown, int(panel.x), int(panel.y)), kQuitPanelRgb) << "the panel is not drawn";
    const engine::Point button = session->runner().designToView(window->grownUpCheck().buttonCentre());

    // A child's clicks on the button: nothing opens.
    for (int i = 0; i < 5; ++i)
        clickAt(button);
    frames(30);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(window->grownUpCheck().isOpen());
    EXPECT_EQ(layerClass(), "HelloWorld") << "a click went through to the game";

    // Back puts the question away and the address with it.
    xdotool("key Escape");
    ASSERT_TRUE(framesUntil([&] { return !window->grownUpCheck().isOpen(); }));
    frames(200);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(window->quitDialog().isOpen()) << "the Back that answered the check also asked Quit?";

    // A grown-up holds the button for three seconds of game time.
    ASSERT_TRUE(openCheck());
    xdotool("mousemove --window %w " + std::to_string(int(button.x)) + " " + std::to_string(int(button.y)) +
            " mousedown 1");
    ASSERT_TRUE(framesUntil([&] { return window->grownUpCheck().isHolding(); }))
        << "the press did not arrive";
    frames(60);
    const std::string half = (kept / "window-grown-up-hold.png").string();
    ASSERT_TRUE(window->saveScreenshot(half, &problem)) << problem;
    EXPECT_TRUE(opened.empty()) << "opened before three seconds";
    frames(static_cast<int>(bridge::GrownUpCheck::kHoldSeconds * 60.0) - 60);
    xdotool("mouseup 1");
    frames(5);
    ASSERT_EQ(opened, std::vector<std::string>{ICECREAM_TEST_PRIVACY_URL});
    EXPECT_FALSE(window->grownUpCheck().isOpen());
    const std::string after = dir.file("grown-up-passed.png");
    ASSERT_TRUE(window->saveScreenshot(after, &problem)) << problem;
    EXPECT_NE(pngPixel(after, int(panel.x), int(panel.y)), kQuitPanelRgb) << "the panel stayed";
    EXPECT_EQ(layerClass(), "HelloWorld");
}

TEST_F(RealWindow, EscapeAgainOrYesQuitsAndFlushesTheSettings) {
    struct Case {
        const char* name;
        bool yes; // click Yes, else press Escape again
    } cases[] = {{"Escape again", false}, {"Yes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen(windowOptions());
        std::filesystem::remove(dir.file("settings.json"));
        startSession(true);
        reachHome();
        session->engine().settings().set("quitProbe", 3);
        xdotool("mousemove --window %w 5 5 key Escape");
        ASSERT_TRUE(framesUntil([&] { return window->quitDialog().isOpen(); }));
        if (c.yes)
            clickAt(session->runner().designToView(window->quitDialog().yesCentre()));
        else
            xdotool("key Escape");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (window->handleEvents() && std::chrono::steady_clock::now() < until)
            SDL_Delay(2);
        EXPECT_FALSE(window->handleEvents()) << "the window is still open";
        std::ifstream saved(dir.file("settings.json"));
        std::stringstream text;
        text << saved.rdbuf();
        EXPECT_NE(text.str().find("quitProbe"), std::string::npos) << "settings not flushed";
    }
}

TEST_F(RealWindow, ThePointerIsAHandOverWhatATapReachesNow) {
    startSession(true);
    reachHome();
    auto pointAt = [&](engine::Point view) {
        xdotool("mousemove --window %w " + std::to_string(int(view.x)) + " " + std::to_string(int(view.y)));
    };
    pointAt(viewOf("settingsButton"));
    EXPECT_TRUE(framesUntil([&] { return window->pointerIsHand(); })) << "no hand over the gear";
    // The top right corner shows only the backdrop, which is not a thing to touch.
    pointAt(session->runner().designToView({1010.0f, 755.0f}));
    EXPECT_TRUE(framesUntil([&] { return !window->pointerIsHand(); })) << "a hand over the backdrop";
    // Under the question only its buttons take a click.
    pointAt(viewOf("settingsButton"));
    ASSERT_TRUE(framesUntil([&] { return window->pointerIsHand(); }));
    xdotool("key Escape");
    ASSERT_TRUE(framesUntil([&] { return window->quitDialog().isOpen(); }));
    EXPECT_TRUE(framesUntil([&] { return !window->pointerIsHand(); })) << "a hand over the gear behind";
    pointAt(session->runner().designToView(window->quitDialog().yesCentre()));
    EXPECT_TRUE(framesUntil([&] { return window->pointerIsHand(); })) << "no hand over Yes";
}

// The window shows the first home screen at 0.85 of its height; the bands above and below it carry the
// background picture's top and bottom rows instead of black.
TEST_F(RealWindow, TheFirstHomeScreensBandsShowTheBackdropsEdges) {
    startSession(true);
    reachHome();
    const std::string shown = dir.file("home-bands.png");
    std::string problem;
    ASSERT_TRUE(window->saveScreenshot(shown, &problem)) << problem;
    const std::string backdrop = std::string(ICECREAM_TEST_ASSET_DIR) + "/main_bg_ipad.png";
    const engine::Size view = window->size();
    constexpr int kLevels = 24;
    // The middles of awning stripes, in the picture's pixels (the picture is the design size).
    for (const int pictureX : {32, 96, 544, 992}) {
        const int x = static_cast<int>(static_cast<float>(pictureX) * view.width / 1024.0f);
        for (const bool top : {true, false}) {
            SCOPED_TRACE((top ? "top band at x " : "bottom band at x ") + std::to_string(x));
            const std::uint32_t got = pngPixel(shown, x, top ? 5 : static_cast<int>(view.height) - 5);
            const std::uint32_t want = pngPixel(backdrop, pictureX, top ? 0 : 767);
            EXPECT_LE(testpng::channelGap(got, want), kLevels)
                << std::hex << "window " << got << ", picture " << want;
            EXPECT_GT(testpng::channelGap(got, 0), kLevels) << "black";
        }
    }
}

// One place the mouse is moved to, and what the pointer must show there.
struct PointerCase {
    const char* name;
    const char* node;    // the middle of this node of the running scene, or
    engine::Point world; // this design point when `node` is null
    bool hand;
};

class PointedWindow : public RealWindow {
protected:
    void pointAt(engine::Point view) {
        xdotool("mousemove --window %w " + std::to_string(int(view.x)) + " " + std::to_string(int(view.y)));
    }
    void expectPointer(const PointerCase& c) {
        SCOPED_TRACE(c.name);
        pointAt(c.node ? viewOf(c.node) : session->runner().designToView(c.world));
        // The motion arrives by itself; then some frames for the pointer to follow the steps.
        EXPECT_TRUE(framesUntil([&] { return window->pointerIsHand() == c.hand; }))
            << "expected " << (c.hand ? "the hand" : "the arrow") << ", shows "
            << (window->pointerIsHand() ? "the hand" : "the arrow");
        frames(3);
        EXPECT_EQ(window->pointerIsHand(), c.hand) << "the pointer changed back";
    }
    IceCreamMakerClass1* kitchen() {
        auto* scene = session->runner().runningScene();
        return scene ? dynamic_cast<IceCreamMakerClass1*>(scene->layer()) : nullptr;
    }
    // Plays the chocolate game in the window up to step 1, its pack at rest and the touch gate open.
    void reachStepOne() {
        autoplay::Autoplayer player(autoplay::wholeGame(5), *session);
        auto ready = [&] {
            IceCreamMakerClass1* k = kitchen();
            if (!k || k->kitchen().stage != making::stage::kFlavourPowder || !k->kitchen().isTouchGateOpen())
                return false;
            const engine::Node* pack = session->runner().runningScene()->find("flavourPack");
            return pack && pack->runningActions() == 0;
        };
        for (int i = 0; i < 60 * 20 && !ready(); ++i)
            window->advanceFrame(&player);
        ASSERT_TRUE(ready()) << "step 1 not reached: " << player.failure();
    }
};

TEST_F(PointedWindow, TheHandShowsOnlyOverWhatATouchWouldActOnNow) {
    startSession(true);
    reachHome();
    const PointerCase home[] = {
        {"home: the play button", "playButton", {}, true},
        {"home: the privacy link", "privacyLabel", {}, true},
        {"home: the gear", "settingsButton", {}, true},
        {"home: the title, a picture only", "titleImage", {}, false},
        {"home: the wall", nullptr, {700.0f, 600.0f}, false},
    };
    for (const PointerCase& c : home)
        expectPointer(c);
    reachStepOne();
    const PointerCase stepOne[] = {
        {"step 1: the pack to drag", "flavourPack", {}, true},
        {"step 1: the menu button", "menuButton", {}, true},
        {"step 1: the empty wall", nullptr, {370.0f, 520.0f}, false},
        {"step 1: the refrigerator", "refrigerator", {}, false},
        {"step 1: the salt waiting on the shelf", "saltShaker", {}, false},
        {"step 1: the bowl, the pack's target", "emptyBowls", {}, false},
    };
    for (const PointerCase& c : stepOne)
        expectPointer(c);
}

TEST_F(PointedWindow, TheDecorationShowsTheHandOverItsButtonsOnly) {
    startSession(false);
    check = 1;
    temp = 1;
    flavour_global = 5;
    session->runner().run(IceCreamMakerClass2::createScene(session->engine()));
    frames(90);
    const PointerCase cases[] = {
        {"decoration: the cup button", "cupButton", {}, true},
        {"decoration: the cream button", "creamButton", {}, true},
        {"decoration: the scoop, no list open", "scoop", {}, false},
        {"decoration: the wall", nullptr, {100.0f, 600.0f}, false},
    };
    for (const PointerCase& c : cases)
        expectPointer(c);
}

TEST_F(PointedWindow, AStillPointerFollowsTheTargetsAsTheyComeAndGo) {
    startSession(true);
    reachHome();
    reachStepOne();
    // The pack dragged over the bowl by the real mouse: it waits there to be tapped.
    const engine::Point pack = viewOf("flavourPack");
    const engine::Point bowl = viewOf("refrigeratorTrans4");
    xdotool("mousemove --window %w " + std::to_string(int(pack.x)) + " " + std::to_string(int(pack.y)) +
            " mousedown 1 mousemove --window %w " + std::to_string(int(bowl.x)) + " " +
            std::to_string(int(bowl.y)) + " mouseup 1");
    ASSERT_TRUE(framesUntil([&] {
        return kitchen()->station<making::FlavourPowderStation>().packOverBowl ==
               making::FlavourPowderStation::Pack::OverBowl;
    })) << "the pack did not reach the bowl";
    expectPointer({"over the pack on the bowl", "flavourPack", {}, true});
    // The tap pours: the gate closes under the pointer, which has not moved since.
    clickAt(viewOf("flavourPack"));
    ASSERT_TRUE(framesUntil([&] { return !kitchen()->kitchen().isTouchGateOpen(); })) << "no pour";
    EXPECT_TRUE(framesUntil([&] { return !window->pointerIsHand(); })) << "a hand while the powder pours";
}

// The game as its own process in the private X server, with `audioDriver` as SDL's sound device.
pid_t startGame(const std::string& settings, const std::string& audioDriver, const std::string& audioFile) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("SDL_AUDIODRIVER", audioDriver.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", audioFile.c_str(), 1);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    execl(ICECREAM_TEST_EXE, ICECREAM_TEST_EXE, "--assets", ICECREAM_TEST_ASSET_DIR, "--settings",
          settings.c_str(), "--window", "800x600", static_cast<char*>(nullptr));
    _exit(127);
}

// The top-level window of process `pid` (its _NET_WM_PID), 0 while there is none.
Window windowOfProcess(Display* x, pid_t pid) {
    const Atom pidAtom = XInternAtom(x, "_NET_WM_PID", False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &left, &data) == Success &&
            data && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
            found = children[i];
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

// What a window manager sends when the player closes the window: WM_DELETE_WINDOW in a WM_PROTOCOLS message.
void askToClose(Display* x, ::Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, w, False, NoEventMask, &e);
    XFlush(x);
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits for `pid` to end, at most `seconds`; its wait status, or -1 when it still runs.
int waitForExit(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

// Longest a closed window may keep the game's process alive.
constexpr double kCloseSeconds = 0.3;

TEST_F(RealWindow, ClosingTheWindowEndsTheGameAtOnceWithTheSettingsWritten) {
    // "disk" is a sound device that really plays: SDL writes the mixed sound to a file at the pace of a
    // sound card.
    for (const char* driver : {"dummy", "disk"}) {
        SCOPED_TRACE(driver);
        const std::string settings = dir.file(std::string("closed-") + driver + ".json");
        const std::string audio = dir.file(std::string("audio-") + driver + ".raw");
        const pid_t pid = startGame(settings, driver, audio);
        ASSERT_GT(pid, 0);
        Display* x = XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr);
        // The first home screen writes its scale; the title music plays from then on.
        ::Window w = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until &&
               (w == 0 || fileText(settings).find("0.85") == std::string::npos)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            w = windowOfProcess(x, pid);
        }
        ASSERT_NE(w, 0u) << "no window";
        ASSERT_NE(fileText(settings).find("0.85"), std::string::npos)
            << "no home screen: " << fileText(settings);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (std::string(driver) == "disk") {
            EXPECT_GT(std::filesystem::file_size(audio), 0u) << "the disk device played nothing";
        }

        const auto closed = std::chrono::steady_clock::now();
        askToClose(x, w);
        const int status = waitForExit(pid, 5.0);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
        XCloseDisplay(x);
        if (status < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        ASSERT_GE(status, 0) << "still running 5 s after the window was closed";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        EXPECT_LT(took, kCloseSeconds) << "close to exit took " << took << " s";
        std::cout << "[ close ] " << driver << ": " << took << " s from close to exit" << std::endl;
        const nlohmann::json saved = nlohmann::json::parse(fileText(settings), nullptr, false);
        EXPECT_TRUE(saved.is_object()) << fileText(settings);
        EXPECT_NE(fileText(settings).find("Scale_Ratio"), std::string::npos) << fileText(settings);
    }
}

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST_F(RealWindow, RecordedInputReplaysHeadlessToTheSameDump) {
    // Headless runs are 1024 x 768, and the game lays some things out by the view's size: the same size here.
    frontend::WindowOptions wo;
    wo.recordFile = dir.file("play.txt");
    reopen(wo);
    // The game's process-wide values as a new process (the replay) starts with them.
    resetGlobals();
    startSession(true);
    reachHome();
    // The settings panel opened and closed by real clicks, a question not taken, then into the kitchen.
    clickAt(viewOf("settingsButton"));
    frames(40);
    clickAt(viewOf("panelSoundButton"));
    frames(40);
    xdotool("key Escape");
    ASSERT_TRUE(framesUntil([&] { return window->quitDialog().isOpen(); }));
    clickAt(session->runner().designToView(window->quitDialog().noCentre()));
    ASSERT_TRUE(framesUntil([&] { return !window->quitDialog().isOpen(); }));
    clickAt(viewOf("playButton"));
    ASSERT_TRUE(framesUntil([&] { return layerClass() != "HelloWorld"; })) << "play did not start";
    frames(90);
    xdotool("mousemove --window %w 400 300 mousedown 1 mousemove --window %w 300 350 mouseup 1");
    frames(60);
    const std::string windowDump = dir.file("window.json");
    std::string problem;
    ASSERT_TRUE(session->dump(windowDump, &problem)) << problem;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->handleEvents());

    std::ifstream script(wo.recordFile);
    std::stringstream text;
    text << script.rdbuf();
    EXPECT_NE(text.str().find("key back"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("down "), std::string::npos) << text.str();

    const std::string replayDump = dir.file("replay.json");
    const std::string command = std::string(ICECREAM_TEST_EXE) + " --headless --assets " +
                                ICECREAM_TEST_ASSET_DIR + " --settings " + dir.file("replay-settings.json") +
                                " --script " + wo.recordFile + " --dump " + replayDump + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    nlohmann::json a = readJson(windowDump), b = readJson(replayDump);
    ASSERT_FALSE(a.is_discarded());
    ASSERT_FALSE(b.is_discarded());
    // Each run had a settings file of its own.
    a["settings"].erase("file");
    b["settings"].erase("file");
    EXPECT_EQ(a, b) << "replay against window: " << nlohmann::json::diff(a, b).dump();
}

// A storm of clicks on the running window loop: every press the window took is in the recording, each with
// its release.
TEST_F(RealWindow, EveryPressOfAClickStormIsRecorded) {
    frontend::WindowOptions wo;
    wo.recordFile = dir.file("storm.txt");
    reopen(wo);
    startSession(true);
    reachHome();
    constexpr int kClicks = 2000;
    // Beside the buttons of the home screen: the clicks change nothing but the recording.
    const engine::Point at = session->runner().designToView({900.0f, 700.0f});
    std::thread clicker([&] {
        const std::string cmd = "xdotool mousemove --window " + std::to_string(windowId) + " " +
                                std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) +
                                " click --repeat " + std::to_string(kClicks) + " --delay 0 1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        SDL_Delay(300);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    window->run(nullptr);
    clicker.join();
    window.reset();
    std::ifstream script(wo.recordFile);
    int downs = 0, ups = 0;
    for (std::string line; std::getline(script, line);) {
        downs += line.rfind("down ", 0) == 0;
        ups += line.rfind("up ", 0) == 0;
    }
    EXPECT_EQ(downs, kClicks) << "presses recorded";
    EXPECT_EQ(ups, kClicks) << "releases recorded";
}

// Pushes a quit event after `ms` of real time (SDL timer thread), ending Window::run.
Uint32 quitLater(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

// Processor share an idle window may use (a debug build under a virtual X server).
constexpr double kIdleCores = 0.3;

TEST_F(RealWindow, AnIdleHomeScreenRunsItsStepsButDrawsAlmostNothing) {
    startSession(true);
    reachHome();
    frames(120); // the home screen's opening moves are over
    const auto drawnBefore = window->framesDrawn();
    const auto stepsBefore = window->stepsRun();
    constexpr Uint32 kRunMs = 1000;
    SDL_AddTimer(kRunMs, quitLater, nullptr);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    EXPECT_EQ(window->run(nullptr), frontend::kExitOk);
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Asleep between steps: a busy loop would burn a whole core.
    EXPECT_LT(cpu / seconds, kIdleCores) << cpu << " s of processor time in " << seconds << " s";
    const auto steps = window->stepsRun() - stepsBefore;
    const auto drawn = window->framesDrawn() - drawnBefore;
    // Real time is kept: about 60 steps a second, never more than the clock allows.
    EXPECT_GE(steps, static_cast<unsigned long long>(seconds * 60.0 * 0.8));
    EXPECT_LE(steps, static_cast<unsigned long long>(seconds * 60.0) + 2);
    // Nothing moves on the idle home screen: the first frame of the run at most.
    EXPECT_LE(drawn, 1u) << drawn << " frames for " << steps << " steps";
}

TEST_F(RealWindow, ASoftwareGLRasteriserGivesWayToTheWindowSurface) {
    // What the accelerated renderer would be on this display.
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(probe, nullptr);
    SDL_Renderer* r = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED);
    std::string gl;
    if (r) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(r, &info);
        using GetString = const unsigned char* (*)(unsigned);
        auto text = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = text ? text(0x1F01) : nullptr; // GL_RENDERER
        if (name && std::string(info.name).rfind("opengl", 0) == 0) gl = reinterpret_cast<const char*>(name);
        SDL_DestroyRenderer(r);
    }
    SDL_DestroyWindow(probe);
    if (gl.find("llvmpipe") == std::string::npos && gl.find("softpipe") == std::string::npos)
        GTEST_SKIP() << "the accelerated renderer here is not a software GL rasteriser: '" << gl << "'";
    EXPECT_EQ(window->rendererName(), "software");
    // Asked for by name, GL is kept.
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    reopen(windowOptions());
    unsetenv("SDL_RENDER_DRIVER");
    EXPECT_EQ(window->rendererName(), "opengl");
}

TEST_F(RealWindow, ASoftwareWindowPresentsItsFramesWithoutGl) {
    if (window->rendererName() != "software")
        GTEST_SKIP() << "the window draws with '" << window->rendererName() << "' here";
    if (!glBeforeWindow.empty()) GTEST_SKIP() << "an earlier test of this process loaded GL";
    startSession(true);
    reachHome();
    ASSERT_GT(window->framesDrawn(), 0u);
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    EXPECT_STREQ(hint ? hint : "(unset)", "0") << "SDL shows a window surface through GL unless told not to";
    EXPECT_EQ(glLibrariesLoaded(), "") << "GL is mapped into the process, so the frames went through it";
}

// A frame's pixels as 0xRRGGBB, row by row from the top left.
using Frame = std::vector<std::uint32_t>;

// The window's pixels as the X server holds them (what is on screen); empty when they cannot be read.
Frame screenPixels(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    if (!SDL_GetWindowWMInfo(w, &info)) return {};
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return {};
    Frame out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // 32 bits a pixel in this machine's byte order, as Xvfb keeps 24-bit colour: read straight from the rows.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image->data + std::ptrdiff_t(y) * image->bytes_per_line);
        for (int x = 0; x < width; ++x)
            out.push_back(direct ? row[x] & 0xffffff
                                 : static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
    }
    XDestroyImage(image);
    return out;
}

// Any 32-bit surface's pixels (the window's own, a canvas's) as 0xRRGGBB.
Frame surfacePixels(SDL_Surface* s) {
    Frame out;
    out.reserve(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // The X server's own byte order is read as it stands.
            if (s->format->Rmask == 0xff0000 && s->format->Gmask == 0xff00 && s->format->Bmask == 0xff) {
                out.push_back(row[x] & 0xffffff);
                continue;
            }
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(row[x], s->format, &r, &g, &b);
            out.push_back((std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b);
        }
    }
    return out;
}

// How two frames of `width` pixels a row differ: pixels whose channels differ by more than `levels`, the
// first of them and the largest difference of a channel.
struct FrameDiff {
    std::size_t pixels = 0;
    int firstX = -1, firstY = -1;
    int most = 0;
};

FrameDiff compareFrames(const Frame& a, const Frame& b, int width, int levels) {
    FrameDiff d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        int most = 0;
        for (const int shift : {16, 8, 0})
            most = std::max(most, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
        d.most = std::max(d.most, most);
        if (most <= levels) continue;
        if (d.pixels++ == 0) {
            d.firstX = static_cast<int>(i % static_cast<std::size_t>(width));
            d.firstY = static_cast<int>(i / static_cast<std::size_t>(width));
        }
    }
    return d;
}

std::string describe(const FrameDiff& d) {
    return std::to_string(d.pixels) + " pixels differ, the first at (" + std::to_string(d.firstX) + ", " +
           std::to_string(d.firstY) + "), by up to " + std::to_string(d.most) + " levels";
}

// Writes `frame` (`width` pixels a row) as PNG at `path`, to be looked at.
void keepFrame(const Frame& frame, int width, const std::string& path) {
    if (frame.empty()) return;
    const int height = static_cast<int>(frame.size() / static_cast<std::size_t>(width));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return;
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch,
                    frame.data() + std::ptrdiff_t(y) * width, std::size_t(width) * 4);
    std::string problem;
    EXPECT_TRUE(render::savePNG(s, path, &problem)) << problem;
    SDL_FreeSurface(s);
}

// Frames of the game checked as the autoplayer plays it: the splash, the fade to the home screen, Play, the
// fade to the kitchen, the flavour chosen and the first steps' drags and bouncing arrow.
constexpr int kCheckedFrames = 1500;
// Every this many frames shown, the screen is also compared with the offscreen canvas's frame.
constexpr int kCanvasEvery = 15;
// Levels a channel may differ from the canvas's frame: the window's surface has the X server's byte order,
// so SDL blends into it with other code than into the canvas's, which rounds a few hundred pixels of a
// frame differently (by 3 or 4 levels).
constexpr int kCanvasLevels = 4;

// A window drawn in software sends the X server only the rectangles that changed, yet after every frame
// shown, small changes and whole-screen ones alike, the screen holds exactly the frame drawn, and that is
// the frame the offscreen canvas draws of the same moment.
TEST_F(RealWindow, TheScreenHoldsEachFrameWholeThoughOnlyWhatChangedIsSent) {
    if (window->rendererName() != "software")
        GTEST_SKIP() << "the window draws with '" << window->rendererName() << "' here";
    startSession(true);
    autoplay::Autoplayer player(autoplay::wholeGame(5), *session);
    const engine::Size size = window->size();
    const int width = int(size.width), height = int(size.height);
    render::OffscreenCanvas canvas(width, height);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    int small = 0, large = 0, compared = 0;
    Frame lastSmall, lastLarge; // the last screens compared with the canvas after each kind of change
    for (int frame = 0; frame < kCheckedFrames; ++frame) {
        const auto drawn = window->framesDrawn();
        const int incomplete = window->drawer().incompleteFrames();
        window->advanceFrame(&player);
        ASSERT_TRUE(player.failure().empty()) << player.failure();
        if (window->framesDrawn() == drawn) continue;
        long long changed = 0;
        for (const render::PixelRect& r : window->drawer().damage())
            changed += static_cast<long long>(r.width) * r.height;
        ++(changed * 4 < static_cast<long long>(width) * height ? small : large);
        const Frame screen = screenPixels(window->sdlWindow());
        ASSERT_EQ(screen.size(), std::size_t(width) * std::size_t(height)) << "the screen could not be read";
        const FrameDiff fromDrawn =
            compareFrames(screen, surfacePixels(SDL_GetWindowSurface(window->sdlWindow())), width, 0);
        ASSERT_EQ(fromDrawn.pixels, 0u)
            << "frame " << frame << " (" << changed << " pixels changed): the screen "
            << "is not the frame drawn: " << describe(fromDrawn);
        // The canvas draws this moment whole; so did the window, unless it gave up waiting for a picture.
        if ((small + large) % kCanvasEvery != 0 || window->drawer().incompleteFrames() != incomplete)
            continue;
        canvas.draw(session->runner());
        const FrameDiff fromCanvas =
            compareFrames(screen, surfacePixels(canvas.surface()), width, kCanvasLevels);
        EXPECT_EQ(fromCanvas.pixels, 0u)
            << "frame " << frame << ": the screen is not the canvas's frame: " << describe(fromCanvas);
        ++compared;
        (changed * 4 < static_cast<long long>(width) * height ? lastSmall : lastLarge) = screen;
    }
    // Kept beside the other screenshots of the tests: what the X server showed.
    const std::filesystem::path kept = ICECREAM_TEST_SCREENSHOT_DIR;
    std::filesystem::create_directories(kept);
    keepFrame(lastSmall, width, (kept / "window-screen-small-change.png").string());
    keepFrame(lastLarge, width, (kept / "window-screen-whole-change.png").string());
    EXPECT_GT(small, 100) << "few frames changed a small part of the screen";
    EXPECT_GT(large, 5) << "few frames changed the whole screen (the first, the fades)";
    EXPECT_GT(compared, 20);
}

// A screen standing still shows every picture, though the window drew some frames before their pictures
// were decoded (the frames here come faster than the decoding workers); and whatever covered the window and
// went away, the next frame puts the whole picture back, even when nothing in the game changed.
TEST_F(RealWindow, AStillScreenIsWholeAndComesBackWholeAfterAnExpose) {
    if (window->rendererName() != "software")
        GTEST_SKIP() << "the window draws with '" << window->rendererName() << "' here";
    startSession(true);
    reachHome();
    frames(120); // the home screen stands still
    // The frames above came faster than the workers decode, so some were drawn without their pictures; at
    // the window's pace the pictures come in and nothing is left to decode.
    ASSERT_TRUE(framesUntil([&] {
        SDL_Delay(16);
        return window->drawer().picturesBeingDecoded() == 0 && window->drawer().heldFrames() == 0;
    }));
    const engine::Size size = window->size();
    const int width = int(size.width);
    const Frame before = screenPixels(window->sdlWindow());
    render::OffscreenCanvas canvas(width, int(size.height));
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    canvas.draw(session->runner());
    const FrameDiff still = compareFrames(before, surfacePixels(canvas.surface()), width, kCanvasLevels);
    EXPECT_EQ(still.pixels, 0u) << "the still home screen is not the canvas's frame: " << describe(still)
                                << " (" << window->drawer().incompleteFrames()
                                << " frames drawn without pictures)";
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window->sdlWindow(), &info));
    Display* x = info.info.x11.display;
    // A white window over most of the game's, then gone: the X server leaves its pixels behind and tells
    // the game's window it was exposed.
    int left = 0, top = 0;
    SDL_GetWindowPosition(window->sdlWindow(), &left, &top);
    const ::Window cover = XCreateSimpleWindow(x, DefaultRootWindow(x), left + 50, top + 50, 500, 400, 0, 0,
                                               WhitePixel(x, DefaultScreen(x)));
    XSetWindowAttributes keep;
    keep.override_redirect = True;
    XChangeWindowAttributes(x, cover, CWOverrideRedirect, &keep);
    XMapRaised(x, cover);
    XSync(x, False);
    SDL_Delay(50);
    XDestroyWindow(x, cover);
    XSync(x, False);
    const auto drawn = window->framesDrawn();
    ASSERT_TRUE(framesUntil([&] { return window->framesDrawn() > drawn; }))
        << "the exposed window drew nothing";
    const Frame after = screenPixels(window->sdlWindow());
    const FrameDiff d = compareFrames(after, before, width, 0);
    EXPECT_EQ(d.pixels, 0u) << "the exposed window does not show the whole frame again: " << describe(d);
}

TEST_F(RealWindow, TheDemoRestsASecondOnEachDecorationMoveInTheWindowOnly) {
    startSession(false);
    check = 1;
    temp = 1;
    flavour_global = 5;
    session->runner().run(IceCreamMakerClass2::createScene(session->engine()));
    const std::vector<autoplay::AutoMove> moves = autoplay::decorationMoves(5);
    constexpr std::size_t kMovesWatched = 4;
    ASSERT_GT(moves.size(), kMovesWatched);
    autoplay::Autoplayer player(moves, *session);
    std::vector<long> doneAt; // frame at which each move completed
    constexpr long kFramesAllowed = 60L * 30;
    for (long frame = 0; frame < kFramesAllowed && doneAt.size() < kMovesWatched; ++frame) {
        const std::size_t before = player.movesDone();
        window->advanceFrame(&player);
        if (player.movesDone() > before) doneAt.push_back(frame);
    }
    ASSERT_EQ(doneAt.size(), kMovesWatched) << "the demo stalled: " << player.failure();
    for (std::size_t i = 1; i < doneAt.size(); ++i)
        EXPECT_GE(doneAt[i] - doneAt[i - 1], 60) << "move " << i << " came too soon after the one before";

    // Headless, the same moves follow each other as soon as the scene lets them.
    session.reset();
    startSession(false);
    session->runner().run(IceCreamMakerClass2::createScene(session->engine()));
    autoplay::Autoplayer headless(moves, *session);
    std::vector<long> headlessAt;
    for (long frame = 0; frame < kFramesAllowed && headlessAt.size() < kMovesWatched; ++frame) {
        const std::size_t before = headless.movesDone();
        headless.tick();
        session->step();
        if (headless.movesDone() > before) headlessAt.push_back(frame);
    }
    ASSERT_EQ(headlessAt.size(), kMovesWatched);
    EXPECT_LT(headlessAt.back() - headlessAt.front(), doneAt.back() - doneAt.front());
}

namespace fs = std::filesystem;

// ---- Save picture --------------------------------------------------------------------------------------

class SavePictureWindow : public RealWindow {
protected:
    // The decoration scene of chocolate, dressed by the autoplayer's moves before the menu button.
    void dressIceCream() {
        startSession(false);
        // as the game's launch does: no statistics line over the scene
        session->runner().setStatsOverlay(false);
        check = 1;
        temp = 1;
        flavour_global = 5;
        session->runner().run(IceCreamMakerClass2::createScene(session->engine()));
        std::vector<autoplay::AutoMove> moves = autoplay::decorationMoves(5);
        while (!moves.empty() && moves.back().node != "menuButton")
            moves.pop_back();
        ASSERT_FALSE(moves.empty());
        moves.pop_back();
        ASSERT_EQ(session->autoplay(moves), frontend::kExitOk) << err.str();
        // The window shows the scene whole once its pictures are decoded.
        frames(2);
        framesUntil([&] { return window->drawer().picturesBeingDecoded() == 0; });
        frames(2);
    }
    IceCreamMakerClass2& dressing() {
        return *dynamic_cast<IceCreamMakerClass2*>(session->runner().runningScene()->layer());
    }
    // The path of the n-th "picture saved to" line of the run (empty when there is none).
    std::string savedPath(std::size_t n) {
        std::istringstream lines(out.str());
        std::size_t seen = 0;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("picture saved to ", 0) == 0 && ++seen == n) return line.substr(17);
        return {};
    }
    // The saved file is the dressed ice cream drawn from the 2x pictures: with alpha, clear corners.
    void expectIceCream(const std::string& path) {
        SCOPED_TRACE(path);
        std::string problem;
        const render::NodePicture drawn = render::drawNodes(
            *session->runner().runningScene(), decoration::dressedIceCreamOf(session->runner()),
            session->runner().designSize(), engine::kDensity2x, 16, &problem);
        SDL_Surface* s = testpng::loadRgba(path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, drawn.width);
        EXPECT_EQ(s->h, drawn.height);
        EXPECT_GT(s->w, 300) << "not the 2x pictures of the ice cream";
        for (const auto& [x, y] : {std::pair{0, 0}, {s->w - 1, 0}, {0, s->h - 1}, {s->w - 1, s->h - 1}})
            EXPECT_EQ(static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3], 0)
                << "corner " << x << "," << y;
        const bool same = s->w == drawn.width && s->h == drawn.height &&
                          std::memcmp(s->pixels, drawn.rgba.data(), drawn.rgba.size()) == 0 &&
                          s->pitch == drawn.width * 4;
        EXPECT_TRUE(same) << "the file is not the ice cream drawn alone";
        SDL_FreeSurface(s);
    }
    // RGB of the frame on screen at window pixel `view`.
    std::uint32_t shownPixel(engine::Point view) {
        std::uint8_t p[4] = {};
        const SDL_Rect at{int(view.x), int(view.y), 1, 1};
        if (SDL_RenderReadPixels(window->sdlRenderer(), &at, SDL_PIXELFORMAT_RGBA32, p, 4) != 0)
            return 0xdeadbeef;
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
    static constexpr std::uint32_t kButtonRgb = 0xffe296;
};

// Ctrl+S and a real click on the drawn button each keep the ice cream in a new file of the pictures folder
// and name it in the notice; the click does not reach the game.
TEST_F(SavePictureWindow, CtrlSAndAClickOnTheButtonEachSaveANewPicture) {
    dressIceCream();
    ASSERT_TRUE(window->saveButtonShown());
    const engine::Point button = session->runner().designToView(window->saveButton().centre());
    const std::uint32_t shown = shownPixel(button);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((shown >> shift) & 0xff), int((kButtonRgb >> shift) & 0xff), 8)
            << std::hex << shown << ": the button is not drawn where it answers";

    xdotool("mousemove --window %w 400 300 key ctrl+s");
    ASSERT_TRUE(pumpUntil([&] { return !savedPath(1).empty(); })) << out.str();
    const std::string first = savedPath(1);
    EXPECT_EQ(fs::path(first), dir.path() / "my-ice-cream-1.png");
    expectIceCream(first);
    EXPECT_EQ(window->notice().text(), "Saved my-ice-cream-1.png");
    EXPECT_FALSE(window->saveButtonShown()) << "the button stays beside the notice";
    for (int i = 0; i < 125 && window->notice().isShown(); ++i)
        window->advanceFrame();
    ASSERT_TRUE(window->saveButtonShown());

    const engine::Point touched = dressing().touchLocation;
    const int selected = dressing().selectedBall;
    clickAt(button);
    ASSERT_TRUE(framesUntil([&] { return !savedPath(2).empty(); })) << out.str();
    EXPECT_EQ(fs::path(savedPath(2)), dir.path() / "my-ice-cream-2.png");
    expectIceCream(savedPath(2));
    frames(5);
    EXPECT_EQ(dressing().touchLocation, touched) << "the click on the button reached the game";
    EXPECT_EQ(dressing().selectedBall, selected);
    EXPECT_TRUE(fs::exists(first)) << "the first picture went";
}

// A pictures folder that cannot be made says so on screen and in one log line; the game goes on.
TEST_F(SavePictureWindow, AFolderThatCannotBeWrittenSaysThePictureWasNotSaved) {
    std::ofstream(dir.file("plain-file")) << "x";
    setenv("XDG_PICTURES_DIR", dir.file("plain-file/pictures").c_str(), 1);
    dressIceCream();
    xdotool("mousemove --window %w 400 300 key ctrl+s");
    ASSERT_TRUE(pumpUntil([&] { return window->notice().isShown(); }));
    EXPECT_EQ(window->notice().text(), "The picture was not saved");
    EXPECT_EQ(out.str().find("picture saved"), std::string::npos) << out.str();
    frames(3);
    EXPECT_EQ(layerClass(), "IceCreamMakerClass2");
}

// Outside the decoration scene (and while a list covers the ice cream) there is no button and Ctrl+S does
// nothing: the click where the button would be is the game's.
TEST_F(SavePictureWindow, OutsideTheDressedIceCreamNeitherCtrlSNorTheButtonSaves) {
    startSession(false);
    auto* pad = desktoptest::runTouchPad(session->engine());
    frames(3);
    EXPECT_FALSE(window->saveButtonShown());
    xdotool("mousemove --window %w 400 300 key ctrl+s");
    clickAt(session->runner().designToView(window->saveButton().centre()));
    ASSERT_TRUE(framesUntil([&] { return !pad->ended.empty(); })) << "the click did not reach the game";
    frames(5);
    EXPECT_FALSE(fs::exists(dir.path() / "my-ice-cream-1.png")) << "saved outside the decoration scene";

    session.reset();
    dressIceCream();
    dressing().showCupAction();
    frames(3);
    EXPECT_FALSE(window->saveButtonShown()) << "offered while a list covers the ice cream";
    xdotool("mousemove --window %w 400 300 key ctrl+s");
    frames(20);
    EXPECT_EQ(out.str().find("picture saved"), std::string::npos) << out.str();
}

} // namespace

// ---- pixel density --------------------------------------------------------------------------------------

// A screenshot as grey levels (0.299 R + 0.587 G + 0.114 B), row by row.
struct Grey {
    int width = 0, height = 0;
    std::vector<double> v;
    double at(int x, int y) const { return v[static_cast<std::size_t>(y) * width + x]; }
};

Grey greyOf(const std::string& png) {
    Grey g;
    SDL_Surface* s = testpng::loadRgba(png);
    if (!s) return g;
    g.width = s->w;
    g.height = s->h;
    g.v.resize(static_cast<std::size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            g.v[static_cast<std::size_t>(y) * s->w + x] = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        }
    SDL_FreeSurface(s);
    return g;
}

// `g` enlarged twice each way with bilinear filtering (pixel centres kept): what stretching a 1x frame over
// a window twice its size shows.
Grey enlargedTwice(const Grey& g) {
    Grey big;
    big.width = g.width * 2;
    big.height = g.height * 2;
    big.v.resize(static_cast<std::size_t>(big.width) * big.height);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) {
            const double sx = std::clamp((x + 0.5) / 2.0 - 0.5, 0.0, g.width - 1.0);
            const double sy = std::clamp((y + 0.5) / 2.0 - 0.5, 0.0, g.height - 1.0);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, g.width - 1), y1 = std::min(y0 + 1, g.height - 1);
            const double fx = sx - x0, fy = sy - y0;
            const double top = g.at(x0, y0) * (1 - fx) + g.at(x1, y0) * fx;
            const double bottom = g.at(x0, y1) * (1 - fx) + g.at(x1, y1) * fx;
            big.v[static_cast<std::size_t>(y) * big.width + x] = top * (1 - fy) + bottom * fy;
        }
    return big;
}

// Variance of the 4-neighbour Laplacian over the inner pixels: how much fine detail (sharp edges, thin
// lines, small letters) a picture holds.
double laplacianVariance(const Grey& g) {
    double sum = 0, squares = 0;
    std::size_t n = 0;
    for (int y = 1; y + 1 < g.height; ++y)
        for (int x = 1; x + 1 < g.width; ++x) {
            const double l =
                g.at(x - 1, y) + g.at(x + 1, y) + g.at(x, y - 1) + g.at(x, y + 1) - 4 * g.at(x, y);
            sum += l;
            squares += l * l;
            ++n;
        }
    if (n == 0) return 0;
    const double mean = sum / static_cast<double>(n);
    return squares / static_cast<double>(n) - mean * mean;
}

// Every node of the running scene by its path of names and classes, with its box in design units.
std::map<std::string, engine::Rect> designBoxes(engine::Node& root) {
    std::map<std::string, engine::Rect> boxes;
    std::function<void(engine::Node&, const std::string&)> visit = [&](engine::Node& n,
                                                                       const std::string& at) {
        const std::string path = at + "/" + n.className() + ":" + n.name();
        std::string unique = path;
        for (int i = 1; boxes.count(unique) != 0; ++i)
            unique = path + "#" + std::to_string(i);
        boxes[unique] = n.parent() ? n.parent()->worldTransform().apply(n.box()) : n.box();
        for (engine::Node* c : n.children())
            visit(*c, unique);
    };
    visit(root, "");
    return boxes;
}

// The pictures the running scene's visible sprites show, by density.
std::map<int, int> shownDensities(engine::Node& root) {
    std::map<int, int> count;
    std::function<void(engine::Node&)> visit = [&](engine::Node& n) {
        if (!n.isVisible()) return;
        if (auto* s = dynamic_cast<engine::Sprite*>(&n); s && !s->texture()->isPlaceholder())
            ++count[s->texture()->density()];
        for (engine::Node* c : n.children())
            visit(*c);
    };
    visit(root);
    return count;
}

TEST_F(RealWindow, AWindowTwiceTheDesignSizeShowsFinerDetailWithEveryNodeInItsPlace) {
    struct Shot {
        int width, height;
        std::string png;
        std::map<std::string, engine::Rect> boxes;
        std::map<int, int> densities;
    };
    // Kept beside the other screenshots of the tests, to be looked at side by side.
    const std::filesystem::path kept = ICECREAM_TEST_SCREENSHOT_DIR;
    std::filesystem::create_directories(kept);
    Shot shots[] = {{1024, 768, (kept / "window-home-1024x768.png").string(), {}, {}},
                    {2048, 1536, (kept / "window-home-2048x1536.png").string(), {}, {}}};
    for (Shot& shot : shots) {
        frontend::WindowOptions wo = windowOptions();
        wo.width = shot.width;
        wo.height = shot.height;
        reopen(wo);
        // Each run of the game in this process starts as the first: the home screen's first-view scaling.
        isFirstTimeScale = false;
        startSession(true);
        reachHome();
        ASSERT_EQ(session->runner().viewSize(), engine::Size(float(shot.width), float(shot.height)));
        shot.boxes = designBoxes(*session->runner().runningScene());
        shot.densities = shownDensities(*session->runner().runningScene());
        std::string problem;
        ASSERT_TRUE(window->saveScreenshot(shot.png, &problem)) << problem;
    }
    EXPECT_EQ(shots[0].densities, (std::map<int, int>{{1, shots[0].densities[1]}}));
    EXPECT_EQ(shots[1].densities, (std::map<int, int>{{2, shots[0].densities[1]}}))
        << "the large window does not show every picture at 2x";
    ASSERT_EQ(shots[0].boxes.size(), shots[1].boxes.size());
    for (const auto& [node, box] : shots[0].boxes) {
        const engine::Rect& other = shots[1].boxes[node];
        EXPECT_TRUE(box.origin == other.origin && box.size == other.size)
            << node << ": (" << box.left() << ", " << box.bottom() << ", " << box.size.width << " x "
            << box.size.height << ") at 1x, (" << other.left() << ", " << other.bottom() << ", "
            << other.size.width << " x " << other.size.height << ") at 2x";
    }
    const Grey small = greyOf(shots[0].png), large = greyOf(shots[1].png);
    ASSERT_EQ(large.width, 2048);
    ASSERT_EQ(small.width, 1024);
    const double sharp = laplacianVariance(large), stretched = laplacianVariance(enlargedTwice(small));
    std::printf("Laplacian variance: 2048x1536 window %.2f, 1024x768 frame enlarged %.2f (%.2fx)\n", sharp,
                stretched, sharp / stretched);
    EXPECT_GE(sharp, 1.5 * stretched) << "the large window is no sharper than the small frame stretched";
}

TEST_F(RealWindow, GrowingTheWindowMovesToSharpPicturesWithoutABlankOrJumpyFrame) {
    startSession(true);
    reachHome();
    // The home screen whole at 1x first: the window's own frames may still be waiting for its pictures.
    std::string shotProblem;
    ASSERT_TRUE(window->saveScreenshot(dir.file("grow-1x.png"), &shotProblem)) << shotProblem;
    SDL_SetWindowSize(window->sdlWindow(), 2048, 1536);
    // The resize arrives with no frame drawn since.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (session->runner().viewSize() != engine::Size(2048, 1536) &&
           std::chrono::steady_clock::now() < until)
        window->handleEvents();
    ASSERT_EQ(session->runner().viewSize(), engine::Size(2048, 1536));
    // Every frame from the first at the new size until the last picture is sharp (each screenshot draws
    // one); the last is the reference.
    std::vector<std::string> frames;
    for (int i = 0; i < 30; ++i) {
        frames.push_back(dir.file("grow-" + std::to_string(i) + ".png"));
        std::string problem;
        ASSERT_TRUE(window->saveScreenshot(frames.back(), &problem)) << problem;
        if (window->drawer().picturesAwaitingDensity() == 0) break;
    }
    EXPECT_EQ(window->drawer().picturesAwaitingDensity(), 0u);
    EXPECT_GT(frames.size(), 2u) << "the pictures did not move to 2x over a few frames";
    const Grey last = greyOf(frames.back());
    for (const std::string& f : frames) {
        const Grey g = greyOf(f);
        ASSERT_EQ(g.width, last.width) << f;
        double diff = 0;
        std::size_t far = 0;
        for (std::size_t i = 0; i < g.v.size(); ++i) {
            diff += std::fabs(g.v[i] - last.v[i]);
            far += std::fabs(g.v[i] - last.v[i]) > 96.0;
        }
        EXPECT_LT(diff / static_cast<double>(g.v.size()), 4.0) << f << " differs from the sharp frame";
        EXPECT_LT(static_cast<double>(far) / static_cast<double>(g.v.size()), 0.005)
            << f << ": part of the picture is missing or moved";
    }
    // Fullscreen on the 2560x1600 screen is sharp too.
    window->toggleFullscreen();
    ASSERT_TRUE(framesUntil([&] { return session->runner().viewSize() == engine::Size(2560, 1600); }))
        << session->runner().viewSize().width;
    EXPECT_EQ(session->engine().textures().density(), 2);
}
