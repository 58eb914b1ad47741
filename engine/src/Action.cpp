// Timed actions: interval actions, easing, sequences, spawns, repeats, instant actions and flip-books.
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
// An interval action ends when its elapsed time is within this of its duration.
constexpr double kEndSlack = 1e-5;
} // namespace

void Action::startOn(Node* target) {
    target_ = target;
}

// --- TimedAction
// -----------------------------------------------------------------------------------------

TimedAction::TimedAction(float duration) : duration_(std::max(0.0f, duration)) {}

void TimedAction::startOn(Node* target) {
    Action::startOn(target);
    elapsed_ = 0.0;
    done_ = false;
}

float TimedAction::advance(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ >= static_cast<double>(duration_) - kEndSlack) {
        done_ = true;
        apply(1.0f);
        return static_cast<float>(std::max(0.0, elapsed_ - static_cast<double>(duration_)));
    }
    apply(static_cast<float>(elapsed_ / duration_));
    return 0.0f;
}

// --- moves, scales, turns, jumps, fades
// ---------------------------------------------------------------------

void SlideTo::startOn(Node* target) {
    TimedAction::startOn(target);
    if (target) from_ = target->position();
}

void SlideTo::apply(float t) {
    if (target_) target_->setPosition(from_ + (to_ - from_) * t);
}

void SlideBy::startOn(Node* target) {
    TimedAction::startOn(target);
    if (target) from_ = target->position();
}

void SlideBy::apply(float t) {
    if (target_) target_->setPosition(from_ + delta_ * t);
}

void GrowTo::startOn(Node* target) {
    TimedAction::startOn(target);
    if (target) fromX_ = target->scaleX(), fromY_ = target->scaleY();
}

void GrowTo::apply(float t) {
    if (target_) target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

void TurnBy::startOn(Node* target) {
    TimedAction::startOn(target);
    if (target) from_ = target->rotation();
}

void TurnBy::apply(float t) {
    if (target_) target_->setRotation(from_ + delta_ * t);
}

void TurnTo::startOn(Node* target) {
    TimedAction::startOn(target);
    if (target) from_ = target->rotation();
}

void TurnTo::apply(float t) {
    if (target_) target_->setRotation(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

void Hop::startOn(Node* target) {
    TimedAction::startOn(target);
    if (target) from_ = target->position();
}

void Hop::apply(float t) {
    if (!target_) return;
    float hop = 0.0f;
    if (jumps_ > 0 && t < 1.0f) {
        const float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        hop = height_ * 4.0f * phase * (1.0f - phase);
    }
    target_->setPosition(from_.x + delta_.x * t, from_.y + delta_.y * t + hop);
}

void OpacityTo::startOn(Node* target) {
    TimedAction::startOn(target);
    if (target) from_ = target->opacity();
}

void OpacityTo::apply(float t) {
    if (!target_) return;
    const float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

// --- easing
// -------------------------------------------------------------------------------------------------

Overshoot::Overshoot(std::unique_ptr<TimedAction> inner)
    : TimedAction(inner ? inner->duration() : 0.0f), inner_(std::move(inner)) {}

void Overshoot::startOn(Node* target) {
    TimedAction::startOn(target);
    if (inner_) inner_->startOn(target);
}

void Overshoot::apply(float t) {
    if (inner_) inner_->apply(t >= 1.0f ? 1.0f : curve(t));
}

float Overshoot::curve(float t) {
    constexpr float overshoot = 1.70158f;
    const float u = t - 1.0f;
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

// --- flip-books
// ---------------------------------------------------------------------------------------------

FrameList FrameList::load(const std::vector<std::string>& files, float delay) {
    FrameList a;
    a.secondsPerFrame = delay;
    if (!Engine::exists()) {
        log("action", "frame animation needs an engine to load its images; it shows nothing");
        return a;
    }
    TextureStore& cache = Engine::current().textures();
    a.frames.reserve(files.size());
    for (const std::string& f : files)
        a.frames.push_back(cache.load(f));
    return a;
}

FlipBook::FlipBook(FrameList animation)
    : TimedAction(static_cast<float>(animation.frames.size()) * std::max(0.0f, animation.secondsPerFrame)),
      animation_(std::move(animation)) {}

void FlipBook::startOn(Node* target) {
    TimedAction::startOn(target);
    shown_ = -1;
    apply(0.0f);
}

void FlipBook::apply(float t) {
    const int n = static_cast<int>(animation_.frames.size());
    if (n == 0) return;
    int k = n - 1;
    if (t < 1.0f && animation_.secondsPerFrame > 0.0f) {
        const double at = static_cast<double>(t) * duration_ + kEndSlack;
        k = std::clamp(static_cast<int>(std::floor(at / animation_.secondsPerFrame)), 0, n - 1);
    }
    if (k == shown_) return;
    shown_ = k;
    if (auto* sprite = dynamic_cast<Sprite*>(target_))
        sprite->setImage(animation_.frames[static_cast<std::size_t>(k)]);
}

std::unique_ptr<FlipBook> flipBook(const std::vector<std::string>& files, float delay) {
    return std::make_unique<FlipBook>(FrameList::load(files, delay));
}

// --- Sequence
// -----------------------------------------------------------------------------------------------

Chain::Chain(std::vector<std::unique_ptr<Action>> actions) {
    for (auto& a : actions)
        if (a) actions_.push_back(std::move(a));
}

void Chain::startOn(Node* target) {
    Action::startOn(target);
    index_ = 0;
    currentStarted_ = false;
    if (!actions_.empty()) {
        actions_[0]->startOn(target);
        currentStarted_ = true;
    }
}

float Chain::advance(float dt) {
    float left = dt;
    while (index_ < actions_.size()) {
        Action& current = *actions_[index_];
        if (!currentStarted_) {
            current.startOn(target_);
            currentStarted_ = true;
        }
        left = current.advance(left);
        if (detail::steppingActionStopped()) return 0.0f;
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

// --- Together
// --------------------------------------------------------------------------------------------------

Together::Together(std::vector<std::unique_ptr<Action>> actions) {
    for (auto& a : actions)
        if (a) actions_.push_back(std::move(a));
}

void Together::startOn(Node* target) {
    Action::startOn(target);
    for (auto& a : actions_)
        a->startOn(target);
}

float Together::advance(float dt) {
    float left = dt;
    for (auto& a : actions_) {
        if (a->isFinished()) continue;
        left = std::min(left, a->advance(dt));
        if (detail::steppingActionStopped()) return 0.0f;
    }
    return isFinished() ? left : 0.0f;
}

bool Together::isFinished() const {
    return std::all_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->isFinished(); });
}

float Together::duration() const {
    float longest = 0.0f;
    for (const auto& a : actions_)
        longest = std::max(longest, a->duration());
    return longest;
}

// --- Forever
// ------------------------------------------------------------------------------------------

Forever::Forever(std::unique_ptr<Action> inner) : inner_(std::move(inner)) {}

void Forever::startOn(Node* target) {
    Action::startOn(target);
    if (inner_) inner_->startOn(target);
}

float Forever::advance(float dt) {
    if (!inner_) return 0.0f;
    float left = inner_->advance(dt);
    // A zero-length body would spin for ever inside one frame; it runs at most once more per frame.
    for (int rounds = 0; inner_->isFinished() && !detail::steppingActionStopped(); ++rounds) {
        inner_->startOn(target_);
        if (left <= 0.0f || inner_->duration() <= 0.0f || rounds >= 64) break;
        left = inner_->advance(left);
    }
    return 0.0f;
}

// --- instant actions
// ----------------------------------------------------------------------------------------

void Call::startOn(Node* target) {
    Action::startOn(target);
    done_ = false;
}

float Call::advance(float dt) {
    if (done_) return dt;
    done_ = true;
    if (fn_) fn_();
    return dt;
}

void PlaceAt::startOn(Node* target) {
    Action::startOn(target);
    done_ = false;
}

float PlaceAt::advance(float dt) {
    if (done_) return dt;
    done_ = true;
    if (target_) target_->setPosition(to_);
    return dt;
}

void ShowOrHide::startOn(Node* target) {
    Action::startOn(target);
    done_ = false;
}

float ShowOrHide::advance(float dt) {
    if (done_) return dt;
    done_ = true;
    if (target_) target_->setVisible(visible_);
    return dt;
}

} // namespace engine
