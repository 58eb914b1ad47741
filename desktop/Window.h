// The desktop window: an SDL window and renderer showing the game, with mouse, touch, key and visibility
// events delivered to the engine, F11 fullscreen, F12 screenshots, the quit question, the pointer, input
// recording and fixed-step frame pacing that draws only what changed.
#pragma once

#include "Notice.h"
#include "QuitDialog.h"
#include "Recorder.h"
#include "SavePicture.h"
#include "Session.h"
#include "autoplay/Autoplay.h"
#include "bridge/GrownUpCheck.h"
#include "engine/Sprite.h"
#include "render/SdlRenderer.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;
union SDL_Event;

namespace frontend {

class DesktopPlatform;

// How to open the window.
struct WindowOptions {
    // Window pixels (one a design unit by default).
    int width = static_cast<int>(design::kSize.width), height = static_cast<int>(design::kSize.height);
    bool fullscreen = false; // desktop-sized fullscreen
    std::string title = "Ice Cream Maker";
    std::string iconFile;   // PNG shown as the window's icon; empty: none
    std::string recordFile; // the session's input is written here as a script; empty: not recorded
    // Buffers of the drawing surface (bits per channel, depth, stencil, samples; GL renderers only). The
    // game's own request replaces it when a session is attached.
    engine::SurfaceFormat surface;
};

// Needs SDL's video subsystem initialised; owns the SDL window and renderer.
class Window {
public:
    // Opens the window; nullptr and a message in `error` when no window can be made (or the recording
    // cannot be written). The renderer is the accelerated one, unless that is a software GL rasteriser (no
    // GPU): then SDL's own software renderer on the window's surface, which looks the same for less work.
    // SDL_RENDER_DRIVER in the environment overrides the choice.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's size in view pixels (what touches are measured in).
    engine::Size size() const;
    // Delivers this window's input and lifecycle events to `session` from now on (not owned; must outlive
    // the window's use of it), gives the runner the window's size and answers the host's quit request.
    // When the game asked for another drawing surface than the window has, the window is made anew with
    // it (kept as it is, with a log line, if that fails).
    void attach(Session& session, std::ostream& out);
    // Every web address `platform` accepts from now on waits for the grown-up check drawn over the scene,
    // and is opened through it once the check passed (`platform` must outlive the window's use of it).
    void guardLinks(DesktopPlatform& platform);
    // Handles every pending event; false once the window was closed (the settings are flushed then).
    bool handleEvents();
    // Handles one event (tests feed synthetic ones).
    void handleEvent(const SDL_Event& event);
    // Draws the running scene (and the quit question) and presents it when it differs from the frame on
    // screen or the window asked for a redraw; saves a screenshot first if F12 asked for one. While the
    // runner's statistics overlay is on, every frame is drawn, with a line of statistics at the top left.
    void present();
    // Puts the launched scene on screen at once, its pictures decoded first, when nothing has been drawn
    // since attach (drawing changes no state); run() does it too, so calling it first is optional.
    void showFirstFrame();
    // Runs until the window is closed: sleeps until the next fixed step is due (or input arrives), runs the
    // steps owed (at most a few), then presents. With `player`, it ticks before every step and lingers a
    // second after each move in the decoration scene. Returns an ExitStatus.
    int run(autoplay::Autoplayer* player);
    // One frame off the clock (tests, tools): the pending events, `player` ticked as the loop ticks it
    // (lingering included), one fixed step (recorded like the loop's steps), then present().
    void advanceFrame(autoplay::Autoplayer* player = nullptr);
    // Draws the current frame and saves it as PNG at `path`; false with a message in `error`.
    bool saveScreenshot(const std::string& path, std::string* error);
    // Where F12 saves: the pictures folder (created if missing) and a timestamped new file name.
    static std::string screenshotPath();
    // F11: fullscreen on the window's screen, or back to the window's earlier place and size. Without a
    // window manager the window covers the screen frameless instead (checked a quarter second later).
    void toggleFullscreen();
    // True while the window is fullscreen or covers the screen in its stead.
    bool isFullscreen() const;
    // Why the recording (WindowOptions::recordFile) lost input: the first write error, written up to this
    // moment; empty while every line was written or nothing is recorded.
    std::string recordingError();
    // True while the window is minimised or hidden (not merely out of focus).
    bool isBackgrounded() const { return backgrounded_; }
    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The drawing surface the window was made with.
    const engine::SurfaceFormat& surfaceFormat() const { return options_.surface; }
    // SDL's name of the renderer in use ("software", "opengl", ...).
    std::string rendererName() const;
    // Frames presented and fixed steps run so far.
    unsigned long long framesDrawn() const { return drawn_; }
    unsigned long long stepsRun() const { return steps_; }
    // What draws the frames (its caches and counters), while the window is open.
    const render::SdlRenderer& drawer() const { return *drawer_; }
    // The quit question (open while it is shown).
    const QuitDialog& quitDialog() const { return panels().dialog; }
    // The grown-up check before a link leaves the game (open while it is shown).
    const bridge::GrownUpCheck& grownUpCheck() const { return panels().check; }
    // The short notice at the bottom (after F12 and Save picture: the file's name).
    const Notice& notice() const { return notice_; }
    // The "Save picture" button, and whether it is offered now: in the decoration scene while its ice cream
    // is on show, with no question, statistics line or notice over the scene.
    const SaveButton& saveButton() const { return panels().saveButton; }
    bool saveButtonShown() const;
    // True while the pointer shows the hand.
    bool pointerIsHand() const { return hand_; }
    // Re-evaluates the pointer at view point `view` (done on every mouse move and after every step).
    void updatePointer(engine::Point view);

private:
    // The panels drawn over the scene. Their words are laid out with the font files, which the first frame
    // need not wait for: they are made just after it, or on first use if that comes sooner.
    struct Panels {
        QuitDialog dialog;
        bridge::GrownUpCheck check;
        SaveButton saveButton;
    };
    Panels& panels() const;
    // Words the panels in the attached session's language.
    void speakPanels(Panels& p) const;
    // What the first frame need not wait for, done once just after it is on screen: the window's icon, the
    // pointer's shapes and the panels.
    void finishOpening();
    // Hands the window's size to the game (view points) and picks the pictures' density by its pixels.
    void followWindowSize();
    Window() = default;
    bool createRenderer(const WindowOptions& options, std::string* error);
    // Makes the drawer of the window's renderer (after createRenderer).
    void makeDrawer();
    // Draws the frame (see present): at once with `force`, else only when it changed; true when it drew.
    bool drawFrame(bool force);
    // Puts the frame just drawn on screen: all of it with `whole`, else what changed since the last.
    void show(bool whole);
    // Brings the statistics line up to date (made on first use).
    void updateStats();
    // Makes the window and renderer anew with `format` (see attach).
    void remakeSurface(const engine::SurfaceFormat& format);
    void onWindowEvent(const SDL_Event& e);
    void onMouseEvent(const SDL_Event& e);
    void onFingerEvent(const SDL_Event& e);
    void onKeyUp(const SDL_Event& e);
    void enterBackground();
    void enterForeground();
    // Ends a held touch as cancelled (the focus went away before its release).
    void cancelTouch();
    void beginTouch(engine::Point view);
    void moveTouch(engine::Point view);
    void endTouch(engine::Point view);
    void backKey();
    void close();
    void waitForInput();
    int runDueSteps(autoplay::Autoplayer* player);
    // Re-evaluates the pointer where the mouse stands, when it is over the window.
    void followStillPointer();
    // The grown-up check's hold grows by one fixed step; opens the page when it is complete.
    void stepCheck();
    // What is drawn over the scene now: the grown-up check, the quit question or nothing.
    const engine::Node* overlay() const;
    void tickPlayer(autoplay::Autoplayer* player);
    // One fixed step of the game, the recording, the notice and the fullscreen check.
    void stepOnce();
    // Makes the window cover the screen itself when no window manager made it fullscreen.
    void checkFullscreen();
    // Saves the F12 screenshot and says so on screen.
    void takeScreenshot();
    // True when Save picture (the button or Ctrl+S) may keep the ice cream now: it is on show and no
    // question is open over it.
    bool canKeepIceCream() const;
    // Saves the dressed ice cream into the pictures folder and says so on screen.
    void saveIceCream();
    void reportAutoplay(const autoplay::Autoplayer* player);

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<render::SdlRenderer> drawer_;
    std::unique_ptr<Recorder> recorder_;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* handCursor_ = nullptr;
    Session* session_ = nullptr;
    std::ostream* out_ = nullptr;
    mutable std::unique_ptr<Panels> panels_; // made by panels()
    DesktopPlatform* platform_ = nullptr;    // opens what the check lets through; not owned
    bool touchOnCheck_ = false;              // the touch down began while the check was shown
    Notice notice_;
    // The statistics line, a tree of its own drawn over the scene like the quit question.
    std::unique_ptr<engine::Node> statsRoot_;
    engine::Label* statsLine_ = nullptr;
    bool open_ = true;
    bool opened_ = false; // finishOpening() has run
    bool backgrounded_ = false;
    bool minimised_ = false;
    bool screenshotWanted_ = false;
    bool redraw_ = true; // the window needs a frame whatever changed (shown, exposed, resized, dialog)
    // The screen lost what it showed or the surface holds another frame (shown, exposed, resized, a
    // screenshot drawn): the next frame shown goes to the screen whole, not only where it changed.
    bool wholeFrame_ = true;
    bool surfaceWindow_ = false; // SDL's software renderer draws into the window's own surface
    bool hand_ = false;
    // The one touch: the left mouse button or the first finger down.
    enum class Pointer { None, Mouse, Finger } pointer_ = Pointer::None;
    long long finger_ = 0;
    unsigned long long drawn_ = 0, steps_ = 0;
    // Steps left before the window checks that fullscreen happened; true while it covers the screen as a
    // frameless window instead.
    int fullscreenCheck_ = 0;
    bool borderless_ = false;
    // The window's place and size before fullscreen (window pixels; zero size: never fullscreen yet).
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;
    // Fixed-step pacing: seconds of game time owed, measured from `last` (performance counter ticks).
    double owed_ = 0.0;
    std::uint64_t last_ = 0;
    // Autoplay: frames left to linger before the next move, and the last status reported.
    int linger_ = 0;
    int reported_ = 0;
};

// The one line a window run gives when there is no display to open a window on.
inline constexpr const char* kNoDisplayMessage =
    "no display: start it inside a desktop session, or use --headless";

// True when the environment names a display a window can open on: DISPLAY or WAYLAND_DISPLAY set, or a
// video driver chosen by hand with SDL_VIDEODRIVER (a console's kmsdrm, say).
bool displayAvailable();

// The whole windowed game: SDL start-up, window, session, optional autoplayer, the loop, shut-down.
// `autoplayFlavour` 0 = play by hand. Returns an ExitStatus.
int runWindowed(const WindowOptions& window, SessionOptions session, int autoplayFlavour, std::ostream& out,
                std::ostream& err);

} // namespace frontend
