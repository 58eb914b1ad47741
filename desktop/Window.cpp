// The desktop window and its main loop.
//
// Sections: opening / events / touches and keys / drawing and screenshots / the loop.
#include "Window.h"

#include "Pointer.h"
#include "ServerWindow.h"
#include "Services.h"
#include "Session.h"
#include "UserDirs.h"
#include "app/Texts.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace frontend {

namespace {
// At most this many fixed steps per drawn frame; a longer stall is dropped instead of caught up.
constexpr int kMaxStepsPerFrame = 4;
// Names tried for the screenshots of one second before the last is replaced.
constexpr int kMostScreenshotsASecond = 1000;
// The autoplay demo rests this many frames (a second) after each move in the decoration scene.
constexpr int kLingerFrames = 60;
// A notice stays this many fixed steps (two seconds).
constexpr int kNoticeSteps = 120;
// Fixed steps given to the window manager to make the window fullscreen before the window looks (0.25 s).
constexpr int kFullscreenAnswerSteps = 15;
// Words in a GL renderer's name that mean the pixels are made by the CPU (no GPU).
constexpr const char* kSoftwareGL[] = {"llvmpipe", "softpipe", "software", "swrast", "swr"};
constexpr unsigned kGLRendererString = 0x1F01; // GL_RENDERER
// The statistics line: font size and distance from the top left corner, in design units.
constexpr float kStatsFontSize = 20.0f, kStatsMargin = 6.0f;

// True when `r` is a GL renderer whose driver rasterises in software.
bool softwareGL(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto readGlString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = readGlString ? readGlString(kGLRendererString) : nullptr;
    if (!name) return false;
    std::string text(reinterpret_cast<const char*>(name));
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::any_of(std::begin(kSoftwareGL), std::end(kSoftwareGL),
                       [&](const char* word) { return text.find(word) != std::string::npos; });
}

// Asks SDL for `f`'s buffers in the GL contexts made from now on (other renderers ignore them).
void requestSurface(const engine::SurfaceFormat& f) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, f.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, f.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, f.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, f.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, f.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, f.samples);
}

// True when the machine has a GPU the kernel drives (a DRM render node). Without one, any GL the display
// offers is a rasteriser on the CPU, so the window need not load GL to find that out.
bool haveGpu() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// SDL's software renderer draws into the window's surface; unless told otherwise, SDL shows that surface
// through a GL texture, and with a CPU rasteriser that costs more than the drawing. Set before the window's
// surface is first made (a user's SDL_FRAMEBUFFER_ACCELERATION in the environment still wins).
void presentSurfaceWithoutGl() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SDL_Window* createWindow(const WindowOptions& options) {
    requestSurface(options.surface);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            options.width, options.height, flags);
}

void setIcon(SDL_Window* window, const std::string& file) {
    if (file.empty()) return;
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        engine::log("window", "no window icon: cannot read " + file);
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool inDecoration(engine::SceneRunner& runner) {
    const engine::Scene* scene = runner.runningScene();
    const engine::Node* layer = scene ? scene->layer() : nullptr;
    return layer && layer->className() == "IceCreamMakerClass2";
}
} // namespace

// --- opening ---

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    std::unique_ptr<Window> w(new Window());
    w->options_ = options;
    // The recording's file first: a file that cannot be written stops the start before a window opens.
    if (!options.recordFile.empty()) {
        w->recorder_ = Recorder::open(options.recordFile, error);
        if (!w->recorder_) return nullptr;
    }
    if (!w->createRenderer(options, error)) return nullptr;
    w->makeDrawer();
    return w;
}

void Window::makeDrawer() {
    drawer_ = std::make_unique<render::SdlRenderer>(renderer_);
    // The window never waits for a picture's decoding: a frame whose pictures are not ready yet keeps the
    // last one on screen for a few frames.
    drawer_->setWaitForPictures(false);
    // A window surface keeps its pixels between frames and only the drawer draws on it: a frame draws only
    // where it changed, as it sends only that to the screen.
    drawer_->setDrawOnlyChanges(surfaceWindow_);
}

void Window::finishOpening() {
    if (opened_) return;
    opened_ = true;
    setIcon(window_, options_.iconFile);
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    panels();
}

Window::Panels& Window::panels() const {
    if (!panels_) {
        panels_ = std::make_unique<Panels>();
        speakPanels(*panels_);
    }
    return *panels_;
}

void Window::speakPanels(Panels& p) const {
    if (!session_) return;
    p.dialog.speak(session_->engine());
    p.check.speak(session_->engine());
    p.saveButton.speak(session_->engine());
}

bool Window::createRenderer(const WindowOptions& options, std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // Without a GPU, or with the software renderer asked for by name, the window goes straight to SDL's
    // software renderer and never loads GL.
    const bool software = chosen ? std::string(chosen) == "software" : !haveGpu();
    if (software) presentSurfaceWithoutGl();
    window_ = createWindow(options);
    if (!window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (!software)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && !chosen && softwareGL(renderer_)) {
        // A GL rasteriser on the CPU does the same work as SDL's software renderer, and much more of it; a
        // fresh window (without GL) takes the software renderer on its own surface.
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        renderer_ = nullptr;
        presentSurfaceWithoutGl();
        window_ = createWindow(options);
        if (!window_) {
            if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
    }
    if (!renderer_) {
        presentSurfaceWithoutGl();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        if (error) *error = std::string("cannot make a renderer: ") + SDL_GetError();
        return false;
    }
    surfaceWindow_ = rendererName() == "software";
    return true;
}

Window::~Window() {
    recorder_.reset();
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (arrow_) SDL_FreeCursor(arrow_);
    if (handCursor_) SDL_FreeCursor(handCursor_);
}

std::string Window::recordingError() {
    if (!recorder_) return {};
    recorder_->flush();
    if (recorder_->ok()) return {};
    return "cannot write the recording to " + engine::printablePath(recorder_->path()) + ": " +
           recorder_->error();
}

std::string Window::rendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

engine::Size Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::remakeSurface(const engine::SurfaceFormat& format) {
    SDL_Window* oldWindow = window_;
    SDL_Renderer* oldRenderer = renderer_;
    WindowOptions wanted = options_;
    wanted.surface = format;
    std::string problem;
    if (!createRenderer(wanted, &problem)) {
        engine::log("window", "kept the window's drawing surface: " + problem);
        if (renderer_ && renderer_ != oldRenderer) SDL_DestroyRenderer(renderer_);
        if (window_ && window_ != oldWindow) SDL_DestroyWindow(window_);
        window_ = oldWindow;
        renderer_ = oldRenderer;
        return;
    }
    makeDrawer();
    SDL_DestroyRenderer(oldRenderer);
    SDL_DestroyWindow(oldWindow);
    if (opened_) setIcon(window_, options_.iconFile);
    options_ = wanted;
}

void Window::attach(Session& session, std::ostream& out) {
    session_ = &session;
    out_ = &out;
    if (panels_) speakPanels(*panels_);
    // The buffers asked for shape only a GL surface: a window drawn in software has no GL buffers to make
    // anew, so it only notes what the game asked for.
    if (surfaceWindow_)
        options_.surface = session.runner().surfaceFormat();
    else if (!(session.runner().surfaceFormat() == options_.surface))
        remakeSurface(session.runner().surfaceFormat());
    followWindowSize();
    // The home screen hands the Back key to the host; on the desktop the host asks whether to quit.
    session.host().onCall = [this](const std::string& hostClass, const std::string& method) {
        QuitDialog& dialog = panels().dialog;
        if (hostClass == "AppActivity" && method == "getInstance" && !dialog.isOpen()) {
            dialog.open();
            redraw_ = true;
        }
    };
    redraw_ = wholeFrame_ = true;
}

void Window::guardLinks(DesktopPlatform& platform) {
    platform_ = &platform;
    platform.guard = [this](const std::string& url) {
        panels().check.ask(url);
        redraw_ = true;
    };
}

// --- events ---

bool Window::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
    return open_;
}

void Window::handleEvent(const SDL_Event& e) {
    if (!session_) return;
    switch (e.type) {
    case SDL_QUIT:
        close();
        break;
    case SDL_WINDOWEVENT:
        onWindowEvent(e);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
        onMouseEvent(e);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        onFingerEvent(e);
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
        if (e.key.keysym.sym == SDLK_F12) screenshotWanted_ = true;
        if (e.key.keysym.sym == SDLK_s && (e.key.keysym.mod & KMOD_CTRL) != 0 && canKeepIceCream())
            saveIceCream();
        break;
    case SDL_KEYUP:
        onKeyUp(e);
        break;
    default:
        break;
    }
}

void Window::onWindowEvent(const SDL_Event& e) {
    if (e.window.windowID != SDL_GetWindowID(window_)) return;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        followWindowSize();
        redraw_ = wholeFrame_ = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        redraw_ = wholeFrame_ = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        // only a window nobody can see goes to the background: one that merely lost the keyboard focus
        // stays in sight and keeps playing
        minimised_ = true;
        enterBackground();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        cancelTouch();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        minimised_ = false;
        redraw_ = wholeFrame_ = true;
        enterForeground();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        close();
        break;
    default:
        break;
    }
}

void Window::onMouseEvent(const SDL_Event& e) {
    // Touch screens also produce mouse events; the finger events already carry those touches.
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        const engine::Point at{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        updatePointer(at);
        if (pointer_ == Pointer::Mouse) moveTouch(at);
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    const engine::Point at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
    if (e.type == SDL_MOUSEBUTTONDOWN && pointer_ == Pointer::None) {
        pointer_ = Pointer::Mouse;
        beginTouch(at);
    } else if (e.type == SDL_MOUSEBUTTONUP && pointer_ == Pointer::Mouse) {
        endTouch(at);
    }
}

void Window::onFingerEvent(const SDL_Event& e) {
    const engine::Size view = size();
    const engine::Point at{e.tfinger.x * view.width, e.tfinger.y * view.height};
    if (e.type == SDL_FINGERDOWN) {
        if (pointer_ != Pointer::None) return;
        pointer_ = Pointer::Finger;
        finger_ = e.tfinger.fingerId;
        beginTouch(at);
        return;
    }
    if (pointer_ != Pointer::Finger || e.tfinger.fingerId != finger_) return;
    if (e.type == SDL_FINGERMOTION)
        moveTouch(at);
    else
        endTouch(at);
}

void Window::onKeyUp(const SDL_Event& e) {
    switch (e.key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        backKey();
        break;
    default:
        break;
    }
}

// --- touches and keys ---

void Window::beginTouch(engine::Point view) {
    engine::SceneRunner& runner = session_->runner();
    Panels& p = panels();
    if (p.check.isOpen()) {
        // The check takes the whole touch; the game sees nothing of it.
        touchOnCheck_ = true;
        p.check.touchDown(runner.viewToDesign(view));
        redraw_ = true;
        return;
    }
    if (p.dialog.isOpen()) {
        // The question takes the click: Yes quits, anything else puts it away; the game sees nothing.
        pointer_ = Pointer::None;
        if (p.dialog.answerAt(runner.viewToDesign(view)) == QuitDialog::Answer::Yes) {
            close();
        } else {
            p.dialog.close();
            redraw_ = true;
        }
        return;
    }
    if (saveButtonShown() && p.saveButton.hit(runner.viewToDesign(view))) {
        // The window's own button takes the whole touch; the game sees nothing of it.
        pointer_ = Pointer::None;
        saveIceCream();
        return;
    }
    if (recorder_) recorder_->down(runner.viewToDesign(view));
    runner.touchDown(view);
}

void Window::moveTouch(engine::Point view) {
    engine::SceneRunner& runner = session_->runner();
    if (touchOnCheck_) {
        panels().check.touchMove(runner.viewToDesign(view));
        redraw_ = true;
        return;
    }
    if (recorder_) recorder_->move(runner.viewToDesign(view));
    runner.touchMove(view);
}

void Window::endTouch(engine::Point view) {
    pointer_ = Pointer::None;
    engine::SceneRunner& runner = session_->runner();
    if (touchOnCheck_) {
        touchOnCheck_ = false;
        panels().check.touchUp(runner.viewToDesign(view));
        redraw_ = true;
        return;
    }
    if (recorder_) recorder_->up(runner.viewToDesign(view));
    runner.touchUp(view);
}

void Window::backKey() {
    Panels& p = panels();
    if (p.check.isOpen()) {
        p.check.cancel();
        redraw_ = true;
        return;
    }
    if (p.dialog.isOpen()) {
        close();
        return;
    }
    if (recorder_) recorder_->backKey();
    session_->runner().keyUp(engine::Key::Back);
}

void Window::close() {
    session_->engine().settings().flush();
    if (recorder_) recorder_->flush();
    open_ = false;
    // Gone from the screen at once; the sound device and the game are taken down after.
    SDL_HideWindow(window_);
}

void Window::cancelTouch() {
    // A touch held while the focus goes away would never see its release.
    if (pointer_ == Pointer::None) return;
    pointer_ = Pointer::None;
    if (touchOnCheck_)
        panels().check.touchCancelled();
    else
        session_->runner().input().touchCancelled();
    touchOnCheck_ = false;
}

void Window::enterBackground() {
    if (backgrounded_) return;
    backgrounded_ = true;
    cancelTouch();
    if (recorder_) recorder_->background();
    session_->background();
}

void Window::enterForeground() {
    if (!backgrounded_) return;
    backgrounded_ = false;
    if (recorder_) recorder_->foreground();
    session_->foreground();
}

void Window::toggleFullscreen() {
    const bool full = isFullscreen();
    fullscreenCheck_ = 0;
    if (!full) {
        // kept to come back to: without a window manager nobody tells SDL that the window kept its size
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        fullscreenCheck_ = kFullscreenAnswerSteps;
    } else {
        if (borderless_) SDL_SetWindowBordered(window_, SDL_TRUE);
        borderless_ = false;
        SDL_SetWindowFullscreen(window_, 0);
        if (windowed_.w > 0 && windowed_.h > 0) {
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
    }
    if (session_) followWindowSize();
    redraw_ = wholeFrame_ = true;
}

bool Window::isFullscreen() const {
    return borderless_ ||
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::checkFullscreen() {
    SDL_Rect screen;
    int w = 0, h = 0;
    if (!serverWindowSize(window_, &w, &h) ||
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0)
        return;
    if (w == screen.w && h == screen.h) return;
    // Nobody answered the fullscreen request (no window manager): the window covers the screen itself,
    // without a frame.
    engine::log("window", "no window manager made the window fullscreen; covering the screen instead");
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    borderless_ = true;
    if (session_) followWindowSize();
    redraw_ = wholeFrame_ = true;
}

void Window::followWindowSize() {
    session_->runner().setViewSize(size());
    // Touches come in window points, but a high-density screen may give the window more pixels than points:
    // the pictures' density follows the pixels drawn.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    const engine::Size design = session_->runner().designSize();
    session_->engine().textures().setDensity(
        engine::densityForView(static_cast<float>(w), static_cast<float>(h), design.width, design.height));
}

void Window::updatePointer(engine::Point view) {
    if (!session_) return;
    engine::SceneRunner& runner = session_->runner();
    const engine::Point world = runner.viewToDesign(view);
    const Panels& p = panels();
    const bool hand = p.check.isOpen() ? p.check.overButton(world)
                      : p.dialog.isOpen()
                          ? p.dialog.overButton(world)
                          : (saveButtonShown() && p.saveButton.hit(world)) || touchableAt(runner, world);
    if (hand == hand_) return;
    hand_ = hand;
    if (SDL_Cursor* c = hand ? handCursor_ : arrow_) SDL_SetCursor(c);
}

// --- drawing and screenshots ---

void Window::present() {
    if (!session_) return;
    if (screenshotWanted_) takeScreenshot();
    // A frame held for its pictures keeps the window's request for the next one.
    if (!drawFrame(false)) return;
    redraw_ = false;
    show(std::exchange(wholeFrame_, false));
    ++drawn_;
    finishOpening();
}

void Window::show(bool whole) {
    // A window drawn in software hands the screen only the rectangles that changed since the frame it shows:
    // the copy to the display server costs by the pixel, and most frames change a small part of the screen.
    // An exposed, resized or newly shown window gets the whole frame.
    if (!whole && surfaceWindow_) {
        const std::vector<render::PixelRect>& damage = drawer_->damage();
        if (damage.empty()) return; // the same pixels as on screen
        std::vector<SDL_Rect> rects;
        rects.reserve(damage.size());
        for (const render::PixelRect& r : damage)
            rects.push_back({r.x, r.y, r.width, r.height});
        if (SDL_RenderFlush(renderer_) == 0 &&
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0)
            return;
    }
    SDL_RenderPresent(renderer_);
}

void Window::followStillPointer() {
    // Targets come and go with the steps (a gate opens, an object slides in) under a pointer that stands.
    if (SDL_GetMouseFocus() != window_) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    updatePointer({static_cast<float>(x), static_cast<float>(y)});
}

void Window::takeScreenshot() {
    screenshotWanted_ = false;
    const std::string path = screenshotPath();
    std::string problem;
    if (saveScreenshot(path, &problem)) {
        *out_ << "screenshot saved to " << path << std::endl;
        engine::log("screenshot", "saved to " + path);
        notice_.show(game::say(session_->engine(), game::Text::ScreenshotSaved) +
                         std::filesystem::path(path).filename().string(),
                     kNoticeSteps);
    } else {
        engine::log("screenshot", problem);
        notice_.show(game::say(session_->engine(), game::Text::ScreenshotFailed), kNoticeSteps);
    }
    redraw_ = true;
}

bool Window::canKeepIceCream() const {
    return session_ && overlay() == nullptr && iceCreamToKeep(session_->runner());
}

bool Window::saveButtonShown() const {
    // The statistics line and the notice take the button's place over the scene while they show.
    return !notice_.isShown() && canKeepIceCream() && !session_->runner().statsOverlay();
}

void Window::saveIceCream() {
    const KeptPicture kept = keepIceCream(session_->runner(), picturesFolder());
    if (kept.ok) {
        *out_ << "picture saved to " << kept.path << std::endl;
        engine::log("picture", "saved to " + kept.path);
        notice_.show(game::say(session_->engine(), game::Text::ScreenshotSaved) +
                         std::filesystem::path(kept.path).filename().string(),
                     kNoticeSteps);
    } else {
        engine::log("picture", "not saved: " + kept.error);
        notice_.show(game::say(session_->engine(), game::Text::PictureFailed), kNoticeSteps);
    }
    redraw_ = true;
}

bool Window::drawFrame(bool force) {
    const engine::SceneRunner& runner = session_->runner();
    // The grown-up check or the quit question covers the statistics while it is open.
    const engine::Node* panel = overlay();
    const bool stats = runner.statsOverlay() && !panel;
    if (stats) updateStats();
    // The notice is the window's own word to the player: screenshots (forced frames) are taken without it.
    const engine::Node* shown = panel ? panel : stats ? statsRoot_.get() : nullptr;
    if (!shown && !force && notice_.isShown()) shown = &notice_.root();
    // So is the Save picture button, offered while there is an ice cream to keep (not beside the notice).
    if (!shown && !force && saveButtonShown()) shown = &panels().saveButton.root();
    drawer_->setOverlay(shown);
    if (!force) return drawer_->drawFrameIfChanged(runner, redraw_);
    drawer_->drawFrame(runner);
    return true;
}

void Window::updateStats() {
    if (!statsRoot_) {
        statsRoot_ = std::make_unique<engine::Node>();
        auto line = std::make_unique<engine::Label>();
        line->setFontSize(kStatsFontSize);
        line->setPivot({0.0f, 1.0f});
        statsLine_ = statsRoot_->add(std::move(line));
    }
    const engine::SceneRunner& runner = session_->runner();
    statsLine_->setPosition(kStatsMargin, runner.designSize().height - kStatsMargin);
    // The frame being drawn is counted: the line differs from frame to frame, so every frame is drawn.
    statsLine_->setText(std::to_string(drawn_ + 1) + " frames  " + std::to_string(steps_) + " steps  " +
                        std::to_string(runner.runningActionCount()) + " actions  " +
                        std::to_string(runner.pendingTimerCount()) + " timers");
}

bool Window::saveScreenshot(const std::string& path, std::string* error) {
    if (!session_) {
        if (error) *error = "no game runs in the window";
        return false;
    }
    // A screenshot shows the whole frame: this one waits for its pictures.
    drawer_->setWaitForPictures(true);
    drawFrame(true);
    drawer_->setWaitForPictures(false);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        if (error) *error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok && error) *error = std::string("cannot read the frame: ") + SDL_GetError();
    if (ok) ok = render::savePNG(shot, path, error);
    SDL_FreeSurface(shot);
    // The surface now holds the screenshot's frame, not the one on screen: the next frame is shown whole.
    redraw_ = wholeFrame_ = true;
    return ok;
}

std::string Window::screenshotPath() {
    namespace fs = std::filesystem;
    // Error codes throughout: a missing or unwritable folder or a link loop must not end the game.
    std::error_code ec;
    const fs::path dir = picturesFolder();
    fs::create_directories(dir, ec);
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    fs::path path = dir / (std::string("icecream-") + stamp + ".png");
    for (int n = 2; fs::exists(fs::symlink_status(path, ec)) && n < kMostScreenshotsASecond; ++n)
        path = dir / (std::string("icecream-") + stamp + "-" + std::to_string(n) + ".png");
    return path.string();
}

// --- the loop ---

void Window::showFirstFrame() {
    if (!session_ || minimised_ || !redraw_) return;
    // Nothing is on screen to keep while pictures decode: this frame waits for them.
    drawer_->setWaitForPictures(true);
    present();
    drawer_->setWaitForPictures(false);
}

void Window::waitForInput() {
    const double dt = session_->runner().frameInterval();
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    const double owed = owed_ + static_cast<double>(SDL_GetPerformanceCounter() - last_) * tick;
    // Asleep until the next step is due or input arrives.
    const int ms = std::max(0, static_cast<int>(std::ceil((dt - owed) * 1000.0)));
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms)) {
        handleEvent(e);
        handleEvents();
    }
}

int Window::runDueSteps(autoplay::Autoplayer* player) {
    const double dt = session_->runner().frameInterval();
    const Uint64 now = SDL_GetPerformanceCounter();
    owed_ += static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    int steps = 0;
    while (owed_ >= dt && steps < kMaxStepsPerFrame) {
        tickPlayer(player);
        stepOnce();
        owed_ -= dt;
        ++steps;
        ++steps_;
    }
    // A slow frame (a stall, a dragged window) is not caught up: the game just runs on from here.
    if (steps == kMaxStepsPerFrame) owed_ = std::min(owed_, dt);
    return steps;
}

void Window::advanceFrame(autoplay::Autoplayer* player) {
    if (!session_) return;
    handleEvents();
    if (!open_) return;
    tickPlayer(player);
    stepOnce();
    ++steps_;
    present();
}

void Window::stepCheck() {
    bridge::GrownUpCheck& check = panels().check;
    if (!check.isHolding()) return;
    // The bar grows while the button is held: every step shows it.
    redraw_ = true;
    if (!check.step(session_->runner().frameInterval())) return;
    const std::optional<std::string> url = check.takeAllowed();
    if (url && platform_) platform_->openNow(*url);
}

const engine::Node* Window::overlay() const {
    // Nothing is open over the scene before the panels are made.
    if (!panels_) return nullptr;
    if (panels_->check.isOpen()) return &panels_->check.root();
    return panels_->dialog.isOpen() ? &panels_->dialog.root() : nullptr;
}

void Window::stepOnce() {
    session_->step();
    if (recorder_) recorder_->step();
    stepCheck();
    if (notice_.step()) redraw_ = true;
    if (fullscreenCheck_ > 0 && --fullscreenCheck_ == 0) checkFullscreen();
    followStillPointer();
}

void Window::tickPlayer(autoplay::Autoplayer* player) {
    if (!player || player->status() != autoplay::Autoplayer::Status::Running) return;
    if (linger_ > 0) {
        --linger_;
        return;
    }
    const std::size_t before = player->movesDone();
    player->tick();
    // A viewer gets a second to see each list and each choice of the decoration.
    if (player->movesDone() > before && inDecoration(session_->runner())) linger_ = kLingerFrames;
}

void Window::reportAutoplay(const autoplay::Autoplayer* player) {
    if (!player || static_cast<int>(player->status()) == reported_) return;
    reported_ = static_cast<int>(player->status());
    if (player->status() == autoplay::Autoplayer::Status::Done)
        *out_ << "autoplay: all " << player->moveCount() << " moves played" << std::endl;
    else if (player->status() == autoplay::Autoplayer::Status::Failed)
        *out_ << "autoplay: " << player->failure() << std::endl;
}

int Window::run(autoplay::Autoplayer* player) {
    last_ = SDL_GetPerformanceCounter();
    owed_ = 0.0;
    showFirstFrame();
    finishOpening();
    while (open_) {
        waitForInput();
        if (!open_) break;
        const int steps = runDueSteps(player);
        reportAutoplay(player);
        // Nothing is drawn while minimised, nor when no step ran and the window asks for nothing.
        if (!minimised_ && (steps > 0 || redraw_)) present();
    }
    return player && player->status() == autoplay::Autoplayer::Status::Failed ? kExitAutoplayFailed : kExitOk;
}

bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

int runWindowed(const WindowOptions& options, SessionOptions sessionOptions, int autoplayFlavour,
                std::ostream& out, std::ostream& err) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err << kNoDisplayMessage << std::endl;
        engine::log("window", std::string("SDL_Init: ") + SDL_GetError());
        return kExitAutoplayFailed;
    }
    int status = kExitOk;
    {
        std::string problem;
        auto window = Window::open(options, &problem);
        if (!window) {
            err << "icecream: " << problem << std::endl;
            SDL_Quit();
            return kExitUsage;
        }
        DesktopPlatform platform;
        sessionOptions.platform = &platform;
        sessionOptions.audio = true;
        // The disk's syncs and the sound device wait until the first frame is on screen (below).
        sessionOptions.firstFrameFirst = true;
        sessionOptions.title = options.title;
        sessionOptions.view = window->size();
        Session session(std::move(sessionOptions), out, err);
        window->attach(session, out);
        window->guardLinks(platform);
        window->showFirstFrame();
        session.firstFrameShown();
        std::unique_ptr<autoplay::Autoplayer> player;
        if (autoplayFlavour != 0)
            player = std::make_unique<autoplay::Autoplayer>(autoplay::wholeGame(autoplayFlavour), session);
        status = window->run(player.get());
        if (const std::string lost = window->recordingError(); !lost.empty()) {
            err << "icecream: " << lost << std::endl;
            status = kExitUsage;
        }
    }
    SDL_Quit();
    return status;
}

} // namespace frontend
