// The scene graph: nodes with a transform, z-order, visibility, opacity, actions and timers.
//
// Ownership: a node owns its children (std::unique_ptr); the game keeps plain pointers to the nodes it
// uses later, valid until the node is removed or its scene is destroyed. A node's actions, timers and
// input listeners die with it.
//
// Engine: a node belongs to the engine it was made for (a scene, a layer and every picture node are given
// theirs) or, when made plain, to the engine of the tree it is added to. Actions and timers need one: to
// start them on a node that has none is a programming error. So is a node still alive when its engine
// is destroyed. Debug builds stop with a message in both cases; release builds log a line and go on.
#pragma once

#include "engine/Inspect.h"
#include "engine/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class Engine;
class Scene;

// Names one action started on a node. Stopping or asking through a handle whose action has ended does
// nothing: every start gets a new serial number, so a handle never reaches an action started later, even
// one that took over the old one's memory. A default handle names no action.
class ActionHandle {
public:
    ActionHandle() = default;
    // False for a default handle (and for the handle of an action that could not start).
    explicit operator bool() const { return serial_ != 0; }
    bool operator==(const ActionHandle&) const = default;

private:
    friend class Node;
    friend class SceneRunner;
    explicit ActionHandle(std::uint64_t serial) : serial_(serial) {}
    std::uint64_t serial_ = 0;
};

// Base of everything in the scene graph.
class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Class name for inspection ("Node", "Sprite", or the game's layer class).
    virtual std::string className() const { return "Node"; }

    // --- tree -----------------------------------------------------------------------------------------
    // Adds `child` with z-order `z`; equal z-orders draw in arrival order, later on top. Returns the child,
    // now owned by this node.
    template <class T> T* add(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        attach(std::unique_ptr<Node>(std::move(child)), z);
        return raw;
    }
    // Removes and destroys `child` (a direct child); its actions, timers and listeners go with it.
    void remove(Node* child);
    // Removes and destroys this node; `this` is dangling afterwards.
    void removeSelf();
    // Parent node, nullptr for a root (a scene or a node not yet added).
    Node* parent() const { return parent_; }
    // Children sorted by (z-order, arrival); the pointers are owned by this node.
    const std::vector<Node*>& children() const;
    // First node named `name` in this subtree (depth first, this node included); nullptr if none. An empty
    // name finds nothing: unnamed nodes cannot be looked up.
    Node* find(const std::string& name);
    // The scene at the root of this node's tree, nullptr if the tree has no scene.
    Scene* scene() const;
    // True while this node's scene is the scene the runner shows (also during a fade).
    bool isInRunningScene() const;
    // The engine this node belongs to; nullptr for a plain node not yet added to an engine's tree.
    Engine* engine() const { return engine_; }
    // True when this node is drawn after its sibling `other` (same parent): by z-order, then arrival.
    bool drawsAfterSibling(const Node& other) const {
        return z_ != other.z_ ? z_ > other.z_ : arrival_ > other.arrival_;
    }

    // --- transform (position in the parent's space, rotation in degrees clockwise) ---------------------
    void setPosition(Point p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    void setX(float x) { position_.x = x; }
    void setY(float y) { position_.y = y; }
    Point position() const { return position_; }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    // Pivot in fractions of the size: the point that sits at the position and that scale and
    // rotation turn about; (0.5, 0.5) for sprites, labels and buttons, (0, 0) otherwise.
    void setPivot(Point a) { pivot_ = a; }
    Point pivot() const { return pivot_; }
    // Size of the node's own content before scale (a sprite's image size: pixels = design units).
    void setSize(Size s) { size_ = s; }
    Size size() const { return size_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Rotation in degrees; positive turns clockwise on screen, about the pivot.
    void setRotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }

    // --- drawing state -----------------------------------------------------------------------------------
    void setZ(int z);
    int z() const { return z_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // True when this node and all its ancestors are visible.
    bool isVisibleOnScreen() const;
    // Opacity 0 (clear) to 255 (opaque); multiplies with the parents' opacity when drawn.
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t opacity() const { return opacity_; }
    // A number the game gives the node (its buttons tell their callbacks apart by it); -1 by default.
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }
    // Name for inspection and for finding the node; the game gives every member node its member's name.
    void setName(const std::string& n) { name_ = n; }
    const std::string& name() const { return name_; }

    // --- spaces -------------------------------------------------------------------------------------------
    // Node space -> parent space.
    Affine parentTransform() const;
    // Node space -> world (scene root's parent) space.
    Affine worldTransform() const;
    // World point -> this node's space.
    Point toLocal(Point world) const;
    // Point in this node's space -> world.
    Point toWorld(Point local) const;
    // Axis-aligned box around the content rectangle after scale and rotation, in the parent's space.
    Rect box() const;

    // --- actions ------------------------------------------------------------------------------------------
    // Starts `action` on this node; it first advances on the next frame and is owned by the engine until it
    // ends or is stopped. Several actions may run on one node at once. The handle stops it later.
    ActionHandle run(std::unique_ptr<Action> action);
    // Stops every action running on this node.
    void stopActions();
    // Stops the action `handle` names if it still runs on this node; otherwise does nothing.
    void stop(ActionHandle handle);
    // True while the action `handle` names runs on this node.
    bool isRunning(ActionHandle handle) const;
    // Number of actions currently running on this node.
    std::size_t runningActions() const;

    // --- timers (seconds of scene time) --------------------------------------------------------------------
    // Calls `fn` once after `delay` seconds. `key` names the timer for cancelTimer/hasTimer; keys may repeat.
    void callAfter(float delay, std::function<void()> fn, const std::string& key = {});
    // Calls `fn(seconds since the last call)` every `interval` seconds (0 = every frame) until cancelled.
    void callEvery(float interval, std::function<void(float)> fn, const std::string& key);
    // Cancels every pending timer of this node named `key`.
    void cancelTimer(const std::string& key);
    // Cancels every timer of this node.
    void cancelTimers();
    // True while a timer named `key` is pending on this node.
    bool hasTimer(const std::string& key) const;

    // --- inspection ----------------------------------------------------------------------------------------
    // Image file that the node shows, empty if none (sprites and buttons override).
    virtual std::string imageFile() const { return {}; }
    // Publishes the node's own state; scene layers list their members here.
    virtual void inspect(Inspector&) const {}

protected:
    // Called by add; kept non-template so the sort bookkeeping stays in one place.
    void attach(std::unique_ptr<Node> child, int z);
    // Gives this node and every node below it that has no engine yet to `engine`; each one hears of it
    // through joined().
    void join(Engine& engine);
    // Called once when the node gets its engine (before anything below it does).
    virtual void joined(Engine&) {}

private:
    friend class SceneRunner;
    Engine* engine_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> owned_;
    mutable std::vector<Node*> sorted_;
    mutable bool sortDirty_ = false;
    std::uint64_t arrival_ = 0;
    Point position_;
    Point pivot_;
    Size size_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f, rotation_ = 0.0f;
    int z_ = 0;
    int tag_ = -1;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    std::string name_;
};

// Root of a screen. Its content size is the design size and its pivot is the centre, so a scene scaled
// by 0.85 in y shrinks towards the middle of the screen.
class Scene : public Node {
public:
    // A scene of `engine`, laid out in its design size; the engine must outlive it.
    explicit Scene(Engine& engine);
    std::string className() const override { return "Scene"; }
    // The scene's first child that publishes state (the scene's layer), or nullptr.
    Node* layer() const;
};

// A full-screen container; the game's scene classes derive from it. Positioned at its bottom-left corner,
// as large as the design size. A layer reaches its engine's services (scene runner, textures, sound,
// settings, platform) through services() for its whole life.
class Layer : public Node {
public:
    Layer() = default;
    std::string className() const override { return "Layer"; }
    // Base set-up; derived classes call it first in their init. Always true.
    virtual bool init();
    // Builds a T with default construction for `engine` and runs init(); nullptr when init fails. The
    // engine must outlive the layer.
    template <class T> static std::unique_ptr<T> make(Engine& engine) {
        auto layer = std::make_unique<T>();
        layer->join(engine);
        if (!layer->init()) return nullptr;
        return layer;
    }
    // The engine this layer belongs to; ends the process with a message when it has none (a layer made
    // plain and never added to an engine's scene).
    Engine& services() const;
    // Switches the layer's own key handling (it has no handler of its own; key handlers do the work).
    void setKeysEnabled(bool on) { keysEnabled_ = on; }
    bool keysEnabled() const { return keysEnabled_; }

protected:
    // Takes the design size of its engine unless a size was already given.
    void joined(Engine& engine) override;

private:
    bool keysEnabled_ = false;
};

} // namespace engine
