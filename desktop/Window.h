// The desktop window: an SDL window and renderer showing the game, with mouse, touch, key and focus events
// delivered to the engine, F11 fullscreen, F12 screenshots and fixed-step frame pacing.
#pragma once

#include "Renderer.h"
#include "Session.h"
#include "autoplay/Autoplay.h"

#include <iosfwd>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace frontend {

// How to open the window.
struct WindowOptions {
    int width = 1024, height = 768; // window pixels
    bool fullscreen = false;        // desktop-sized fullscreen
    std::string title = "Ice Cream Maker";
};

// Needs SDL's video subsystem initialised; owns the SDL window and renderer.
class Window {
public:
    // Opens the window (accelerated renderer with vsync, software if that fails); nullptr and a message in
    // `error` when no window can be made.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's size in view pixels (what touches are measured in).
    engine::Size size() const;
    // Delivers this window's input and lifecycle events to `session` from now on (not owned; must outlive
    // the window's use of it) and gives the director the window's size.
    void attach(Session& session, std::ostream& out);
    // Handles every pending event; false once the window was closed (the settings are flushed then).
    bool handleEvents();
    // Handles one event (tests feed synthetic ones).
    void handleEvent(const SDL_Event& event);
    // Draws the running scene and presents it; saves a screenshot first if F12 asked for one.
    void present();
    // Runs until the window is closed: real time is accumulated and spent in fixed steps, at most a few per
    // drawn frame. With `player`, it ticks before every step. Returns an ExitStatus.
    int run(autoplay::Autoplayer* player);
    // Draws the current frame and saves it as PNG at `path`; false with a message in `error`.
    bool saveScreenshot(const std::string& path, std::string* error);
    // Where F12 saves: $XDG_PICTURES_DIR if set, else the current folder; a timestamped new file name.
    static std::string screenshotPath();
    void toggleFullscreen();
    // True between a lost focus (or minimising) and the return.
    bool isBackgrounded() const { return backgrounded_; }
    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Frames presented so far.
    unsigned long long framesDrawn() const { return drawn_; }

private:
    Window() = default;
    void enterBackground();
    void enterForeground();
    void beginTouch(engine::Vec2 view);
    void endTouch(engine::Vec2 view);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Renderer> drawer_;
    Session* session_ = nullptr;
    std::ostream* out_ = nullptr;
    bool open_ = true;
    bool backgrounded_ = false;
    bool minimised_ = false;
    bool screenshotWanted_ = false;
    // The one touch: the left mouse button or the first finger down.
    enum class Pointer { None, Mouse, Finger } pointer_ = Pointer::None;
    long long finger_ = 0;
    unsigned long long drawn_ = 0;
};

// The whole windowed game: SDL start-up, window, session, optional autoplayer, the loop, shut-down.
// `autoplayFlavour` 0 = play by hand. Returns an ExitStatus.
int runWindowed(const WindowOptions& window, SessionOptions session, int autoplayFlavour, std::ostream& out,
                std::ostream& err);

} // namespace frontend
