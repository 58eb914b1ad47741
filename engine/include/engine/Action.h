// Timed actions run on nodes: moves, scales, rotations, jumps, fades, easing, sequences, delays, calls and
// frame animations. Durations are seconds of scene time. An action is owned by the engine from runAction
// until it ends or is stopped; factories return std::unique_ptr for composition.
#pragma once

#include "engine/Texture.h"
#include "engine/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Base of all actions.
class Action {
public:
    virtual ~Action() = default;
    // Binds the action to `target` and captures its start state (a move-to starts from where the node
    // is at this moment). Called again when a sequence or repeat restarts it.
    virtual void startWithTarget(Node* target);
    // Advances by `dt` seconds; returns the part of `dt` left over after the action ended (0 while running).
    virtual float step(float dt) = 0;
    // True once the action has ended.
    virtual bool isDone() const = 0;
    // Total length in seconds (0 for instant actions; a large value for repeat-forever).
    virtual float getDuration() const { return 0.0f; }
    Node* getTarget() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action that runs over a fixed duration and maps elapsed time to progress 0..1.
class ActionInterval : public Action {
public:
    explicit ActionInterval(float duration);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float getDuration() const override { return duration_; }
    // Applies progress t (0 = start, 1 = end) to the target.
    virtual void update(float t) = 0;
    // Seconds since start.
    double getElapsed() const { return elapsed_; }

protected:
    float duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

// Moves the node to an absolute position.
class MoveTo : public ActionInterval {
public:
    MoveTo(float duration, Vec2 to) : ActionInterval(duration), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_, to_;
};

// Moves the node by an offset.
class MoveBy : public ActionInterval {
public:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_, delta_;
};

// Scales the node to absolute x and y scales.
class ScaleTo : public ActionInterval {
public:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns the node by a number of degrees (positive clockwise).
class RotateBy : public ActionInterval {
public:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0, delta_;
};

// Turns the node to an absolute angle in degrees.
class RotateTo : public ActionInterval {
public:
    RotateTo(float duration, float degrees) : ActionInterval(duration), to_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0, to_;
};

// Hops `jumps` times of `height` while moving by `delta`; with a zero delta the node lands where it began.
class JumpBy : public ActionInterval {
public:
    JumpBy(float duration, Vec2 delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_, delta_;
    float height_;
    int jumps_;
};

// Changes the opacity to a value 0..255.
class FadeTo : public ActionInterval {
public:
    FadeTo(float duration, std::uint8_t to) : ActionInterval(duration), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::uint8_t from_ = 255, to_;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float) override {}
};

// Back-out easing around an interval action: overshoots slightly, then settles on the end value.
class EaseBackOut : public ActionInterval {
public:
    explicit EaseBackOut(std::unique_ptr<ActionInterval> inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The easing curve itself: progress t -> eased progress.
    static float curve(float t);

private:
    std::unique_ptr<ActionInterval> inner_;
};

// Flip-book: a list of frames, one delay each, played once; the node keeps the last frame.
struct Animation {
    std::vector<std::shared_ptr<Texture>> frames;
    float delayPerUnit = 0.1f;
    // Frames loaded through the texture cache from file names, in order (names may repeat).
    static Animation fromFiles(const std::vector<std::string>& files, float delay);
};

// Shows an Animation's frames on a sprite; lasts frames x delay seconds.
class Animate : public ActionInterval {
public:
    explicit Animate(Animation animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const Animation& getAnimation() const { return animation_; }

private:
    Animation animation_;
    int shown_ = -1;
};

// Runs its actions one after another; a later action starts from the state the earlier ones left.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<std::unique_ptr<Action>> actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return index_ >= actions_.size(); }
    float getDuration() const override;

private:
    std::vector<std::unique_ptr<Action>> actions_;
    std::size_t index_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions at the same time; ends when the longest ends.
class Spawn : public Action {
public:
    explicit Spawn(std::vector<std::unique_ptr<Action>> actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    float getDuration() const override;

private:
    std::vector<std::unique_ptr<Action>> actions_;
};

// Restarts its action each time it ends, for ever.
class RepeatForever : public Action {
public:
    explicit RepeatForever(std::unique_ptr<Action> inner);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    float getDuration() const override { return 1e30f; }

private:
    std::unique_ptr<Action> inner_;
};

// Calls a function once, at once.
class CallFunc : public Action {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }

private:
    std::function<void()> fn_;
    bool done_ = false;
};

// Sets the node's position at once.
class Place : public Action {
public:
    explicit Place(Vec2 p) : to_(p) {}
    float step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

private:
    Vec2 to_;
    bool done_ = false;
};

// Shows or hides the node at once.
class SetVisible : public Action {
public:
    explicit SetVisible(bool v) : visible_(v) {}
    float step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

private:
    bool visible_;
    bool done_ = false;
};

// --- factories, so game code reads as a sentence ---------------------------------------------------------
inline std::unique_ptr<MoveTo> moveTo(float s, Vec2 to) {
    return std::make_unique<MoveTo>(s, to);
}
inline std::unique_ptr<MoveBy> moveBy(float s, Vec2 d) {
    return std::make_unique<MoveBy>(s, d);
}
inline std::unique_ptr<ScaleTo> scaleTo(float s, float k) {
    return std::make_unique<ScaleTo>(s, k, k);
}
inline std::unique_ptr<ScaleTo> scaleTo(float s, float kx, float ky) {
    return std::make_unique<ScaleTo>(s, kx, ky);
}
inline std::unique_ptr<RotateBy> rotateBy(float s, float deg) {
    return std::make_unique<RotateBy>(s, deg);
}
inline std::unique_ptr<RotateTo> rotateTo(float s, float deg) {
    return std::make_unique<RotateTo>(s, deg);
}
inline std::unique_ptr<JumpBy> jumpBy(float s, Vec2 d, float height, int jumps) {
    return std::make_unique<JumpBy>(s, d, height, jumps);
}
inline std::unique_ptr<FadeTo> fadeTo(float s, std::uint8_t o) {
    return std::make_unique<FadeTo>(s, o);
}
inline std::unique_ptr<DelayTime> delayTime(float s) {
    return std::make_unique<DelayTime>(s);
}
inline std::unique_ptr<EaseBackOut> easeBackOut(std::unique_ptr<ActionInterval> a) {
    return std::make_unique<EaseBackOut>(std::move(a));
}
inline std::unique_ptr<CallFunc> callFunc(std::function<void()> fn) {
    return std::make_unique<CallFunc>(std::move(fn));
}
inline std::unique_ptr<Place> place(Vec2 p) {
    return std::make_unique<Place>(p);
}
inline std::unique_ptr<SetVisible> show() {
    return std::make_unique<SetVisible>(true);
}
inline std::unique_ptr<SetVisible> hide() {
    return std::make_unique<SetVisible>(false);
}
inline std::unique_ptr<RepeatForever> repeatForever(std::unique_ptr<Action> a) {
    return std::make_unique<RepeatForever>(std::move(a));
}
// Frame animation of `files` (names may repeat), `delay` seconds each.
std::unique_ptr<Animate> animate(const std::vector<std::string>& files, float delay);

template <class... A> std::unique_ptr<Sequence> sequence(std::unique_ptr<A>... actions) {
    std::vector<std::unique_ptr<Action>> list;
    (list.push_back(std::move(actions)), ...);
    return std::make_unique<Sequence>(std::move(list));
}
template <class... A> std::unique_ptr<Spawn> spawn(std::unique_ptr<A>... actions) {
    std::vector<std::unique_ptr<Action>> list;
    (list.push_back(std::move(actions)), ...);
    return std::make_unique<Spawn>(std::move(list));
}

} // namespace engine
