// The event dispatcher: touches offered topmost first, claimed touches followed to their end, key events.
#include "engine/Input.h"

#include "engine/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
// True when `node` may receive input now: alive listener, node in the running scene.
bool reachable(const Node* node) {
    return node && node->isInRunningScene();
}

// Assigns draw ranks: children with negative z before their parent, then the parent, then the rest.
void rankDrawOrder(const Node* node, std::unordered_map<const Node*, int>& ranks, int& next) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankDrawOrder(children[i], ranks, next);
    if (auto it = ranks.find(node); it != ranks.end()) it->second = next;
    ++next;
    for (; i < children.size(); ++i)
        rankDrawOrder(children[i], ranks, next);
}
} // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

EventListenerTouchOneByOne*
EventDispatcher::addEventListenerWithSceneGraphPriority(std::unique_ptr<EventListenerTouchOneByOne> listener,
                                                        Node* node) {
    if (!listener) return nullptr;
    listener->node_ = node;
    listener->dead_ = false;
    touch_.push_back(std::move(listener));
    return touch_.back().get();
}

EventListenerKeyboard*
EventDispatcher::addEventListenerWithSceneGraphPriority(std::unique_ptr<EventListenerKeyboard> listener,
                                                        Node* node) {
    if (!listener) return nullptr;
    listener->node_ = node;
    listener->dead_ = false;
    keys_.push_back(std::move(listener));
    return keys_.back().get();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    bool any = false;
    for (auto& l : touch_)
        if (l->node_ == node && !l->dead_) l->dead_ = any = true;
    for (auto& l : keys_)
        if (l->node_ == node && !l->dead_) l->dead_ = any = true;
    if (any && dispatching_ == 0) compact();
}

void EventDispatcher::compact() {
    std::erase_if(claimed_, [](const EventListenerTouchOneByOne* l) { return l->dead_; });
    std::erase_if(touch_, [](const auto& l) { return l->dead_; });
    std::erase_if(keys_, [](const auto& l) { return l->dead_; });
}

std::size_t EventDispatcher::touchListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(touch_.begin(), touch_.end(), [](const auto& l) { return !l->dead_; }));
}

std::vector<EventListenerTouchOneByOne*> EventDispatcher::candidates() const {
    std::vector<EventListenerTouchOneByOne*> list;
    std::unordered_map<const Node*, int> ranks;
    Scene* scene = nullptr;
    for (const auto& l : touch_) {
        if (l->dead_ || !l->enabled_ || !reachable(l->node_)) continue;
        list.push_back(l.get());
        ranks.emplace(l->node_, -1);
        scene = l->node_->getScene();
    }
    if (list.empty()) return list;
    int next = 0;
    rankDrawOrder(scene, ranks, next);
    // Topmost first; listeners of one node keep the order they were added in.
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto* l, const auto* r) { return ranks.at(l->node_) > ranks.at(r->node_); });
    return list;
}

void EventDispatcher::touchBegan(Vec2 view, Vec2 world) {
    // A new touch while one is down (a lost end): the old one is cancelled first.
    if (down_) touchCancelled();
    down_ = true;
    claimed_.clear();
    lastWorld_ = world;
    Touch touch(++nextTouchId_, view, world, world);
    Event event;
    ++dispatching_;
    for (EventListenerTouchOneByOne* l : candidates()) {
        // Earlier listeners may have disabled, removed or moved this one out of the running scene.
        if (l->dead_ || !l->enabled_ || !reachable(l->node_) || !l->onTouchBegan) continue;
        if (!l->onTouchBegan(&touch, &event)) continue;
        if (l->dead_) continue;
        claimed_.push_back(l);
        if (l->swallow_) break;
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void EventDispatcher::touchMoved(Vec2 view, Vec2 world) {
    if (!down_) return;
    Touch touch(nextTouchId_, view, world, lastWorld_);
    lastWorld_ = world;
    Event event;
    ++dispatching_;
    for (std::size_t i = 0; i < claimed_.size(); ++i) {
        EventListenerTouchOneByOne* l = claimed_[i];
        if (l->dead_ || !l->enabled_ || !reachable(l->node_) || !l->onTouchMoved) continue;
        l->onTouchMoved(&touch, &event);
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void EventDispatcher::touchEnded(Vec2 view, Vec2 world) {
    if (!down_) return;
    Touch touch(nextTouchId_, view, world, lastWorld_);
    lastWorld_ = world;
    finishTouch(touch, &EventListenerTouchOneByOne::onTouchEnded);
}

void EventDispatcher::touchCancelled() {
    if (!down_) return;
    Touch touch(nextTouchId_, lastWorld_, lastWorld_, lastWorld_);
    finishTouch(touch, &EventListenerTouchOneByOne::onTouchCancelled);
}

void EventDispatcher::finishTouch(Touch& touch,
                                  std::function<void(Touch*, Event*)> EventListenerTouchOneByOne::*handler) {
    down_ = false;
    std::vector<EventListenerTouchOneByOne*> claimed;
    claimed.swap(claimed_);
    Event event;
    ++dispatching_;
    for (EventListenerTouchOneByOne* l : claimed) {
        if (l->dead_ || !l->enabled_ || !reachable(l->node_) || !(l->*handler)) continue;
        (l->*handler)(&touch, &event);
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void EventDispatcher::keyPressed(KeyCode key) {
    Event event;
    ++dispatching_;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        EventListenerKeyboard* l = keys_[i].get();
        if (l->dead_ || !l->enabled_ || !reachable(l->node_) || !l->onKeyPressed) continue;
        l->onKeyPressed(key, &event);
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void EventDispatcher::keyReleased(KeyCode key) {
    Event event;
    ++dispatching_;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        EventListenerKeyboard* l = keys_[i].get();
        if (l->dead_ || !l->enabled_ || !reachable(l->node_) || !l->onKeyReleased) continue;
        l->onKeyReleased(key, &event);
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

} // namespace engine
