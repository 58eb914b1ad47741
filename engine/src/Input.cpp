// The event router: touches offered topmost first, claimed touches followed to their end, key events.
#include "engine/Input.h"

#include "engine/Node.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// The chain from the root down to `node` (root first).
std::vector<const Node*> pathFromRoot(const Node* node) {
    std::vector<const Node*> path;
    for (const Node* n = node; n; n = n->parent())
        path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

// True when `a` is drawn after (on top of) `b`. Children with negative z are drawn before their parent,
// the others after it; siblings in (z, arrival) order. Only the two chains to the root are looked at, so the
// cost is the depth of the tree, whatever the number of nodes.
bool drawnAfter(const std::vector<const Node*>& a, const std::vector<const Node*>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size()) return false; // the same node
    if (i == a.size()) return b[i]->z() < 0;          // `a` is an ancestor of `b`
    if (i == b.size()) return a[i]->z() >= 0;         // `b` is an ancestor of `a`
    return a[i]->drawsAfterSibling(*b[i]);
}
} // namespace

InputRouter::InputRouter() = default;
InputRouter::~InputRouter() = default;

TouchHandler* InputRouter::add(std::unique_ptr<TouchHandler> handler, Node* node) {
    if (!handler) return nullptr;
    handler->node_ = node;
    handler->dead_ = false;
    touch_.push_back(std::move(handler));
    return touch_.back().get();
}

KeyHandler* InputRouter::add(std::unique_ptr<KeyHandler> handler, Node* node) {
    if (!handler) return nullptr;
    handler->node_ = node;
    handler->dead_ = false;
    keys_.push_back(std::move(handler));
    return keys_.back().get();
}

void InputRouter::forget(const Node* node) {
    bool any = false;
    for (auto& l : touch_)
        if (l->node_ == node && !l->dead_) l->dead_ = any = true;
    for (auto& l : keys_)
        if (l->node_ == node && !l->dead_) l->dead_ = any = true;
    if (any && dispatching_ == 0) compact();
}

void InputRouter::compact() {
    std::erase_if(claimed_, [](const TouchHandler* l) { return l->dead_; });
    std::erase_if(touch_, [](const auto& l) { return l->dead_; });
    std::erase_if(keys_, [](const auto& l) { return l->dead_; });
}

// True when `node`'s handlers may receive input now: no fade, node in the shown scene.
bool InputRouter::reaches(const Node* node) const {
    return !held_ && node && node->isInRunningScene();
}

std::size_t InputRouter::touchHandlerCount() const {
    return static_cast<std::size_t>(
        std::count_if(touch_.begin(), touch_.end(), [](const auto& l) { return !l->dead_; }));
}

bool InputRouter::wouldTake(Point design) const {
    // An exclusive listener hides the touch from those below only when it claims it, and a claim is
    // something its check counts: so any listener's check that says yes decides.
    return std::any_of(touch_.begin(), touch_.end(), [&](const auto& l) {
        return !l->dead_ && l->enabled_ && reaches(l->node_) && l->takes && l->takes(design);
    });
}

std::vector<TouchHandler*> InputRouter::candidates() const {
    std::vector<TouchHandler*> list;
    std::vector<std::vector<const Node*>> paths;
    for (const auto& l : touch_) {
        if (l->dead_ || !l->enabled_ || !reaches(l->node_)) continue;
        list.push_back(l.get());
        paths.push_back(pathFromRoot(l->node_));
    }
    if (list.size() < 2) return list;
    std::vector<std::size_t> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Topmost first; listeners of one node keep the order they were added in.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t l, std::size_t r) { return drawnAfter(paths[l], paths[r]); });
    std::vector<TouchHandler*> sorted;
    sorted.reserve(list.size());
    for (std::size_t i : order)
        sorted.push_back(list[i]);
    return sorted;
}

void InputRouter::touchBegan(Point view, Point design) {
    // A new touch while one is down (a lost end): the old one is cancelled first.
    if (down_) touchCancelled();
    down_ = true;
    claimed_.clear();
    lastDesign_ = design;
    Touch touch(view, design, design);
    ++dispatching_;
    for (TouchHandler* l : candidates()) {
        // Earlier handlers may have disabled, removed or moved this one out of the running scene.
        if (l->dead_ || !l->enabled_ || !reaches(l->node_) || !l->onDown) continue;
        if (!l->onDown(&touch)) continue;
        if (l->dead_) continue;
        claimed_.push_back(l);
        if (l->exclusive_) break;
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void InputRouter::touchMoved(Point view, Point design) {
    if (!down_) return;
    Touch touch(view, design, lastDesign_);
    lastDesign_ = design;
    ++dispatching_;
    for (std::size_t i = 0; i < claimed_.size(); ++i) {
        TouchHandler* l = claimed_[i];
        if (l->dead_ || !l->enabled_ || !reaches(l->node_) || !l->onMove) continue;
        l->onMove(&touch);
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void InputRouter::touchEnded(Point view, Point design) {
    if (!down_) return;
    Touch touch(view, design, lastDesign_);
    lastDesign_ = design;
    finishTouch(touch, &TouchHandler::onUp);
}

void InputRouter::touchCancelled() {
    if (!down_) return;
    Touch touch(lastDesign_, lastDesign_, lastDesign_);
    finishTouch(touch, &TouchHandler::onCancel);
}

void InputRouter::finishTouch(Touch& touch, std::function<void(Touch*)> TouchHandler::*handler) {
    down_ = false;
    std::vector<TouchHandler*> claimed;
    claimed.swap(claimed_);
    ++dispatching_;
    for (TouchHandler* l : claimed) {
        if (l->dead_ || !l->enabled_ || !reaches(l->node_) || !(l->*handler)) continue;
        (l->*handler)(&touch);
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

void InputRouter::keyReleased(Key key) {
    ++dispatching_;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        KeyHandler* l = keys_[i].get();
        if (l->dead_ || !l->enabled_ || !reaches(l->node_) || !l->onRelease) continue;
        l->onRelease(key);
    }
    --dispatching_;
    if (dispatching_ == 0) compact();
}

} // namespace engine
