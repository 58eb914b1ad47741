// The scene runner: runs one scene at a time, advances scene time in fixed steps, replaces scenes (at once or
// through a fade), pauses and resumes, and maps the view onto the design resolution.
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

// Buffers the host is asked for when the drawing surface is made.
struct SurfaceFormat {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
};

// How the design area maps onto the view. ExactFit stretches x and y independently to fill the view.
enum class ResolutionPolicy { ExactFit };

// Owned by the Engine; there is one per engine.
class SceneRunner {
public:
    SceneRunner();
    ~SceneRunner();
    // The runner of the current engine.
    static SceneRunner* getInstance();

    // --- scenes -------------------------------------------------------------------------------------------
    // Starts the first scene; the runner owns it.
    void run(std::unique_ptr<Scene> scene);
    // Replaces the running scene at once. Takes effect when the current callback returns (the old scene is
    // destroyed then, never under its own feet).
    void replace(std::unique_ptr<Scene> scene);
    // Replaces the running scene through a fade over `seconds` (dark at the midpoint). During the fade no
    // input reaches either scene and neither scene's time runs; the new scene starts when the fade ends.
    void replaceWithFade(std::unique_ptr<Scene> scene, float seconds);
    // The scene being shown (the outgoing one during the first half of a fade); nullptr before the first.
    Scene* runningScene() const;
    // True while a fade runs.
    bool isFading() const;
    // Darkness of the fade overlay now, 0 (none) to 1 (black).
    float fadeDarkness() const;

    // --- time
    // -----------------------------------------------------------------------------------------------
    // Advances one fixed step of the frame interval: actions, then timers, then pending scene changes.
    void advanceFrame();
    // Suspends timers and actions and stops scene time.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Seconds per fixed step; 1/60 by default.
    void setFrameInterval(double seconds) { interval_ = seconds; }
    double frameInterval() const { return interval_; }
    // Scene time in seconds (stops while paused).
    double sceneTime() const { return time_; }
    // Fixed steps run so far (counting paused ones).
    std::uint64_t frameCount() const { return frames_; }
    // Frame-statistics overlay switch.
    void setStatsOverlay(bool on) { stats_ = on; }
    bool statsOverlay() const { return stats_; }

    // --- view and resolution
    // -------------------------------------------------------------------------------- Design resolution in
    // design units and how it fills the view.
    void setDesignSize(Size design, ResolutionPolicy policy);
    // The design size (1024 by 768 in this game): what scenes lay themselves out in.
    Size designSize() const { return design_; }
    Size designSize() const { return design_; }
    // The view's size in pixels, set by the front end.
    void setViewSize(Size pixels) { frame_ = pixels; }
    Size viewSize() const { return frame_; }
    // View point (pixels, origin top left) -> world point (design units, origin bottom left).
    Point viewToDesign(Point view) const;
    // World point -> view point.
    Point designToView(Point world) const;
    // True once a front end has installed a view.
    bool hasView() const { return hasView_; }
    // Installs a view (the front end does this before launch; the game may do it when none exists).
    void setView(const std::string& title, Size pixels);
    const std::string& viewTitle() const { return viewTitle_; }
    void setSurfaceFormat(SurfaceFormat a) { surface_ = a; }
    SurfaceFormat surfaceFormat() const { return surface_; }

    // --- input
    // ----------------------------------------------------------------------------------------------
    InputRouter* input() { return &router_; }
    // Front-end entry points, points in view pixels; ignored during a fade or before the first scene.
    void touchDown(Point view);
    void touchMove(Point view);
    void touchUp(Point view);
    void keyUp(Key key);

    // --- engine internals used by Node
    // ----------------------------------------------------------------------
    Action* addAction(std::unique_ptr<Action> action, Node* target);
    void removeActionsFor(Node* target, int tag, Action* only, bool all);
    std::size_t countActionsFor(const Node* target) const;
    void addTimer(Node* owner, std::function<void(float)> fn, float interval, bool once,
                  const std::string& key);
    void removeTimers(Node* owner, const std::string* key);
    bool hasTimer(const Node* owner, const std::string& key) const;
    // Drops every action, timer and listener of `node` (from Node's destructor).
    void forgetNode(Node* node);
    // Running actions and pending timers (for inspection and benchmarks).
    std::size_t runningActionCount() const;
    std::size_t pendingTimerCount() const;

private:
    struct ActionEntry;
    struct TimerEntry;
    void applyPendingScene();
    void runActions(float dt);
    void runTimers(float dt);
    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    std::unique_ptr<Scene> outgoing_;
    float fadeLength_ = 0.0f;
    double fadeElapsed_ = 0.0;
    bool fading_ = false;
    bool paused_ = false;
    bool stats_ = false;
    double interval_ = 1.0 / 60.0;
    double time_ = 0.0;
    std::uint64_t frames_ = 0;
    std::uint64_t seq_ = 0;
    Size design_{1024.0f, 768.0f};
    Size frame_{1024.0f, 768.0f};
    bool hasView_ = false;
    std::string viewTitle_;
    SurfaceFormat surface_;
    InputRouter router_;
    std::vector<std::unique_ptr<ActionEntry>> actions_;
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    int inStep_ = 0;
};

} // namespace engine
