// The scene graph: Node (tree, transform, actions and timers through the runner), Scene and Layer.
#include "engine/Node.h"

#include "CoreInternal.h"
#include "engine/Action.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace engine {

namespace {
// Grows with each attach under any parent, so two siblings never share an arrival number and equal
// z-orders fall back on the order of attaching.
std::uint64_t nextArrival = 0;

// The runner of `engine`; a programming error when there is none (the action or timer is dropped).
SceneRunner* runnerFor(Engine* engine, const char* what) {
    if (!engine) detail::programmingError(std::string(what) + " on a node that belongs to no engine");
    return engine ? &engine->runner() : nullptr;
}
} // namespace

Node::Node() = default;

// The runner drops this node's actions, timers and input first, while engine_ is still set.
// sorted_ holds bare pointers into owned_, so it is emptied before the children die.
Node::~Node() {
    if (engine_) engine_->runner().forgetNode(this);
    // Children go before the parent's bookkeeping; each one tells the runner itself.
    sorted_.clear();
    owned_.clear();
    if (engine_) --engine_->nodes_;
}

// Joins a whole subtree, which may have been built before it had an engine. A node that already
// has one returns early, so it is counted once in nodes_, matching the single decrement in the
// destructor.
void Node::join(Engine& engine) {
    if (engine_) {
        if (engine_ != &engine) detail::programmingError("a node of one engine was added to another's tree");
        return;
    }
    engine_ = &engine;
    ++engine.nodes_;
    // engine_ is set before this hook, so children attached inside it join at once and the loop
    // below passes over them.
    joined(engine);
    for (const auto& child : owned_)
        child->join(engine);
}

// --- tree
// ---------------------------------------------------------------------------------------------------

void Node::attach(std::unique_ptr<Node> child, int z) {
    if (!child) return;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->z_ = z;
    raw->arrival_ = ++nextArrival;
    owned_.push_back(std::move(child));
    if (engine_) raw->join(*engine_);
    // With a sort already due, the place found by halving would be meaningless; the next
    // children() call puts the node right.
    if (sortDirty_) {
        sorted_.push_back(raw);
        return;
    }
    // The newest child goes after every sibling of its z-order or lower: found by halving, so adding many
    // children (chocolate balls) never re-sorts the whole list.
    auto at = std::upper_bound(sorted_.begin(), sorted_.end(), z,
                               [](int value, const Node* n) { return value < n->z_; });
    sorted_.insert(at, raw);
}

void Node::remove(Node* child) {
    if (!child) return;
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == child; });
    if (it == owned_.end()) return;
    // Take it out of both lists first so nothing finds it while it is being destroyed.
    std::unique_ptr<Node> doomed = std::move(*it);
    owned_.erase(it);
    // Taking one entry out keeps the others in order, so no new sort is needed.
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), child), sorted_.end());
    doomed->parent_ = nullptr;
    doomed.reset();
}

// The node is destroyed before this returns, so the caller must not touch it afterwards. A node
// without a parent, such as a scene, is left alone.
void Node::removeSelf() {
    if (parent_) parent_->remove(this);
}

// Sorts only when a z-order has changed since the last call. The reference is to the live list:
// attaching or removing a child while looping over it invalidates the loop.
const std::vector<Node*>& Node::children() const {
    if (sortDirty_) {
        std::sort(sorted_.begin(), sorted_.end(), [](const Node* l, const Node* r) {
            return l->z_ != r->z_ ? l->z_ < r->z_ : l->arrival_ < r->arrival_;
        });
        sortDirty_ = false;
    }
    return sorted_;
}

Node* Node::find(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name_ == name) return this;
    for (Node* child : children())
        if (Node* hit = child->find(name)) return hit;
    return nullptr;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

bool Node::isInRunningScene() const {
    const Scene* running = engine_ ? engine_->runner().runningScene() : nullptr;
    // Without the first test, a node outside any scene would match when no scene is running, null
    // being equal to null.
    return running && scene() == running;
}

// arrival_ stays as it was, so a node moved from z 0 to 1 and back returns to its old place among
// its siblings, not to the end.
void Node::setZ(int z) {
    if (z == z_) return;
    z_ = z;
    if (parent_) parent_->sortDirty_ = true;
}

bool Node::isVisibleOnScreen() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- spaces
// -------------------------------------------------------------------------------------------------

Affine Node::parentTransform() const {
    // Clockwise on screen is a negative angle in y-up maths.
    const double rad = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(rad));
    const float sn = static_cast<float>(std::sin(rad));
    Affine t;
    // At 90 degrees and scale 1, a and d are 0, b is -1 and c is 1: the local x axis points down,
    // a clockwise turn.
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    const float ax = pivot_.x * size_.width;
    const float ay = pivot_.y * size_.height;
    // Shifts the node so that its pivot lands on position_. Unrotated, with width 100, pivot 0.5,
    // scale 2 and position 300, tx is 300 - 100 = 200, and the node spans 200 to 400.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::worldTransform() const {
    Affine t = parentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->parentTransform() * t;
    return t;
}

Point Node::toLocal(Point world) const {
    return worldTransform().inverse().apply(world);
}

Point Node::toWorld(Point local) const {
    return worldTransform().apply(local);
}

Rect Node::box() const {
    return parentTransform().apply(Rect{0.0f, 0.0f, size_.width, size_.height});
}

// --- actions -----------------------------------------------------------------------------------------------

ActionHandle Node::run(std::unique_ptr<Action> action) {
    if (!action) return {};
    SceneRunner* r = runnerFor(engine_, "an action started");
    if (!r) return {};
    return r->addAction(std::move(action), this);
}

void Node::stopActions() {
    if (engine_) engine_->runner().removeActions(this, ActionHandle{});
}

void Node::stop(ActionHandle handle) {
    // The runner takes an empty handle to mean every action of the node, as stopActions uses it,
    // so it must not get through here.
    if (!handle) return;
    if (engine_) engine_->runner().removeActions(this, handle);
}

bool Node::isRunning(ActionHandle handle) const {
    return engine_ && engine_->runner().hasAction(this, handle);
}

std::size_t Node::runningActions() const {
    return engine_ ? engine_->runner().countActionsFor(this) : 0;
}

// --- timers ------------------------------------------------------------------------------------------------

void Node::callAfter(float delay, std::function<void()> fn, const std::string& key) {
    if (!fn) return;
    SceneRunner* r = runnerFor(engine_, "a timer started");
    if (!r) return;
    // The timer counts from the next frame, and only while the node's scene has time. Keys need
    // not be unique: cancelTimer drops every timer of this node with that key.
    r->addTimer(
        this, [f = std::move(fn)](float) { f(); }, delay, true, key);
}

void Node::callEvery(float interval, std::function<void(float)> fn, const std::string& key) {
    if (!fn) return;
    SceneRunner* r = runnerFor(engine_, "a timer started");
    if (!r) return;
    // With interval 0.05 and frames of 0.02, the third frame calls fn with 0.06 and carries 0.01
    // over.
    r->addTimer(this, std::move(fn), interval, false, key);
}

void Node::cancelTimer(const std::string& key) {
    if (engine_) engine_->runner().removeTimers(this, &key);
}

void Node::cancelTimers() {
    if (engine_) engine_->runner().removeTimers(this, nullptr);
}

bool Node::hasTimer(const std::string& key) const {
    return engine_ && engine_->runner().hasTimer(this, key);
}

// --- Scene and Layer
// ----------------------------------------------------------------------------------------

Scene::Scene(Engine& engine) {
    const Size s = engine.runner().designSize();
    setSize(s);
    // Pivot and position both at the centre cancel out, so an unscaled, unrotated scene's local
    // space is exactly the design space.
    setPivot({0.5f, 0.5f});
    setPosition(s.width * 0.5f, s.height * 0.5f);
    join(engine);
}

Node* Scene::layer() const {
    for (Node* child : children())
        if (dynamic_cast<Layer*>(child)) return child;
    return nullptr;
}

void Layer::joined(Engine& engine) {
    // A layer given either dimension beforehand keeps its size.
    if (size().width <= 0.0f && size().height <= 0.0f) setSize(engine.runner().designSize());
}

Engine& Layer::services() const {
    if (!engine()) {
        std::fputs("engine: a layer that belongs to no engine cannot reach its services\n", stderr);
        std::abort();
    }
    return *engine();
}

bool Layer::init() {
    return true;
}

} // namespace engine
