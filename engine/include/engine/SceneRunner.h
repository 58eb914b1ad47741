// The scene runner: runs one scene at a time, advances scene time in fixed steps, replaces scenes (at once or
// through a fade), pauses and resumes, and maps the view onto the design size.
#pragma once

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;

// Buffers the game asks for when the drawing surface is made (bits per channel, depth, stencil, samples).
struct SurfaceFormat {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
    bool operator==(const SurfaceFormat&) const = default;
};

// Owned by the Engine; one per engine.
//
// Time: each advanceFrame() is one fixed step of frameInterval() seconds of scene time. In each step the
// actions of the shown scenes advance, then their timers; scene changes asked for meanwhile take effect at
// the end of the step. Scene time stops only while paused. During a fade both scenes keep their time (the
// outgoing one until the dark midpoint, the incoming one from the moment it was made), and only input is
// held back.
class SceneRunner {
public:
    SceneRunner();
    ~SceneRunner();
    SceneRunner(const SceneRunner&) = delete;
    SceneRunner& operator=(const SceneRunner&) = delete;

    // --- scenes -----------------------------------------------------------------------------------------
    // Starts the first scene (or replaces the running one, like replace); the runner owns it.
    void run(std::unique_ptr<Scene> scene);
    // Replaces the running scene at once. Takes effect when the current callback returns (the old scene is
    // destroyed then, never under its own feet).
    void replace(std::unique_ptr<Scene> scene);
    // Replaces the running scene through a fade to black and back over `seconds`. The new scene is shown
    // from the dark midpoint on; no input reaches either scene until the fade ends.
    void replaceWithFade(std::unique_ptr<Scene> scene, float seconds);
    // The scene being shown (the outgoing one during the first half of a fade); nullptr before the first.
    Scene* runningScene() const;
    // The scene a fade is bringing in, made but not shown until the dark midpoint; nullptr at other times.
    // Drawing may look at it to get its pictures ready; nothing that steers the game does.
    Scene* incomingScene() const { return fading_ ? pending_.get() : nullptr; }
    // True while a fade runs.
    bool isFading() const;
    // Darkness of the fade overlay now, 0 (none) to 1 (black).
    float fadeDarkness() const;

    // --- time -------------------------------------------------------------------------------------------
    // Advances one fixed step: actions, then timers, then pending scene changes.
    void advanceFrame();
    // Stops scene time: no action or timer advances until resume().
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Seconds of scene time per fixed step; 1/60 by default.
    void setFrameInterval(double seconds) { interval_ = seconds; }
    double frameInterval() const { return interval_; }
    // Scene time in seconds (stops while paused).
    double sceneTime() const { return time_; }
    // Fixed steps run so far (paused ones included).
    std::uint64_t frameCount() const { return frames_; }
    // Whether a front end should draw its frame statistics over the picture; on until the game says.
    void setStatsOverlay(bool on) { stats_ = on; }
    bool statsOverlay() const { return stats_; }

    // --- view and design size -----------------------------------------------------------------------------
    // The size scenes lay themselves out in (design units; the engine's config gives the first); the view
    // shows it stretched in x and y to fill it. Sizes without area are ignored with a log line.
    void setDesignSize(Size design);
    Size designSize() const { return design_; }
    // The view's size in pixels, set by the front end.
    void setViewSize(Size pixels);
    Size viewSize() const { return view_; }
    // View point (pixels, origin top left) -> design point (origin bottom left).
    Point viewToDesign(Point view) const;
    // Design point -> view point.
    Point designToView(Point design) const;
    // True once a front end (or the game) has installed a view.
    bool hasView() const { return hasView_; }
    // Called with the view size (pixels) and the design size (units) whenever either changes; one listener
    // (the engine's, which picks the pictures' density), replaced by a later call.
    void setViewListener(std::function<void(Size view, Size design)> listener) {
        viewListener_ = std::move(listener);
    }
    // Installs a view of `pixels` (the front end does this before launch; the game may when none exists).
    void setView(const std::string& title, Size pixels);
    const std::string& viewTitle() const { return viewTitle_; }
    // The drawing surface the game asked for at launch; the front end makes its surface with it.
    void setSurfaceFormat(SurfaceFormat f) { surface_ = f; }
    SurfaceFormat surfaceFormat() const { return surface_; }

    // --- input ------------------------------------------------------------------------------------------
    // The router that hands touches and keys to the running scene's handlers.
    InputRouter& input() { return router_; }
    const InputRouter& input() const { return router_; }
    // Front-end entry points, points in view pixels; held back during a fade and before the first scene.
    void touchDown(Point view);
    void touchMove(Point view);
    void touchUp(Point view);
    void keyUp(Key key);

    // --- inspection -------------------------------------------------------------------------------------
    // Running actions and pending timers of every scene (for the state dump and benchmarks).
    std::size_t runningActionCount() const;
    std::size_t pendingTimerCount() const;

private:
    friend class Node;
    friend class Engine;
    friend class Action;
    struct ActionEntry;
    struct TimerEntry;
    ActionHandle addAction(std::unique_ptr<Action> action, Node* target);
    // Stops the actions of `target`: the one `handle` names, or every one when `handle` is empty.
    void removeActions(const Node* target, ActionHandle handle);
    bool hasAction(const Node* target, ActionHandle handle) const;
    std::size_t countActionsFor(const Node* target) const;
    void addTimer(Node* owner, std::function<void(float)> fn, float interval, bool once,
                  const std::string& key);
    // Cancels the timers of `owner`: those named `key`, or all of them when `key` is null.
    void removeTimers(const Node* owner, const std::string* key);
    bool hasTimer(const Node* owner, const std::string& key) const;
    // Drops every action, timer and handler of `node` (from Node's destructor).
    void forgetNode(const Node* node);
    // True when `node` belongs to a scene whose time runs now (the shown one, or either side of a fade).
    bool hasTime(const Node* node) const;
    // Destroys every scene (running, pending, retired) and drops every action and timer.
    void closeScenes();
    void setPending(std::unique_ptr<Scene> scene);
    void applyPendingScene();
    void advanceFade(double dt);
    void runActions(float dt);
    void runTimers(float dt);
    void sweepActions();
    void sweepTimers();

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    // Pending scenes replaced from inside a step, destroyed once the step is over.
    std::vector<std::unique_ptr<Scene>> retired_;
    float fadeLength_ = 0.0f;
    double fadeElapsed_ = 0.0;
    bool fading_ = false;
    bool paused_ = false;
    bool stats_ = true;
    double interval_ = 1.0 / 60.0;
    double time_ = 0.0;
    std::uint64_t frames_ = 0;
    std::uint64_t nextSerial_ = 0;
    // A unit square until the engine's config, the game or the front end give the real sizes.
    Size design_{1.0f, 1.0f};
    Size view_{1.0f, 1.0f};
    std::function<void(Size, Size)> viewListener_;
    bool hasView_ = false;
    std::string viewTitle_;
    SurfaceFormat surface_;
    InputRouter router_;
    std::vector<std::unique_ptr<ActionEntry>> actions_;
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    int inStep_ = 0;
    // The action entry being advanced now and whether it was stopped from inside its own advance.
    const ActionEntry* stepping_ = nullptr;
    bool steppingStopped_ = false;
};

} // namespace engine
