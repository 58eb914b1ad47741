// One run of the game in this process: the engine, the desktop's host and platform, the launch, input by
// design point, the state dump, offscreen screenshots and the headless script runner.
#pragma once

#include "Script.h"
#include "app/Design.h"
#include "autoplay/Autoplay.h"
#include "bridge/Host.h"
#include "engine/Engine.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace render {
class OffscreenCanvas;
} // namespace render

namespace frontend {

class ConsoleHost;

// Where `--until` stops the autoplayer: the making scene's stage first equal to a value, or the decoration
// scene running.
struct StopGoal {
    enum class Kind { None, Stage, Decoration } kind = Kind::None;
    int stage = 0;
    // "stage=N" or "decoration"; nullopt-like Kind::None with `error` set when the text is neither.
    static StopGoal parse(const std::string& text, std::string* error);
    // True when the running scene has reached the goal.
    bool reached(engine::SceneRunner& runner) const;
    std::string describe() const;
};

// How to start a session.
struct SessionOptions {
    std::string assetDir = "assets";
    std::string settingsFile; // empty: the user's default settings file
    std::string language;     // catalogue name of the language the game speaks; empty: English
    bool audio = false;       // open a real sound device (the window does)
    // Put off what the first frame need not wait for, the launch's settings writes and the sound device,
    // until firstFrameShown() (the window).
    bool firstFrameFirst = false;
    std::string title = "Ice Cream Maker";
    engine::Size view = design::kSize; // view pixels (one a design unit by default)
    // Platform for web addresses (not owned; must outlive the session); nullptr = headless (named on `out`).
    engine::Platform* platform = nullptr;
    // Start the game (icecream_app_init and the launch handler). Tests turn this off to run their own scene.
    bool launch = true;
    // Write a console line for every host call and web address (`icecream --verbose`); else they are
    // only recorded (the dump's host section).
    bool hostLines = true;
};

// Exit statuses of the front end: 1 is a run that failed (an autoplayer move timed out, the assets are not
// there), 2 a bad option, script line or file.
enum ExitStatus { kExitOk = 0, kExitAutoplayFailed = 1, kExitUsage = 2 };

// Owns the engine for its lifetime; at most one session exists at a time (the engine is a process-wide
// current object). Console lines (host calls, script messages) go to `out`, errors to `err`; both must
// outlive the session.
class Session : public autoplay::Input {
public:
    Session(SessionOptions options, std::ostream& out, std::ostream& err);
    // Flushes the settings, then shuts the game down.
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Engine& engine() { return *engine_; }
    // The desktop's host: every host call of the game goes through it.
    ConsoleHost& host() { return *host_; }
    engine::SceneRunner& runner() override { return engine_->runner(); }

    // With firstFrameFirst, call once the first frame is on screen and before the first step: writes the
    // settings the launch changed and opens the sound device (with `audio`). Nothing otherwise.
    void firstFrameShown();
    // One fixed step of game time.
    void step();
    // Steps for `seconds` of game time, rounded up to whole frames.
    void wait(double seconds);

    // Input at design points (origin bottom left), mapped to view pixels like a real touch.
    void touchDown(engine::Point design) override;
    void touchMove(engine::Point design) override;
    void touchUp(engine::Point design) override;
    void backKey() override;
    // Down, one frame, up.
    void tap(engine::Point design);
    // Down at `from`, a move every frame for `seconds` along the line to `to`, up at `to`.
    void drag(engine::Point from, engine::Point to, double seconds);
    // The application delegate's background and foreground handlers (nothing if no delegate exists).
    void background();
    void foreground();

    // Writes the engine's dumpState() to `path` (whole or not at all); false with a message in `error`.
    bool dump(const std::string& path, std::string* error);
    // Renders the current frame offscreen at the view size and writes it as PNG; false with a message.
    bool screenshot(const std::string& path, std::string* error);

    // Runs parsed commands in order; a command that fails stops the run with a message naming its line.
    // Returns an ExitStatus.
    int run(const std::vector<Command>& commands, const std::string& scriptName = "script");
    // Plays `moves` headless until done or failed; reports on `out`/`err`. Returns an ExitStatus.
    int autoplay(std::vector<autoplay::AutoMove> moves);
    // As autoplay(moves), but stops in the first frame in which `goal` holds (checked before every frame);
    // failing when the moves end without reaching it.
    int autoplayUntil(std::vector<autoplay::AutoMove> moves, const StopGoal& goal);

private:
    SessionOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<ConsoleHost> host_;
    std::unique_ptr<engine::Platform> ownPlatform_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<render::OffscreenCanvas> canvas_;
    std::unique_ptr<std::ostream> silent_; // where host lines go when they are not shown
    bool launched_ = false;
};

} // namespace frontend
