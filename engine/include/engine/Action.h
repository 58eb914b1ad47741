// Actions: changes a node goes through over scene time (slides, growth, turns, hops, waits, calls,
// flip-books) and the ways to combine them (chain, together, forever, overshoot).
//
// Durations are seconds of scene time. The factories below hand out std::unique_ptr so actions compose;
// Node::run takes the finished action over, and the engine owns it until it ends or is stopped.
// "To" actions end on an absolute value; "by" actions add their change to wherever the node is on each
// frame, so a position or angle set from outside while they run holds.
#pragma once

#include "engine/Texture.h"
#include "engine/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
class SceneRunner;

// Base of all actions.
class Action {
public:
    virtual ~Action() = default;
    // Binds the action to `target` and takes its start state (a slide-to starts from where the node is at
    // this moment). Called again each time a chain or forever starts it anew.
    virtual void startOn(Node* target);
    // Advances by `dt` seconds; returns the part of `dt` left over after the action ended (0 while running).
    virtual float advance(float dt) = 0;
    // True once the action has ended.
    virtual bool isFinished() const = 0;
    // Total length in seconds (0 for instant actions; a very large value for forever).
    virtual float duration() const { return 0.0f; }
    // The node the action works on, nullptr before startOn.
    Node* target() const { return target_; }

protected:
    // True when the runner stepping this action stopped it from inside its own step (its node was removed
    // or its actions were stopped by a callback). Composite actions check this after every child step and
    // return at once, so nothing touches a node that is gone.
    bool stoppedMidStep() const;
    Node* target_ = nullptr;
    // The runner of the target's engine (outlives every node it steps); nullptr without one.
    SceneRunner* runner_ = nullptr;
};

// An action that lasts a fixed time and maps the time gone to progress 0..1.
class TimedAction : public Action {
public:
    explicit TimedAction(float seconds);
    void startOn(Node* target) override;
    float advance(float dt) override;
    bool isFinished() const override { return done_; }
    float duration() const override { return duration_; }
    // Applies progress t (0 = start, 1 = end) to the target.
    virtual void apply(float t) = 0;

protected:
    float duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

// The pictures of a flip-book and how long each one shows.
struct FrameList {
    // Shared with the texture store; names may repeat.
    std::vector<std::shared_ptr<Texture>> frames;
    float secondsPerFrame = 0.1f;
    // The pictures of `files`, in order, from `store`.
    static FrameList load(TextureStore& store, const std::vector<std::string>& files, float secondsPerFrame);
};

// Shows a FrameList's pictures on a sprite, one after another, once; the sprite keeps the last one.
// Lasts frames x secondsPerFrame.
class FlipBook : public TimedAction {
public:
    explicit FlipBook(FrameList frames);
    void startOn(Node* target) override;
    void apply(float t) override;
    const FrameList& frames() const { return frames_; }

private:
    FrameList frames_;
    int shown_ = -1;
};

// Runs its actions one after another; each one starts from the state the earlier ones left.
class Chain : public Action {
public:
    explicit Chain(std::vector<std::unique_ptr<Action>> actions);
    void startOn(Node* target) override;
    float advance(float dt) override;
    bool isFinished() const override { return index_ >= actions_.size(); }
    float duration() const override;

private:
    std::vector<std::unique_ptr<Action>> actions_;
    std::size_t index_ = 0;
    bool currentStarted_ = false;
};

// --- factories, so game code reads as a sentence -----------------------------------------------------------
// Slides the node to `to` (parent space) in `seconds`.
std::unique_ptr<TimedAction> slideTo(float seconds, Point to);
// Slides the node by `delta` in `seconds`, from wherever it is on each frame.
std::unique_ptr<TimedAction> slideBy(float seconds, Point delta);
// Grows (or shrinks) the node to scale `k` in x and y in `seconds`.
std::unique_ptr<TimedAction> growTo(float seconds, float k);
// Grows the node to scales `kx`, `ky` in `seconds`.
std::unique_ptr<TimedAction> growTo(float seconds, float kx, float ky);
// Turns the node by `degrees` (positive clockwise) in `seconds`, from whatever angle it has on each frame.
std::unique_ptr<TimedAction> turnBy(float seconds, float degrees);
// Makes the node hop `hops` times, `height` high, while it travels by `delta`, in `seconds`; with a zero
// delta it lands where it was. Like every "by" action it adds its change to the node's position.
std::unique_ptr<TimedAction> hop(float seconds, Point delta, float height, int hops);
// Does nothing for `seconds` (a pause inside a chain).
std::unique_ptr<TimedAction> delay(float seconds);
// Plays `inner` with an overshoot: it goes a little past its end value, then settles on it.
std::unique_ptr<TimedAction> overshoot(std::unique_ptr<TimedAction> inner);
// The overshoot curve itself: progress t (0..1) -> eased progress (1 at t = 1, above 1 shortly before).
float overshootCurve(float t);
// Calls `fn` once, at once.
std::unique_ptr<Action> call(std::function<void()> fn);
// Starts `inner` again each time it ends, for ever.
std::unique_ptr<Action> forever(std::unique_ptr<Action> inner);
// A flip-book of `files` (names may repeat) from `store`, `secondsPerFrame` each.
std::unique_ptr<FlipBook> flipBook(TextureStore& store, const std::vector<std::string>& files,
                                   float secondsPerFrame);
// Runs its actions at the same time; ends when the longest ends.
std::unique_ptr<Action> together(std::vector<std::unique_ptr<Action>> actions);

// Runs `actions` one after another.
template <class... A> std::unique_ptr<Chain> chain(std::unique_ptr<A>... actions) {
    std::vector<std::unique_ptr<Action>> list;
    (list.push_back(std::move(actions)), ...);
    return std::make_unique<Chain>(std::move(list));
}
// Runs `actions` at the same time.
template <class... A> std::unique_ptr<Action> together(std::unique_ptr<A>... actions) {
    std::vector<std::unique_ptr<Action>> list;
    (list.push_back(std::move(actions)), ...);
    return together(std::move(list));
}

} // namespace engine
