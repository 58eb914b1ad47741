// The scene runner: scenes and fades, fixed steps, pause, the action and timer lists, view conversion.
//
// Sections: live runner and entries / scenes / time / actions / timers / view / input.
#include "engine/SceneRunner.h"

#include "CoreInternal.h"
#include "engine/Action.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>

namespace engine {

// --- live runner and entries
// ------------------------------------------------------------------------------

struct SceneRunner::ActionEntry {
    std::unique_ptr<Action> action;
    Node* target = nullptr;
    std::uint64_t firstFrame = 0; // first frame in which the action advances
    bool dead = false;
};

struct SceneRunner::TimerEntry {
    Node* owner = nullptr;
    std::function<void(float)> fn;
    float interval = 0.0f;
    bool once = false;
    std::string key;
    double elapsed = 0.0;
    std::uint64_t firstFrame = 0; // first frame in which the timer counts time
    bool dead = false;
};

namespace {
// Timers fire (and interval actions end) within this of their due time.
constexpr double kDueSlack = 1e-5;

SceneRunner* live = nullptr;
// The action entry being stepped now and whether it was stopped from inside its own step.
const void* stepping = nullptr;
bool steppingStopped = false;
} // namespace

SceneRunner* detail::liveRunner() {
    return live;
}
bool detail::steppingActionStopped() {
    return steppingStopped;
}

SceneRunner::SceneRunner() {
    if (live) log("runner", "a second runner replaces the live one");
    live = this;
}

SceneRunner::~SceneRunner() {
    // Scenes go first, while the lists their nodes unregister from still exist.
    pending_.reset();
    outgoing_.reset();
    running_.reset();
    actions_.clear();
    timers_.clear();
    if (live == this) live = nullptr;
}

SceneRunner* SceneRunner::getInstance() {
    if (live) return live;
    return &Engine::current().runner();
}

// --- scenes
// -------------------------------------------------------------------------------------------------

void SceneRunner::run(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (running_ || pending_) {
        replace(std::move(scene));
        return;
    }
    running_ = std::move(scene);
}

void SceneRunner::replace(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (!running_ && !pending_ && inStep_ == 0) {
        running_ = std::move(scene);
        return;
    }
    // An immediate change also cancels a fade that is under way.
    fading_ = false;
    fadeElapsed_ = 0.0;
    fadeLength_ = 0.0f;
    pending_ = std::move(scene);
}

void SceneRunner::replaceWithFade(std::unique_ptr<Scene> scene, float seconds) {
    if (!scene) return;
    if (seconds <= 0.0f || (!running_ && !pending_)) {
        replace(std::move(scene));
        return;
    }
    if (fading_ && !pending_) {
        // Past the midpoint: the incoming scene is showing but never ran; fade from it to the new one.
        fadeElapsed_ = 0.0;
    } else if (!fading_) {
        fadeElapsed_ = 0.0;
    }
    // The outgoing scene stops getting input and time from this moment.
    fading_ = true;
    fadeLength_ = seconds;
    pending_ = std::move(scene);
}

Scene* SceneRunner::runningScene() const {
    return running_.get();
}

bool SceneRunner::isFading() const {
    return fading_;
}

float SceneRunner::fadeDarkness() const {
    if (!fading_ || fadeLength_ <= 0.0f) return 0.0f;
    const double p = std::clamp(fadeElapsed_ / fadeLength_, 0.0, 1.0);
    return static_cast<float>(p < 0.5 ? p * 2.0 : (1.0 - p) * 2.0);
}

void SceneRunner::applyPendingScene() {
    if (inStep_ > 0 || fading_ || !pending_) return;
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(pending_);
    old.reset();
    outgoing_.reset();
}

// --- time
// ---------------------------------------------------------------------------------------------------

void SceneRunner::advanceFrame() {
    if (inStep_ > 0) {
        log("runner", "advanceFrame called from inside a frame; ignored");
        return;
    }
    ++frames_;
    applyPendingScene();
    if (!paused_) {
        const double dt = interval_;
        time_ += dt;
        if (fading_) {
            fadeElapsed_ += dt;
            if (pending_ && fadeElapsed_ >= fadeLength_ * 0.5 - kDueSlack) {
                // Dark: the incoming scene is shown from now on; the outgoing one is destroyed.
                outgoing_ = std::move(running_);
                running_ = std::move(pending_);
                outgoing_.reset();
            }
            if (fadeElapsed_ >= fadeLength_ - kDueSlack) {
                fading_ = false;
                fadeElapsed_ = 0.0;
                fadeLength_ = 0.0f;
            }
        } else {
            runActions(static_cast<float>(dt));
            runTimers(static_cast<float>(dt));
        }
    }
    applyPendingScene();
}

void SceneRunner::pause() {
    paused_ = true;
}

void SceneRunner::resume() {
    paused_ = false;
}

// --- actions
// ------------------------------------------------------------------------------------------------

Action* SceneRunner::addAction(std::unique_ptr<Action> action, Node* target) {
    if (!action || !target) return nullptr;
    auto entry = std::make_unique<ActionEntry>();
    entry->target = target;
    entry->firstFrame = frames_ + 1;
    Action* raw = action.get();
    entry->action = std::move(action);
    actions_.push_back(std::move(entry));
    raw->startOn(target);
    return raw;
}

void SceneRunner::runActions(float dt) {
    ++inStep_;
    bool finished = false;
    // Index loop: callbacks may append actions (they start next frame) without invalidating entries.
    for (std::size_t i = 0; i < actions_.size() && !fading_; ++i) {
        ActionEntry* e = actions_[i].get();
        if (e->dead || e->firstFrame > frames_ || !e->target->isInRunningScene()) continue;
        stepping = e;
        steppingStopped = false;
        e->action->advance(dt);
        stepping = nullptr;
        steppingStopped = false;
        if (!e->dead && e->action->isFinished()) e->dead = true;
        finished = finished || e->dead;
    }
    --inStep_;
    if (finished && inStep_ == 0)
        std::erase_if(actions_, [](const std::unique_ptr<ActionEntry>& e) { return e->dead; });
}

void SceneRunner::removeActionsFor(Node* target, int tag, Action* only, bool all) {
    bool any = false;
    for (auto& e : actions_) {
        if (e->dead || e->target != target) continue;
        if (!all && (only ? e->action.get() != only : e->action->tag() != tag)) continue;
        e->dead = true;
        any = true;
        if (e.get() == stepping) steppingStopped = true;
    }
    if (any && inStep_ == 0)
        std::erase_if(actions_, [](const std::unique_ptr<ActionEntry>& e) { return e->dead; });
}

std::size_t SceneRunner::countActionsFor(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(actions_.begin(), actions_.end(), [&](const auto& e) {
        return !e->dead && e->target == target && !e->action->isFinished();
    }));
}

std::size_t SceneRunner::runningActionCount() const {
    return static_cast<std::size_t>(std::count_if(
        actions_.begin(), actions_.end(), [](const auto& e) { return !e->dead && !e->action->isFinished(); }));
}

// --- timers
// -------------------------------------------------------------------------------------------------

void SceneRunner::addTimer(Node* owner, std::function<void(float)> fn, float interval, bool once,
                        const std::string& key) {
    if (!owner || !fn) return;
    auto entry = std::make_unique<TimerEntry>();
    entry->owner = owner;
    entry->fn = std::move(fn);
    entry->interval = std::max(0.0f, interval);
    entry->once = once;
    entry->key = key;
    entry->firstFrame = frames_ + 1;
    ++seq_;
    timers_.push_back(std::move(entry));
}

void SceneRunner::runTimers(float dt) {
    ++inStep_;
    bool fired = false;
    for (std::size_t i = 0; i < timers_.size() && !fading_; ++i) {
        TimerEntry* t = timers_[i].get();
        if (t->dead || t->firstFrame > frames_ || !t->owner->isInRunningScene()) continue;
        t->elapsed += dt;
        if (t->elapsed < static_cast<double>(t->interval) - kDueSlack) continue;
        const float since = static_cast<float>(t->elapsed);
        if (t->once) {
            t->dead = true;
        } else {
            // At most one call per frame; a backlog (interval shorter than a frame) is dropped.
            t->elapsed = std::max(0.0, t->elapsed - t->interval);
            if (t->elapsed >= t->interval) t->elapsed = 0.0;
        }
        fired = true;
        t->fn(since);
    }
    --inStep_;
    if (fired && inStep_ == 0)
        std::erase_if(timers_, [](const std::unique_ptr<TimerEntry>& t) { return t->dead; });
}

void SceneRunner::removeTimers(Node* owner, const std::string* key) {
    bool any = false;
    for (auto& t : timers_) {
        if (t->dead || t->owner != owner || (key && t->key != *key)) continue;
        t->dead = true;
        any = true;
    }
    if (any && inStep_ == 0)
        std::erase_if(timers_, [](const std::unique_ptr<TimerEntry>& t) { return t->dead; });
}

bool SceneRunner::hasTimer(const Node* owner, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->dead && t->owner == owner && t->key == key; });
}

std::size_t SceneRunner::pendingTimerCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

void SceneRunner::forgetNode(Node* node) {
    removeActionsFor(node, -1, nullptr, true);
    removeTimers(node, nullptr);
    router_.forget(node);
}

// --- view
// ---------------------------------------------------------------------------------------------------

void SceneRunner::setDesignSize(Size design, ResolutionPolicy) {
    if (design.width <= 0.0f || design.height <= 0.0f) {
        log("runner", "ignored a design resolution without area");
        return;
    }
    design_ = design;
}

void SceneRunner::setView(const std::string& title, Size pixels) {
    viewTitle_ = title;
    if (pixels.width > 0.0f && pixels.height > 0.0f) frame_ = pixels;
    hasView_ = true;
}

Point SceneRunner::viewToDesign(Point view) const {
    const float fw = frame_.width > 0.0f ? frame_.width : design_.width;
    const float fh = frame_.height > 0.0f ? frame_.height : design_.height;
    return {view.x * design_.width / fw, (fh - view.y) * design_.height / fh};
}

Point SceneRunner::designToView(Point world) const {
    const float fw = frame_.width > 0.0f ? frame_.width : design_.width;
    const float fh = frame_.height > 0.0f ? frame_.height : design_.height;
    return {world.x * fw / design_.width, fh - world.y * fh / design_.height};
}

// --- input
// -------------------------------------------------------------------------------------------------- The
// router offers input only to listeners of nodes in the running scene, which no node is during a fade; a
// touch that began before a fade therefore ends quietly.

void SceneRunner::touchDown(Point view) {
    router_.touchBegan(view, viewToDesign(view));
    applyPendingScene();
}

void SceneRunner::touchMove(Point view) {
    router_.touchMoved(view, viewToDesign(view));
    applyPendingScene();
}

void SceneRunner::touchUp(Point view) {
    router_.touchEnded(view, viewToDesign(view));
    applyPendingScene();
}

void SceneRunner::keyUp(Key key) {
    router_.keyReleased(key);
    applyPendingScene();
}

} // namespace engine
