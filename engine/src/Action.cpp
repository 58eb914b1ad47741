// Actions: timed changes, easing, chains, together, forever, calls and flip-books.
#include "engine/Action.h"

#include "CoreInternal.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A timed action ends when its elapsed time is within this of its duration.
constexpr double kEndSlack = 1e-5;
} // namespace

// Looks the runner up once, at the start. A null target, or one whose node has no engine yet,
// leaves runner_ null, and stoppedMidStep() then answers false for the whole run.
void Action::startOn(Node* target) {
    target_ = target;
    runner_ = target && target->engine() ? &target->engine()->runner() : nullptr;
}

// Composite actions ask this after each child step, because a callback run by the child may have
// stopped the action that is being stepped; they must then start or advance nothing more.
bool Action::stoppedMidStep() const {
    return runner_ && runner_->steppingStopped_;
}

// --- TimedAction
// -----------------------------------------------------------------------------------------

TimedAction::TimedAction(float seconds) : duration_(std::max(0.0f, seconds)) {}

// Resets the clock so that the same object can run again, which Forever relies on. Overrides call
// this first and then record their own starting state.
void TimedAction::startOn(Node* target) {
    Action::startOn(target);
    elapsed_ = 0.0;
    done_ = false;
}

// Returns the part of dt that was not needed, so that a chain can hand it to the next action. With
// a duration of 1.0, 0.9 elapsed and dt 0.25, it applies the end state and returns 0.15.
float TimedAction::advance(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // A zero duration ends here on its first step, so the division below never sees a zero
    // duration.
    if (elapsed_ >= static_cast<double>(duration_) - kEndSlack) {
        done_ = true;
        apply(1.0f);
        // Ending within the slack can leave elapsed_ just under the duration; the clamp keeps the
        // leftover from going negative.
        return static_cast<float>(std::max(0.0, elapsed_ - static_cast<double>(duration_)));
    }
    apply(static_cast<float>(elapsed_ / duration_));
    return 0.0f;
}

// --- slides, growth, turns, hops
// ---------------------------------------------------------------------------------------------

namespace {

// Blends from the position read at the start to a fixed goal and overwrites the node's position on
// each step, so moves made by others in the meantime are lost.
class SlideTo : public TimedAction {
public:
    SlideTo(float seconds, Point to) : TimedAction(seconds), to_(to) {}
    void startOn(Node* target) override {
        TimedAction::startOn(target);
        // Read at start and not at construction: inside a chain the slide sets off from wherever
        // the earlier actions left the node.
        if (target) from_ = target->position();
    }
    void apply(float t) override {
        if (target_) target_->setPosition(from_ + (to_ - from_) * t);
    }

private:
    Point from_, to_;
};

// A "by" action remembers how much of its change it has applied and adds only the rest on each frame,
// so it never overwrites what others did to the node meanwhile.
class SlideBy : public TimedAction {
public:
    SlideBy(float seconds, Point delta) : TimedAction(seconds), delta_(delta) {}
    void startOn(Node* target) override {
        TimedAction::startOn(target);
        // Without this reset a repeated run would first subtract the previous run's whole change.
        applied_ = {};
    }
    void apply(float t) override {
        if (!target_) return;
        // With a delta of 100, a step from t = 0.25 to t = 0.5 has 25 applied already, computes 50
        // and adds the missing 25.
        const Point now = delta_ * t;
        target_->setPosition(target_->position() + (now - applied_));
        applied_ = now;
    }

private:
    Point delta_, applied_;
};

// Absolute like SlideTo: both axes are blended from the scale found at the start, so other changes
// of scale during the run are overwritten.
class GrowTo : public TimedAction {
public:
    GrowTo(float seconds, float kx, float ky) : TimedAction(seconds), toX_(kx), toY_(ky) {}
    void startOn(Node* target) override {
        TimedAction::startOn(target);
        if (target) fromX_ = target->scaleX(), fromY_ = target->scaleY();
    }
    void apply(float t) override {
        if (target_) target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    }

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Relative like SlideBy: adds only the share of the turn not yet applied, so it mixes with other
// rotations. The sign and the full size of the angle count; 360 makes a whole turn.
class TurnBy : public TimedAction {
public:
    TurnBy(float seconds, float degrees) : TimedAction(seconds), delta_(degrees) {}
    void startOn(Node* target) override {
        TimedAction::startOn(target);
        applied_ = 0.0f;
    }
    void apply(float t) override {
        if (!target_) return;
        const float now = delta_ * t;
        target_->setRotation(target_->rotation() + (now - applied_));
        applied_ = now;
    }

private:
    float delta_, applied_ = 0.0f;
};

// A relative move with a row of equal parabolic arcs on top. applied_ includes the lift, so the
// height added on one frame is taken back as the arc falls.
class Hop : public TimedAction {
public:
    Hop(float seconds, Point delta, float height, int hops)
        : TimedAction(seconds), delta_(delta), height_(height), hops_(hops) {}
    void startOn(Node* target) override {
        TimedAction::startOn(target);
        applied_ = {};
    }
    // Travel plus the height of the hop at t; both are added to the node as a change since the last frame.
    void apply(float t) override {
        if (!target_) return;
        float lift = 0.0f;
        // With no hops this is a plain slide by delta. At t = 1 the lift is left at zero, so the
        // node lands exactly one delta further on.
        if (hops_ > 0 && t < 1.0f) {
            // The fraction of the current hop. The factor 4 makes the arc peak at height_: with 2
            // hops, t = 0.25 gives phase 0.5 and a lift of height_ * 4 * 0.25 = height_.
            const float phase = std::fmod(t * static_cast<float>(hops_), 1.0f);
            lift = height_ * 4.0f * phase * (1.0f - phase);
        }
        const Point now{delta_.x * t, delta_.y * t + lift};
        target_->setPosition(target_->position() + (now - applied_));
        applied_ = now;
    }

private:
    Point delta_, applied_;
    float height_;
    int hops_;
};

// Changes nothing on the node; the inherited clock alone holds back whatever follows it in a
// chain.
class Delay : public TimedAction {
public:
    explicit Delay(float seconds) : TimedAction(seconds) {}
    void apply(float) override {}
};

// Bends the time of another timed action. Only this object's clock runs: the inner action is
// started and then driven through apply(), never advance(), so its own elapsed time stays at zero.
class Overshoot : public TimedAction {
public:
    // The base is initialised before inner_, so the duration is read while the parameter still
    // owns the action. A null inner gives a zero-length action without effect.
    explicit Overshoot(std::unique_ptr<TimedAction> inner)
        : TimedAction(inner ? inner->duration() : 0.0f), inner_(std::move(inner)) {}
    void startOn(Node* target) override {
        TimedAction::startOn(target);
        if (inner_) inner_->startOn(target);
    }
    void apply(float t) override {
        // The inner action must accept values above 1, since the curve passes its goal before
        // coming back. The end is pinned to exactly 1 so that it settles there.
        if (inner_) inner_->apply(t >= 1.0f ? 1.0f : overshootCurve(t));
    }

private:
    std::unique_ptr<TimedAction> inner_;
};

} // namespace

// --- easing
// -------------------------------------------------------------------------------------------------

float overshootCurve(float t) {
    // How far past the end value the curve swings (about 10 %).
    constexpr float kSwing = 1.70158f;
    // Measured back from the end, so u runs from -1 to 0 and the curve gives 0 at t = 0 and 1 at t
    // = 1. At t = 0.5 it is already about 1.09, and it peaks near t = 0.58.
    const float u = t - 1.0f;
    return u * u * ((kSwing + 1.0f) * u + kSwing) + 1.0f;
}

// --- flip-books
// ---------------------------------------------------------------------------------------------

FrameList FrameList::load(TextureStore& store, const std::vector<std::string>& files, float secondsPerFrame) {
    FrameList list;
    list.secondsPerFrame = secondsPerFrame;
    list.frames.reserve(files.size());
    // One entry is added per file, in the given order, so a frame's index is also its file's
    // index.
    for (const std::string& f : files)
        list.frames.push_back(store.load(f));
    return list;
}

// The length is worked out in the base initialiser, before the list is moved into frames_. A
// negative frame time counts as zero, so such a book ends on its first step.
FlipBook::FlipBook(FrameList frames)
    : TimedAction(static_cast<float>(frames.frames.size()) * std::max(0.0f, frames.secondsPerFrame)),
      frames_(std::move(frames)) {}

void FlipBook::startOn(Node* target) {
    TimedAction::startOn(target);
    // Forgetting the last frame makes the apply() below set an image at once, so the first picture
    // does not wait for the next step and a replay starts afresh.
    shown_ = -1;
    apply(0.0f);
}

void FlipBook::apply(float t) {
    const int n = static_cast<int>(frames_.frames.size());
    if (n == 0) return;
    // The last frame is the default: it serves the end of the run and also a frame time of zero,
    // which must not be divided by.
    int k = n - 1;
    if (t < 1.0f && frames_.secondsPerFrame > 0.0f) {
        // The slack keeps rounding from holding a frame back. With 4 frames of 0.1 s, t = 0.5
        // gives about 0.20001 s and thus frame 2, even if the product came out slightly below 0.2.
        const double at = static_cast<double>(t) * duration_ + kEndSlack;
        k = std::clamp(static_cast<int>(std::floor(at / frames_.secondsPerFrame)), 0, n - 1);
    }
    // The image is set only when the frame changes, not on each step.
    if (k == shown_) return;
    shown_ = k;
    // On a target that is no Sprite the book just runs out its time.
    if (auto* sprite = dynamic_cast<Sprite*>(target_))
        sprite->setImage(frames_.frames[static_cast<std::size_t>(k)]);
}

std::unique_ptr<FlipBook> flipBook(TextureStore& store, const std::vector<std::string>& files,
                                   float secondsPerFrame) {
    return std::make_unique<FlipBook>(FrameList::load(store, files, secondsPerFrame));
}

// --- Chain
// -----------------------------------------------------------------------------------------------

Chain::Chain(std::vector<std::unique_ptr<Action>> actions) {
    // Nulls are dropped here, so the other methods can use each entry unchecked.
    for (auto& a : actions)
        if (a) actions_.push_back(std::move(a));
}

// Only the first action starts now. Later ones start when their turn comes, so they read the
// node's state as their predecessors left it.
void Chain::startOn(Node* target) {
    Action::startOn(target);
    index_ = 0;
    currentStarted_ = false;
    if (!actions_.empty()) {
        actions_[0]->startOn(target);
        currentStarted_ = true;
    }
}

// Passes unused time along within one frame: if the current action needs 0.1 of a dt of 0.25, the
// next one starts and gets 0.15. An empty chain returns all of dt.
float Chain::advance(float dt) {
    float left = dt;
    while (index_ < actions_.size()) {
        Action& current = *actions_[index_];
        if (!currentStarted_) {
            current.startOn(target_);
            currentStarted_ = true;
        }
        left = current.advance(left);
        // Must come before the index moves on, or a chain stopped by its own callback would still
        // start its next action.
        if (stoppedMidStep()) return 0.0f;
        if (!current.isFinished()) return 0.0f;
        ++index_;
        currentStarted_ = false;
    }
    return left;
}

float Chain::duration() const {
    float total = 0.0f;
    for (const auto& a : actions_)
        total += a->duration();
    return total;
}

// --- together, forever, call
// ----------------------------------------------------------------------------------------------

namespace {

// Runs its actions side by side on one target and ends with the last of them. An empty group
// counts as finished and returns all of its time.
class Together : public Action {
public:
    explicit Together(std::vector<std::unique_ptr<Action>> actions) {
        for (auto& a : actions)
            if (a) actions_.push_back(std::move(a));
    }
    void startOn(Node* target) override {
        Action::startOn(target);
        // All start before any advances, so each reads the node's state before the others change
        // it.
        for (auto& a : actions_)
            a->startOn(target);
    }
    float advance(float dt) override {
        float left = dt;
        for (auto& a : actions_) {
            if (a->isFinished()) continue;
            // Each child gets the full dt, and the smallest leftover belongs to the one that ended
            // last. Children needing 0.1 and 0.2 of a dt of 0.25 leave 0.15 and 0.05, so the group
            // returns 0.05.
            left = std::min(left, a->advance(dt));
            if (stoppedMidStep()) return 0.0f;
        }
        return isFinished() ? left : 0.0f;
    }
    bool isFinished() const override {
        return std::all_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->isFinished(); });
    }
    float duration() const override {
        float longest = 0.0f;
        for (const auto& a : actions_)
            longest = std::max(longest, a->duration());
        return longest;
    }

private:
    std::vector<std::unique_ptr<Action>> actions_;
};

// A body that ends within a frame starts again at most this often in that frame.
constexpr int kMaxRoundsPerFrame = 64;

// Replays its body without end and carries leftover time into the next round. With a 0.1 s body
// and dt 0.25, two rounds complete and the third begins with 0.05, so the rhythm does not drift
// with the frame rate.
class Forever : public Action {
public:
    explicit Forever(std::unique_ptr<Action> inner) : inner_(std::move(inner)) {}
    void startOn(Node* target) override {
        Action::startOn(target);
        if (inner_) inner_->startOn(target);
    }
    float advance(float dt) override {
        if (!inner_) return 0.0f;
        float left = inner_->advance(dt);
        // A zero-length body would spin for ever inside one frame; it runs at most once more per frame.
        for (int rounds = 0; inner_->isFinished() && !stoppedMidStep(); ++rounds) {
            // Restarts even when no time is left, so the body is ready for the next frame and no
            // longer reports itself finished.
            inner_->startOn(target_);
            if (left <= 0.0f || inner_->duration() <= 0.0f || rounds >= kMaxRoundsPerFrame) break;
            left = inner_->advance(left);
        }
        return 0.0f;
    }
    bool isFinished() const override { return false; }
    // Large but finite, so a chain or group can still add it up or compare it.
    float duration() const override { return 1e30f; }

private:
    std::unique_ptr<Action> inner_;
};

// Takes no time: it hands the whole dt back, so a chain goes on to its next action in the same
// frame.
class Call : public Action {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void startOn(Node* target) override {
        Action::startOn(target);
        done_ = false;
    }
    float advance(float dt) override {
        if (done_) return dt;
        // Set before the function runs, so a nested advance() cannot call it a second time.
        done_ = true;
        if (fn_) fn_();
        return dt;
    }
    bool isFinished() const override { return done_; }

private:
    std::function<void()> fn_;
    bool done_ = false;
};

} // namespace

// --- factories
// ----------------------------------------------------------------------------------------------

std::unique_ptr<TimedAction> slideTo(float seconds, Point to) {
    return std::make_unique<SlideTo>(seconds, to);
}
std::unique_ptr<TimedAction> slideBy(float seconds, Point delta) {
    return std::make_unique<SlideBy>(seconds, delta);
}
std::unique_ptr<TimedAction> growTo(float seconds, float k) {
    return std::make_unique<GrowTo>(seconds, k, k);
}
std::unique_ptr<TimedAction> growTo(float seconds, float kx, float ky) {
    return std::make_unique<GrowTo>(seconds, kx, ky);
}
std::unique_ptr<TimedAction> turnBy(float seconds, float degrees) {
    return std::make_unique<TurnBy>(seconds, degrees);
}
// The height is added along y to the travel; a count of zero or less gives no arcs.
std::unique_ptr<TimedAction> hop(float seconds, Point delta, float height, int hops) {
    return std::make_unique<Hop>(seconds, delta, height, hops);
}
std::unique_ptr<TimedAction> delay(float seconds) {
    return std::make_unique<Delay>(seconds);
}
// Takes a TimedAction because the wrapper needs apply(), which it drives with bent time.
std::unique_ptr<TimedAction> overshoot(std::unique_ptr<TimedAction> inner) {
    return std::make_unique<Overshoot>(std::move(inner));
}
std::unique_ptr<Action> call(std::function<void()> fn) {
    return std::make_unique<Call>(std::move(fn));
}
// Anything placed after this in a chain is never reached. A null inner does nothing, yet still
// never finishes.
std::unique_ptr<Action> forever(std::unique_ptr<Action> inner) {
    return std::make_unique<Forever>(std::move(inner));
}
std::unique_ptr<Action> together(std::vector<std::unique_ptr<Action>> actions) {
    return std::make_unique<Together>(std::move(actions));
}

} // namespace engine
