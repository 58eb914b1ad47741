// The desktop window and its main loop.
#include "Window.h"

#include "Services.h"
#include "Session.h"
#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ostream>

namespace frontend {

namespace {
// At most this many fixed steps per drawn frame; a longer stall is dropped instead of caught up.
constexpr int kMaxStepsPerFrame = 4;
// Names tried for the screenshots of one second before the last is replaced.
constexpr int kMostScreenshotsASecond = 1000;
} // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        if (error) *error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    w->drawer_ = std::make_unique<Renderer>(w->renderer_);
    return w;
}

Window::~Window() {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

engine::Size Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::attach(Session& session, std::ostream& out) {
    session_ = &session;
    out_ = &out;
    session.director().setFrameSize(size());
}

bool Window::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
    return open_;
}

void Window::beginTouch(engine::Vec2 view) {
    session_->director().handleTouchBegan(view);
}

void Window::endTouch(engine::Vec2 view) {
    pointer_ = Pointer::None;
    session_->director().handleTouchEnded(view);
}

void Window::handleEvent(const SDL_Event& e) {
    if (!session_) return;
    engine::Director& director = session_->director();
    const engine::Size view = size();
    switch (e.type) {
    case SDL_QUIT:
        session_->engine().settings().flush();
        open_ = false;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != SDL_GetWindowID(window_)) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            director.setFrameSize(view);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            minimised_ = false;
            enterForeground();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            session_->engine().settings().flush();
            open_ = false;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also produce mouse events; the finger events below already carry those touches.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (pointer_ != Pointer::None) break;
        pointer_ = Pointer::Mouse;
        beginTouch({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || pointer_ != Pointer::Mouse) break;
        director.handleTouchMoved({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (pointer_ != Pointer::Mouse) break;
        endTouch({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
    case SDL_FINGERDOWN:
        if (pointer_ != Pointer::None) break;
        pointer_ = Pointer::Finger;
        finger_ = e.tfinger.fingerId;
        beginTouch({e.tfinger.x * view.width, e.tfinger.y * view.height});
        break;
    case SDL_FINGERMOTION:
        if (pointer_ != Pointer::Finger || e.tfinger.fingerId != finger_) break;
        director.handleTouchMoved({e.tfinger.x * view.width, e.tfinger.y * view.height});
        break;
    case SDL_FINGERUP:
        if (pointer_ != Pointer::Finger || e.tfinger.fingerId != finger_) break;
        endTouch({e.tfinger.x * view.width, e.tfinger.y * view.height});
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
        if (e.key.keysym.sym == SDLK_F12) screenshotWanted_ = true;
        break;
    case SDL_KEYUP:
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            director.handleKeyReleased(engine::KeyCode::Back);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void Window::enterBackground() {
    if (backgrounded_) return;
    backgrounded_ = true;
    // A touch held while the focus goes away would never see its release.
    if (pointer_ != Pointer::None) {
        pointer_ = Pointer::None;
        session_->director().getEventDispatcher()->touchCancelled();
    }
    session_->background();
}

void Window::enterForeground() {
    if (!backgrounded_) return;
    backgrounded_ = false;
    session_->foreground();
}

void Window::toggleFullscreen() {
    const bool full =
        (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (session_) session_->director().setFrameSize(size());
}

void Window::present() {
    if (!session_) return;
    if (screenshotWanted_) {
        screenshotWanted_ = false;
        const std::string path = screenshotPath();
        std::string problem;
        if (saveScreenshot(path, &problem))
            *out_ << "screenshot saved to " << path << std::endl;
        else
            engine::log("screenshot", problem);
    }
    drawer_->drawFrame(session_->director());
    SDL_RenderPresent(renderer_);
    ++drawn_;
}

bool Window::saveScreenshot(const std::string& path, std::string* error) {
    if (!session_) {
        if (error) *error = "no game runs in the window";
        return false;
    }
    drawer_->drawFrame(session_->director());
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
    if (ok) ok = savePNG(shot, path, error);
    SDL_FreeSurface(shot);
    return ok;
}

std::string Window::screenshotPath() {
    namespace fs = std::filesystem;
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    std::error_code ec;
    // Error codes throughout: a deleted current folder or a link loop must not end the game.
    fs::path dir = pictures && *pictures ? fs::path(pictures) : fs::current_path(ec);
    if (dir.empty()) dir = ".";
    fs::create_directories(dir, ec);
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    fs::path path = dir / (std::string("icecream-") + stamp + ".png");
    for (int n = 2; fs::exists(fs::symlink_status(path, ec)) && n < kMostScreenshotsASecond; ++n)
        path = dir / (std::string("icecream-") + stamp + "-" + std::to_string(n) + ".png");
    return path.string();
}

int Window::run(autoplay::Autoplayer* player) {
    const double dt = session_->director().getAnimationInterval();
    const double tickSeconds = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0.0;
    auto reported = autoplay::Autoplayer::Status::Running;
    while (handleEvents()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        owed += static_cast<double>(now - last) * tickSeconds;
        last = now;
        int steps = 0;
        while (owed >= dt && steps < kMaxStepsPerFrame) {
            if (player) player->tick();
            session_->step();
            owed -= dt;
            ++steps;
        }
        // A slow frame (a stall, a dragged window) is not caught up: the game just runs on from here.
        if (steps == kMaxStepsPerFrame) owed = std::min(owed, dt);
        if (player && player->status() != reported) {
            reported = player->status();
            if (reported == autoplay::Autoplayer::Status::Done)
                *out_ << "autoplay: all " << player->moveCount() << " moves played" << std::endl;
            else if (reported == autoplay::Autoplayer::Status::Failed)
                *out_ << "autoplay: " << player->failure() << std::endl;
        }
        present();
        // Minimised windows and renderers without vsync would otherwise spin.
        if (minimised_ || steps == 0) SDL_Delay(minimised_ ? 20 : 1);
    }
    return player && player->status() == autoplay::Autoplayer::Status::Failed ? kExitAutoplayFailed : kExitOk;
}

int runWindowed(const WindowOptions& options, SessionOptions sessionOptions, int autoplayFlavour,
                std::ostream& out, std::ostream& err) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err << "icecream: cannot start the display: " << SDL_GetError() << std::endl;
        return kExitUsage;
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
        sessionOptions.title = options.title;
        sessionOptions.view = window->size();
        Session session(std::move(sessionOptions), out, err);
        window->attach(session, out);
        std::unique_ptr<autoplay::Autoplayer> player;
        if (autoplayFlavour != 0)
            player = std::make_unique<autoplay::Autoplayer>(autoplay::wholeGame(autoplayFlavour), session);
        status = window->run(player.get());
    }
    SDL_Quit();
    return status;
}

} // namespace frontend
