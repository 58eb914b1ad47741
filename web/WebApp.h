// The web front end: one game in the page, stepped in fixed steps of the frame interval from the page's
// animation frames, fed with the page's pointer, key and visibility events.
#pragma once

#include "CanvasDraw.h"
#include "autoplay/Autoplay.h"
#include "bridge/GrownUpCheck.h"
#include "bridge/Host.h"
#include "engine/Engine.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace web {

// The page's host object (site/host.js) answers the game's host calls: it logs them.
class PageHost : public bridge::Host {
public:
    bool callStaticVoid(const std::string& hostClass, const std::string& method) override;
};

// Web addresses open in a new tab, behind the game's grown-up check (drawn over the game, as on the
// desktop): the address is handed to `check`, which the page's game answers with its own touches.
class PagePlatform : public engine::Platform {
public:
    bool openWebAddress(const std::string& url) override;
    std::string name() const override { return "web"; }
    bridge::GrownUpCheck* check = nullptr; // not owned; the page's game sets it before the launch
};

// A press the guide wants made with the real pointer: design points (origin bottom left), how long the
// finger moves, or the Back key.
struct GuidedPress {
    autoplay::AutoMove::Kind kind = autoplay::AutoMove::Kind::Tap;
    engine::Point from, to;
    int frames = 0;
    std::string note;
};

// Plays the autoplayer's move table without touching the game: each press it would make is held for the
// page (a browser test) to make with real pointer events; the next move waits until the page says it did.
class Guide : public autoplay::Input {
public:
    Guide(engine::SceneRunner& runner, int flavour);
    engine::SceneRunner& runner() override { return runner_; }
    void touchDown(engine::Point design) override;
    void touchMove(engine::Point design) override;
    void touchUp(engine::Point design) override;
    void backKey() override;
    // One frame of the guide: looks for the next press unless one is waiting to be made.
    void tick();
    // The press waiting to be made, if any.
    const std::optional<GuidedPress>& pending() const { return pending_; }
    // The page made the waiting press.
    void made() { pending_.reset(); }
    // True from the moment a press is wanted until the page's finger (or Back key) begins it: the game waits
    // for the finger then, as it would for a player's hand, so the press meets the state it was aimed at.
    bool awaitingFinger() const { return pending_.has_value() && !begun_; }
    // The page's finger went down or its Back key was released.
    void begun() { begun_ = true; }
    autoplay::Autoplayer& player() { return player_; }

private:
    engine::SceneRunner& runner_;
    autoplay::Autoplayer player_;
    std::optional<GuidedPress> pending_;
    bool down_ = false;
    bool begun_ = false;
};

// How the page's animation frames step the game.
enum class Pace {
    // Production: the fixed steps the page's clock owes, at most a few a frame.
    RealTime,
    // Only icecream_steps steps the game (browser tests that compare frames); frames are still drawn.
    Manual,
    // Browser tests' quick pace: while nothing is pressed a frame runs as many fixed steps as it may hold
    // (until the guide wants its next press); while a finger is down or a guided press is under way, one
    // step a frame, so each press meets the frames it meets in real time. The game's clock stays the
    // fixed-step clock.
    Fast,
};

// All state of the page's game.
struct WebApp {
    PageHost host;
    PagePlatform platform;
    std::unique_ptr<engine::Engine> engine;
    CanvasDraw draw;
    std::unique_ptr<Guide> guide;
    // The question before a link leaves the game; while it is open it takes the touches that begin on it.
    bridge::GrownUpCheck check;
    bool touchOnCheck = false; // the finger now down went down while the check was open
    double lastTime = -1.0;    // page clock of the last animation frame, ms
    double owed = 0.0;         // game time the page's clock is ahead of the game, s
    int flushes = 0;           // settings flushes already copied to the browser's storage
    Pace pace = Pace::RealTime;
    bool fingerDown = false; // the page's finger is on the game (between its down and its up or cancel)
    // Label lines shown during autoplayed games: label name, font size, text, width, line height.
    std::set<std::tuple<std::string, float, std::string, float, float>> seenLabels;
};

// Adds the running scene's label lines (those with text) to `seen`.
void collectLabels(const engine::SceneRunner& runner,
                   std::set<std::tuple<std::string, float, std::string, float, float>>& seen);

} // namespace web
