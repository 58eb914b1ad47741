// Timed actions run on nodes: moves, scales, rotations, jumps, fades, easing, sequences, delays, calls and
// frame animations. Durations are seconds of scene time. An action is owned by the engine from run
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
    virtual void startOn(Node* target);
    // Advances by `dt` seconds; returns the part of `dt` left over after the action ended (0 while running).
    virtual float advance(float dt) = 0;
    // True once the action has ended.
    virtual bool isFinished() const = 0;
    // Total length in seconds (0 for instant actions; a large value for repeat-forever).
    virtual float duration() const { return 0.0f; }
    Node* target() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action that runs over a fixed duration and maps elapsed time to progress 0..1.
class TimedAction : public Action {
public:
    explicit TimedAction(float duration);
    void startOn(Node* target) override;
    float advance(float dt) override;
    bool isFinished() const override { return done_; }
    float duration() const override { return duration_; }
    // Applies progress t (0 = start, 1 = end) to the target.
    virtual void apply(float t) = 0;
    // Seconds since start.
    double elapsed() const { return elapsed_; }

protected:
    float duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

// Moves the node to an absolute position.
class SlideTo : public TimedAction {
public:
    SlideTo(float duration, Point to) : TimedAction(duration), to_(to) {}
    void startOn(Node* target) override;
    void apply(float t) override;

private:
    Point from_, to_;
};

// Moves the node by an offset.
class SlideBy : public TimedAction {
public:
    SlideBy(float duration, Point delta) : TimedAction(duration), delta_(delta) {}
    void startOn(Node* target) override;
    void apply(float t) override;

private:
    Point from_, delta_;
};

// Scales the node to absolute x and y scales.
class GrowTo : public TimedAction {
public:
    GrowTo(float duration, float sx, float sy) : TimedAction(duration), toX_(sx), toY_(sy) {}
    void startOn(Node* target) override;
    void apply(float t) override;

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns the node by a number of degrees (positive clockwise).
class TurnBy : public TimedAction {
public:
    TurnBy(float duration, float degrees) : TimedAction(duration), delta_(degrees) {}
    void startOn(Node* target) override;
    void apply(float t) override;

private:
    float from_ = 0, delta_;
};

// Turns the node to an absolute angle in degrees.
class TurnTo : public TimedAction {
public:
    TurnTo(float duration, float degrees) : TimedAction(duration), to_(degrees) {}
    void startOn(Node* target) override;
    void apply(float t) override;

private:
    float from_ = 0, to_;
};

// Hops `jumps` times of `height` while moving by `delta`; with a zero delta the node lands where it began.
class Hop : public TimedAction {
public:
    Hop(float duration, Point delta, float height, int jumps)
        : TimedAction(duration), delta_(delta), height_(height), jumps_(jumps) {}
    void startOn(Node* target) override;
    void apply(float t) override;

private:
    Point from_, delta_;
    float height_;
    int jumps_;
};

// Changes the opacity to a value 0..255.
class OpacityTo : public TimedAction {
public:
    OpacityTo(float duration, std::uint8_t to) : TimedAction(duration), to_(to) {}
    void startOn(Node* target) override;
    void apply(float t) override;

private:
    std::uint8_t from_ = 255, to_;
};

// Waits.
class Delay : public TimedAction {
public:
    explicit Delay(float duration) : TimedAction(duration) {}
    void apply(float) override {}
};

// Back-out easing around an interval action: overshoots slightly, then settles on the end value.
class Overshoot : public TimedAction {
public:
    explicit Overshoot(std::unique_ptr<TimedAction> inner);
    void startOn(Node* target) override;
    void apply(float t) override;
    // The easing curve itself: progress t -> eased progress.
    static float curve(float t);

private:
    std::unique_ptr<TimedAction> inner_;
};

// Flip-book: a list of frames, one delay each, played once; the node keeps the last frame.
struct FrameList {
    std::vector<std::shared_ptr<Texture>> frames;
    float secondsPerFrame = 0.1f;
    // Frames loaded through the texture cache from file names, in order (names may repeat).
    static FrameList load(const std::vector<std::string>& files, float delay);
};

// Shows an FrameList's frames on a sprite; lasts frames x delay seconds.
class FlipBook : public TimedAction {
public:
    explicit FlipBook(FrameList animation);
    void startOn(Node* target) override;
    void apply(float t) override;
    const FrameList& frames() const { return animation_; }

private:
    FrameList animation_;
    int shown_ = -1;
};

// Runs its actions one after another; a later action starts from the state the earlier ones left.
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

// Runs its actions at the same time; ends when the longest ends.
class Together : public Action {
public:
    explicit Together(std::vector<std::unique_ptr<Action>> actions);
    void startOn(Node* target) override;
    float advance(float dt) override;
    bool isFinished() const override;
    float duration() const override;

private:
    std::vector<std::unique_ptr<Action>> actions_;
};

// Restarts its action each time it ends, for ever.
class Forever : public Action {
public:
    explicit Forever(std::unique_ptr<Action> inner);
    void startOn(Node* target) override;
    float advance(float dt) override;
    bool isFinished() const override { return false; }
    float duration() const override { return 1e30f; }

private:
    std::unique_ptr<Action> inner_;
};

// Calls a function once, at once.
class Call : public Action {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void startOn(Node* target) override;
    float advance(float dt) override;
    bool isFinished() const override { return done_; }

private:
    std::function<void()> fn_;
    bool done_ = false;
};

// Sets the node's position at once.
class PlaceAt : public Action {
public:
    explicit PlaceAt(Point p) : to_(p) {}
    float advance(float dt) override;
    bool isFinished() const override { return done_; }
    void startOn(Node* target) override;

private:
    Point to_;
    bool done_ = false;
};

// Shows or hides the node at once.
class ShowOrHide : public Action {
public:
    explicit ShowOrHide(bool v) : visible_(v) {}
    float advance(float dt) override;
    bool isFinished() const override { return done_; }
    void startOn(Node* target) override;

private:
    bool visible_;
    bool done_ = false;
};

// --- factories, so game code reads as a sentence ---------------------------------------------------------
inline std::unique_ptr<SlideTo> slideTo(float s, Point to) {
    return std::make_unique<SlideTo>(s, to);
}
inline std::unique_ptr<SlideBy> slideBy(float s, Point d) {
    return std::make_unique<SlideBy>(s, d);
}
inline std::unique_ptr<GrowTo> growTo(float s, float k) {
    return std::make_unique<GrowTo>(s, k, k);
}
inline std::unique_ptr<GrowTo> growTo(float s, float kx, float ky) {
    return std::make_unique<GrowTo>(s, kx, ky);
}
inline std::unique_ptr<TurnBy> turnBy(float s, float deg) {
    return std::make_unique<TurnBy>(s, deg);
}
inline std::unique_ptr<TurnTo> turnTo(float s, float deg) {
    return std::make_unique<TurnTo>(s, deg);
}
inline std::unique_ptr<Hop> hop(float s, Point d, float height, int jumps) {
    return std::make_unique<Hop>(s, d, height, jumps);
}
inline std::unique_ptr<OpacityTo> opacityTo(float s, std::uint8_t o) {
    return std::make_unique<OpacityTo>(s, o);
}
inline std::unique_ptr<Delay> delay(float s) {
    return std::make_unique<Delay>(s);
}
inline std::unique_ptr<Overshoot> overshoot(std::unique_ptr<TimedAction> a) {
    return std::make_unique<Overshoot>(std::move(a));
}
inline std::unique_ptr<Call> call(std::function<void()> fn) {
    return std::make_unique<Call>(std::move(fn));
}
inline std::unique_ptr<PlaceAt> placeAt(Point p) {
    return std::make_unique<PlaceAt>(p);
}
inline std::unique_ptr<ShowOrHide> reveal() {
    return std::make_unique<ShowOrHide>(true);
}
inline std::unique_ptr<ShowOrHide> conceal() {
    return std::make_unique<ShowOrHide>(false);
}
inline std::unique_ptr<Forever> forever(std::unique_ptr<Action> a) {
    return std::make_unique<Forever>(std::move(a));
}
// Frame animation of `files` (names may repeat), `delay` seconds each.
std::unique_ptr<FlipBook> flipBook(const std::vector<std::string>& files, float delay);

template <class... A> std::unique_ptr<Chain> chain(std::unique_ptr<A>... actions) {
    std::vector<std::unique_ptr<Action>> list;
    (list.push_back(std::move(actions)), ...);
    return std::make_unique<Chain>(std::move(list));
}
template <class... A> std::unique_ptr<Together> together(std::unique_ptr<A>... actions) {
    std::vector<std::unique_ptr<Action>> list;
    (list.push_back(std::move(actions)), ...);
    return std::make_unique<Together>(std::move(list));
}

} // namespace engine
