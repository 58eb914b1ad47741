// The scene runner: scenes and fades, fixed steps, pause, the action and timer lists, view conversion.
//
// Sections: live director and entries / scenes / time / actions / timers / view / input.
#include "engine/Director.h"

#include "CoreInternal.h"
#include "engine/Action.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>

namespace engine {

// --- live director and entries
// ------------------------------------------------------------------------------

struct Director::ActionEntry {
    std::unique_ptr<Action> action;
    Node* target = nullptr;
    std::uint64_t firstFrame = 0; // first frame in which the action advances
    bool dead = false;
};

struct Director::TimerEntry {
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

Director* live = nullptr;
// The action entry being stepped now and whether it was stopped from inside its own step.
const void* stepping = nullptr;
bool steppingStopped = false;
} // namespace

Director* detail::liveDirector() {
    return live;
}
bool detail::steppingActionStopped() {
    return steppingStopped;
}

Director::Director() {
    if (live) log("director", "a second director replaces the live one");
    live = this;
}

Director::~Director() {
    // Scenes go first, while the lists their nodes unregister from still exist.
    pending_.reset();
    outgoing_.reset();
    running_.reset();
    actions_.clear();
    timers_.clear();
    if (live == this) live = nullptr;
}

Director* Director::getInstance() {
    if (live) return live;
    return &Engine::current().director();
}

// --- scenes
// -------------------------------------------------------------------------------------------------

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (running_ || pending_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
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

void Director::replaceSceneWithFade(std::unique_ptr<Scene> scene, float seconds) {
    if (!scene) return;
    if (seconds <= 0.0f || (!running_ && !pending_)) {
        replaceScene(std::move(scene));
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

Scene* Director::getRunningScene() const {
    return running_.get();
}

bool Director::isInTransition() const {
    return fading_;
}

float Director::getTransitionDarkness() const {
    if (!fading_ || fadeLength_ <= 0.0f) return 0.0f;
    const double p = std::clamp(fadeElapsed_ / fadeLength_, 0.0, 1.0);
    return static_cast<float>(p < 0.5 ? p * 2.0 : (1.0 - p) * 2.0);
}

void Director::applyPendingScene() {
    if (inStep_ > 0 || fading_ || !pending_) return;
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(pending_);
    old.reset();
    outgoing_.reset();
}

// --- time
// ---------------------------------------------------------------------------------------------------

void Director::stepFrame() {
    if (inStep_ > 0) {
        log("director", "stepFrame called from inside a frame; ignored");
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

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

// --- actions
// ------------------------------------------------------------------------------------------------

Action* Director::addAction(std::unique_ptr<Action> action, Node* target) {
    if (!action || !target) return nullptr;
    auto entry = std::make_unique<ActionEntry>();
    entry->target = target;
    entry->firstFrame = frames_ + 1;
    Action* raw = action.get();
    entry->action = std::move(action);
    actions_.push_back(std::move(entry));
    raw->startWithTarget(target);
    return raw;
}

void Director::runActions(float dt) {
    ++inStep_;
    bool finished = false;
    // Index loop: callbacks may append actions (they start next frame) without invalidating entries.
    for (std::size_t i = 0; i < actions_.size() && !fading_; ++i) {
        ActionEntry* e = actions_[i].get();
        if (e->dead || e->firstFrame > frames_ || !e->target->isInRunningScene()) continue;
        stepping = e;
        steppingStopped = false;
        e->action->step(dt);
        stepping = nullptr;
        steppingStopped = false;
        if (!e->dead && e->action->isDone()) e->dead = true;
        finished = finished || e->dead;
    }
    --inStep_;
    if (finished && inStep_ == 0)
        std::erase_if(actions_, [](const std::unique_ptr<ActionEntry>& e) { return e->dead; });
}

void Director::removeActionsFor(Node* target, int tag, Action* only, bool all) {
    bool any = false;
    for (auto& e : actions_) {
        if (e->dead || e->target != target) continue;
        if (!all && (only ? e->action.get() != only : e->action->getTag() != tag)) continue;
        e->dead = true;
        any = true;
        if (e.get() == stepping) steppingStopped = true;
    }
    if (any && inStep_ == 0)
        std::erase_if(actions_, [](const std::unique_ptr<ActionEntry>& e) { return e->dead; });
}

std::size_t Director::countActionsFor(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(actions_.begin(), actions_.end(), [&](const auto& e) {
        return !e->dead && e->target == target && !e->action->isDone();
    }));
}

std::size_t Director::actionCount() const {
    return static_cast<std::size_t>(std::count_if(
        actions_.begin(), actions_.end(), [](const auto& e) { return !e->dead && !e->action->isDone(); }));
}

// --- timers
// -------------------------------------------------------------------------------------------------

void Director::addTimer(Node* owner, std::function<void(float)> fn, float interval, bool once,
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

void Director::runTimers(float dt) {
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

void Director::removeTimers(Node* owner, const std::string* key) {
    bool any = false;
    for (auto& t : timers_) {
        if (t->dead || t->owner != owner || (key && t->key != *key)) continue;
        t->dead = true;
        any = true;
    }
    if (any && inStep_ == 0)
        std::erase_if(timers_, [](const std::unique_ptr<TimerEntry>& t) { return t->dead; });
}

bool Director::hasTimer(const Node* owner, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->dead && t->owner == owner && t->key == key; });
}

std::size_t Director::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

void Director::forgetNode(Node* node) {
    removeActionsFor(node, -1, nullptr, true);
    removeTimers(node, nullptr);
    dispatcher_.removeEventListenersForTarget(node);
}

// --- view
// ---------------------------------------------------------------------------------------------------

void Director::setDesignResolutionSize(Size design, ResolutionPolicy) {
    if (design.width <= 0.0f || design.height <= 0.0f) {
        log("director", "ignored a design resolution without area");
        return;
    }
    design_ = design;
}

void Director::setView(const std::string& title, Size pixels) {
    viewTitle_ = title;
    if (pixels.width > 0.0f && pixels.height > 0.0f) frame_ = pixels;
    hasView_ = true;
}

Vec2 Director::convertToGL(Vec2 view) const {
    const float fw = frame_.width > 0.0f ? frame_.width : design_.width;
    const float fh = frame_.height > 0.0f ? frame_.height : design_.height;
    return {view.x * design_.width / fw, (fh - view.y) * design_.height / fh};
}

Vec2 Director::convertToUI(Vec2 world) const {
    const float fw = frame_.width > 0.0f ? frame_.width : design_.width;
    const float fh = frame_.height > 0.0f ? frame_.height : design_.height;
    return {world.x * fw / design_.width, fh - world.y * fh / design_.height};
}

// --- input
// -------------------------------------------------------------------------------------------------- The
// dispatcher offers input only to listeners of nodes in the running scene, which no node is during a fade; a
// touch that began before a fade therefore ends quietly.

void Director::handleTouchBegan(Vec2 view) {
    dispatcher_.touchBegan(view, convertToGL(view));
    applyPendingScene();
}

void Director::handleTouchMoved(Vec2 view) {
    dispatcher_.touchMoved(view, convertToGL(view));
    applyPendingScene();
}

void Director::handleTouchEnded(Vec2 view) {
    dispatcher_.touchEnded(view, convertToGL(view));
    applyPendingScene();
}

void Director::handleKeyReleased(KeyCode key) {
    dispatcher_.keyReleased(key);
    applyPendingScene();
}

} // namespace engine
