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

void Action::startWithTarget(Node* target) {
    target_ = target;
}

// --- ActionInterval
// -----------------------------------------------------------------------------------------

ActionInterval::ActionInterval(float duration) : duration_(std::max(0.0f, duration)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

float ActionInterval::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ >= static_cast<double>(duration_) - kEndSlack) {
        done_ = true;
        update(1.0f);
        return static_cast<float>(std::max(0.0, elapsed_ - static_cast<double>(duration_)));
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0.0f;
}

// --- moves, scales, turns, jumps, fades
// ---------------------------------------------------------------------

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(from_ + (to_ - from_) * t);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(from_ + delta_ * t);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) fromX_ = target->getScaleX(), fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(from_ + delta_ * t);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getRotation();
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    float hop = 0.0f;
    if (jumps_ > 0 && t < 1.0f) {
        const float phase = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        hop = height_ * 4.0f * phase * (1.0f - phase);
    }
    target_->setPosition(from_.x + delta_.x * t, from_.y + delta_.y * t + hop);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

// --- easing
// -------------------------------------------------------------------------------------------------

EaseBackOut::EaseBackOut(std::unique_ptr<ActionInterval> inner)
    : ActionInterval(inner ? inner->getDuration() : 0.0f), inner_(std::move(inner)) {}

void EaseBackOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseBackOut::update(float t) {
    if (inner_) inner_->update(t >= 1.0f ? 1.0f : curve(t));
}

float EaseBackOut::curve(float t) {
    constexpr float overshoot = 1.70158f;
    const float u = t - 1.0f;
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

// --- flip-books
// ---------------------------------------------------------------------------------------------

Animation Animation::fromFiles(const std::vector<std::string>& files, float delay) {
    Animation a;
    a.delayPerUnit = delay;
    if (!Engine::exists()) {
        log("action", "frame animation needs an engine to load its images; it shows nothing");
        return a;
    }
    TextureCache& cache = Engine::current().textures();
    a.frames.reserve(files.size());
    for (const std::string& f : files)
        a.frames.push_back(cache.addImage(f));
    return a;
}

Animate::Animate(Animation animation)
    : ActionInterval(static_cast<float>(animation.frames.size()) * std::max(0.0f, animation.delayPerUnit)),
      animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    update(0.0f);
}

void Animate::update(float t) {
    const int n = static_cast<int>(animation_.frames.size());
    if (n == 0) return;
    int k = n - 1;
    if (t < 1.0f && animation_.delayPerUnit > 0.0f) {
        const double at = static_cast<double>(t) * duration_ + kEndSlack;
        k = std::clamp(static_cast<int>(std::floor(at / animation_.delayPerUnit)), 0, n - 1);
    }
    if (k == shown_) return;
    shown_ = k;
    if (auto* sprite = dynamic_cast<Sprite*>(target_))
        sprite->setTexture(animation_.frames[static_cast<std::size_t>(k)]);
}

std::unique_ptr<Animate> animate(const std::vector<std::string>& files, float delay) {
    return std::make_unique<Animate>(Animation::fromFiles(files, delay));
}

// --- Sequence
// -----------------------------------------------------------------------------------------------

Sequence::Sequence(std::vector<std::unique_ptr<Action>> actions) {
    for (auto& a : actions)
        if (a) actions_.push_back(std::move(a));
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    currentStarted_ = false;
    if (!actions_.empty()) {
        actions_[0]->startWithTarget(target);
        currentStarted_ = true;
    }
}

float Sequence::step(float dt) {
    float left = dt;
    while (index_ < actions_.size()) {
        Action& current = *actions_[index_];
        if (!currentStarted_) {
            current.startWithTarget(target_);
            currentStarted_ = true;
        }
        left = current.step(left);
        if (detail::steppingActionStopped()) return 0.0f;
        if (!current.isDone()) return 0.0f;
        ++index_;
        currentStarted_ = false;
    }
    return left;
}

float Sequence::getDuration() const {
    float total = 0.0f;
    for (const auto& a : actions_)
        total += a->getDuration();
    return total;
}

// --- Spawn
// --------------------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<std::unique_ptr<Action>> actions) {
    for (auto& a : actions)
        if (a) actions_.push_back(std::move(a));
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (auto& a : actions_)
        a->startWithTarget(target);
}

float Spawn::step(float dt) {
    float left = dt;
    for (auto& a : actions_) {
        if (a->isDone()) continue;
        left = std::min(left, a->step(dt));
        if (detail::steppingActionStopped()) return 0.0f;
    }
    return isDone() ? left : 0.0f;
}

bool Spawn::isDone() const {
    return std::all_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->isDone(); });
}

float Spawn::getDuration() const {
    float longest = 0.0f;
    for (const auto& a : actions_)
        longest = std::max(longest, a->getDuration());
    return longest;
}

// --- RepeatForever
// ------------------------------------------------------------------------------------------

RepeatForever::RepeatForever(std::unique_ptr<Action> inner) : inner_(std::move(inner)) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

float RepeatForever::step(float dt) {
    if (!inner_) return 0.0f;
    float left = inner_->step(dt);
    // A zero-length body would spin for ever inside one frame; it runs at most once more per frame.
    for (int rounds = 0; inner_->isDone() && !detail::steppingActionStopped(); ++rounds) {
        inner_->startWithTarget(target_);
        if (left <= 0.0f || inner_->getDuration() <= 0.0f || rounds >= 64) break;
        left = inner_->step(left);
    }
    return 0.0f;
}

// --- instant actions
// ----------------------------------------------------------------------------------------

void CallFunc::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float CallFunc::step(float dt) {
    if (done_) return dt;
    done_ = true;
    if (fn_) fn_();
    return dt;
}

void Place::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float Place::step(float dt) {
    if (done_) return dt;
    done_ = true;
    if (target_) target_->setPosition(to_);
    return dt;
}

void SetVisible::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float SetVisible::step(float dt) {
    if (done_) return dt;
    done_ = true;
    if (target_) target_->setVisible(visible_);
    return dt;
}

} // namespace engine
