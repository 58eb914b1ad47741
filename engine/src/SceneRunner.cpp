// The scene runner: scenes and fades, fixed steps, pause, the action and timer lists, view conversion.
//
// Sections: entries / scenes / time / actions / timers / view / input.
#include "engine/SceneRunner.h"

#include "CoreInternal.h"
#include "engine/Action.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>

namespace engine {

// --- entries
// ------------------------------------------------------------------------------

struct SceneRunner::ActionEntry {
    std::unique_ptr<Action> action;
    Node* target = nullptr;
    std::uint64_t serial = 0;     // what the action's handle names; never reused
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
// Timers fire (and timed actions end) within this of their due time.
constexpr double kDueSlack = 1e-5;
} // namespace

SceneRunner::SceneRunner() = default;

SceneRunner::~SceneRunner() {
    closeScenes();
}

void SceneRunner::closeScenes() {
    // Scenes go first, while the lists their nodes unregister from still exist.
    retired_.clear();
    pending_.reset();
    running_.reset();
    actions_.clear();
    timers_.clear();
}

// --- scenes ------------------------------------------------------------------------------------------------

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
    setPending(std::move(scene));
}

void SceneRunner::setPending(std::unique_ptr<Scene> scene) {
    // A scene waiting behind a fade has time, so it may be the one asking for its own replacement: it is
    // destroyed when the current callback has returned, not now.
    if (pending_) retired_.push_back(std::move(pending_));
    pending_ = std::move(scene);
}

void SceneRunner::replaceWithFade(std::unique_ptr<Scene> scene, float seconds) {
    if (!scene) return;
    if (seconds <= 0.0f || (!running_ && !pending_)) {
        replace(std::move(scene));
        return;
    }
    // A new fade starts dark-free, unless one is before its midpoint: then it keeps going to its dark.
    if (!fading_ || !pending_) fadeElapsed_ = 0.0;
    // Input stops from this moment; both scenes keep their time.
    fading_ = true;
    fadeLength_ = seconds;
    setPending(std::move(scene));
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
    if (inStep_ > 0) return;
    retired_.clear();
    if (fading_ || !pending_) return;
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(pending_);
    old.reset();
}

bool SceneRunner::hasTime(const Node* node) const {
    const Scene* scene = node->scene();
    if (!scene) return false;
    return scene == running_.get() || (fading_ && scene == pending_.get());
}

// --- time --------------------------------------------------------------------------------------------------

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
        if (fading_) advanceFade(dt);
        runActions(static_cast<float>(dt));
        runTimers(static_cast<float>(dt));
    }
    applyPendingScene();
}

void SceneRunner::advanceFade(double dt) {
    fadeElapsed_ += dt;
    if (pending_ && fadeElapsed_ >= fadeLength_ * 0.5 - kDueSlack) {
        // Dark: the incoming scene is shown from now on; the outgoing one is destroyed.
        std::unique_ptr<Scene> old = std::move(running_);
        running_ = std::move(pending_);
        old.reset();
    }
    if (fadeElapsed_ >= fadeLength_ - kDueSlack) {
        fading_ = false;
        fadeElapsed_ = 0.0;
        fadeLength_ = 0.0f;
    }
}

void SceneRunner::pause() {
    paused_ = true;
}

void SceneRunner::resume() {
    paused_ = false;
}

// --- actions -----------------------------------------------------------------------------------------------

ActionHandle SceneRunner::addAction(std::unique_ptr<Action> action, Node* target) {
    if (!action || !target) return {};
    auto entry = std::make_unique<ActionEntry>();
    entry->target = target;
    entry->serial = ++nextSerial_;
    entry->firstFrame = frames_ + 1;
    Action* raw = action.get();
    entry->action = std::move(action);
    const ActionHandle handle(entry->serial);
    actions_.push_back(std::move(entry));
    raw->startOn(target);
    return handle;
}

void SceneRunner::runActions(float dt) {
    ++inStep_;
    bool finished = false;
    // Index loop: callbacks may append actions (they start next frame) without invalidating entries.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        ActionEntry* e = actions_[i].get();
        if (e->dead || e->firstFrame > frames_ || !hasTime(e->target)) continue;
        stepping_ = e;
        steppingStopped_ = false;
        e->action->advance(dt);
        stepping_ = nullptr;
        steppingStopped_ = false;
        if (!e->dead && e->action->isFinished()) e->dead = true;
        finished = finished || e->dead;
    }
    --inStep_;
    if (finished) sweepActions();
}

void SceneRunner::sweepActions() {
    if (inStep_ == 0) std::erase_if(actions_, [](const std::unique_ptr<ActionEntry>& e) { return e->dead; });
}

void SceneRunner::removeActions(const Node* target, ActionHandle handle) {
    bool any = false;
    for (auto& e : actions_) {
        if (e->dead || e->target != target) continue;
        if (handle && e->serial != handle.serial_) continue;
        e->dead = true;
        any = true;
        if (e.get() == stepping_) steppingStopped_ = true;
    }
    if (any) sweepActions();
}

bool SceneRunner::hasAction(const Node* target, ActionHandle handle) const {
    return handle && std::any_of(actions_.begin(), actions_.end(), [&](const auto& e) {
               return !e->dead && e->target == target && e->serial == handle.serial_ &&
                      !e->action->isFinished();
           });
}

std::size_t SceneRunner::countActionsFor(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(actions_.begin(), actions_.end(), [&](const auto& e) {
        return !e->dead && e->target == target && !e->action->isFinished();
    }));
}

std::size_t SceneRunner::runningActionCount() const {
    return static_cast<std::size_t>(std::count_if(actions_.begin(), actions_.end(), [](const auto& e) {
        return !e->dead && !e->action->isFinished();
    }));
}

// --- timers ------------------------------------------------------------------------------------------------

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
    timers_.push_back(std::move(entry));
}

void SceneRunner::runTimers(float dt) {
    ++inStep_;
    bool fired = false;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry* t = timers_[i].get();
        if (t->dead || t->firstFrame > frames_ || !hasTime(t->owner)) continue;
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
    if (fired) sweepTimers();
}

void SceneRunner::sweepTimers() {
    if (inStep_ == 0) std::erase_if(timers_, [](const std::unique_ptr<TimerEntry>& t) { return t->dead; });
}

void SceneRunner::removeTimers(const Node* owner, const std::string* key) {
    bool any = false;
    for (auto& t : timers_) {
        if (t->dead || t->owner != owner || (key && t->key != *key)) continue;
        t->dead = true;
        any = true;
    }
    if (any) sweepTimers();
}

bool SceneRunner::hasTimer(const Node* owner, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->dead && t->owner == owner && t->key == key; });
}

std::size_t SceneRunner::pendingTimerCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

void SceneRunner::forgetNode(const Node* node) {
    removeActions(node, ActionHandle{});
    removeTimers(node, nullptr);
    router_.forget(node);
}

// --- view --------------------------------------------------------------------------------------------------

void SceneRunner::setDesignSize(Size design) {
    if (design.width <= 0.0f || design.height <= 0.0f) {
        log("runner", "ignored a design size without area");
        return;
    }
    if (design == design_) return;
    design_ = design;
    if (viewListener_) viewListener_(view_, design_);
}

void SceneRunner::setViewSize(Size pixels) {
    if (pixels.width <= 0.0f || pixels.height <= 0.0f || pixels == view_) return;
    view_ = pixels;
    if (viewListener_) viewListener_(view_, design_);
}

void SceneRunner::setView(const std::string& title, Size pixels) {
    viewTitle_ = title;
    setViewSize(pixels);
    hasView_ = true;
}

Point SceneRunner::viewToDesign(Point view) const {
    const Size d = design_;
    return {view.x * d.width / view_.width, (view_.height - view.y) * d.height / view_.height};
}

Point SceneRunner::designToView(Point design) const {
    const Size d = design_;
    return {design.x * view_.width / d.width, view_.height - design.y * view_.height / d.height};
}

// --- input -------------------------------------------------------------------------------------------------
// The router offers input only to handlers of nodes in the shown scene, and nothing while a fade runs; a
// touch that began before a fade therefore ends quietly.

void SceneRunner::touchDown(Point view) {
    router_.setHeld(fading_);
    router_.touchBegan(view, viewToDesign(view));
    applyPendingScene();
}

void SceneRunner::touchMove(Point view) {
    router_.setHeld(fading_);
    router_.touchMoved(view, viewToDesign(view));
    applyPendingScene();
}

void SceneRunner::touchUp(Point view) {
    router_.setHeld(fading_);
    router_.touchEnded(view, viewToDesign(view));
    applyPendingScene();
}

void SceneRunner::keyUp(Key key) {
    router_.setHeld(fading_);
    router_.keyReleased(key);
    applyPendingScene();
}

} // namespace engine
