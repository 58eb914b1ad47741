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
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
};

// How the design area maps onto the view. ExactFit stretches x and y independently to fill the view.
enum class ResolutionPolicy { ExactFit };

// Owned by the Engine; there is one per engine.
class Director {
public:
    Director();
    ~Director();
    // The director of the current engine.
    static Director* getInstance();

    // --- scenes -------------------------------------------------------------------------------------------
    // Starts the first scene; the director owns it.
    void runWithScene(std::unique_ptr<Scene> scene);
    // Replaces the running scene at once. Takes effect when the current callback returns (the old scene is
    // destroyed then, never under its own feet).
    void replaceScene(std::unique_ptr<Scene> scene);
    // Replaces the running scene through a fade over `seconds` (dark at the midpoint). During the fade no
    // input reaches either scene and neither scene's time runs; the new scene starts when the fade ends.
    void replaceSceneWithFade(std::unique_ptr<Scene> scene, float seconds);
    // The scene being shown (the outgoing one during the first half of a fade); nullptr before the first.
    Scene* getRunningScene() const;
    // True while a fade runs.
    bool isInTransition() const;
    // Darkness of the fade overlay now, 0 (none) to 1 (black).
    float getTransitionDarkness() const;

    // --- time
    // -----------------------------------------------------------------------------------------------
    // Advances one fixed step of the frame interval: actions, then timers, then pending scene changes.
    void stepFrame();
    // Suspends timers and actions and stops scene time.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Seconds per fixed step; 1/60 by default.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // Scene time in seconds (stops while paused).
    double getTotalTime() const { return time_; }
    // Fixed steps run so far (counting paused ones).
    std::uint64_t getTotalFrames() const { return frames_; }
    // Frame-statistics overlay switch.
    void setDisplayStats(bool on) { stats_ = on; }
    bool isDisplayStats() const { return stats_; }

    // --- view and resolution
    // -------------------------------------------------------------------------------- Design resolution in
    // design units and how it fills the view.
    void setDesignResolutionSize(Size design, ResolutionPolicy policy);
    // The design size (1024 by 768 in this game): what scenes lay themselves out in.
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    // The view's size in pixels, set by the front end.
    void setFrameSize(Size pixels) { frame_ = pixels; }
    Size getFrameSize() const { return frame_; }
    // View point (pixels, origin top left) -> world point (design units, origin bottom left).
    Vec2 convertToGL(Vec2 view) const;
    // World point -> view point.
    Vec2 convertToUI(Vec2 world) const;
    // True once a front end has installed a view.
    bool hasView() const { return hasView_; }
    // Installs a view (the front end does this before launch; the game may do it when none exists).
    void setView(const std::string& title, Size pixels);
    const std::string& getViewTitle() const { return viewTitle_; }
    void setSurfaceAttributes(SurfaceAttributes a) { surface_ = a; }
    SurfaceAttributes getSurfaceAttributes() const { return surface_; }

    // --- input
    // ----------------------------------------------------------------------------------------------
    EventDispatcher* getEventDispatcher() { return &dispatcher_; }
    // Front-end entry points, points in view pixels; ignored during a fade or before the first scene.
    void handleTouchBegan(Vec2 view);
    void handleTouchMoved(Vec2 view);
    void handleTouchEnded(Vec2 view);
    void handleKeyReleased(KeyCode key);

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
    std::size_t actionCount() const;
    std::size_t timerCount() const;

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
    SurfaceAttributes surface_;
    EventDispatcher dispatcher_;
    std::vector<std::unique_ptr<ActionEntry>> actions_;
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    int inStep_ = 0;
};

} // namespace engine
