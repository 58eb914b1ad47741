// Input: touches and keys, the listeners that receive them, and the dispatcher that routes them.
#pragma once

#include "engine/Types.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;

// One finger on the screen (the desktop's mouse). Locations in the view are window pixels with the origin
// at the top left; getLocation() is the same point in design (world) coordinates, origin bottom left.
class Touch {
public:
    Touch(int id, Vec2 viewPoint, Vec2 worldPoint, Vec2 previousWorld)
        : id_(id), view_(viewPoint), world_(worldPoint), previous_(previousWorld) {}
    int getId() const { return id_; }
    Vec2 getLocationInView() const { return view_; }
    Vec2 getLocation() const { return world_; }
    Vec2 getPreviousLocation() const { return previous_; }

private:
    int id_;
    Vec2 view_, world_, previous_;
};

// Context of a delivered event (kept for callback signatures; carries nothing yet).
class Event {};

// Keys the game can see. Back is the phone's Back key (Escape or Backspace on the desktop).
enum class KeyCode { None, Back, Menu, Enter, Space, Other };

// Receives one touch at a time. onTouchBegan returns whether the listener claims the touch; moved, ended
// and cancelled follow only for a claimed touch. A disabled listener receives nothing (the touch gate).
class EventListenerTouchOneByOne {
public:
    // A new listener, to be handed to the dispatcher.
    static std::unique_ptr<EventListenerTouchOneByOne> create() {
        return std::make_unique<EventListenerTouchOneByOne>();
    }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // A swallowing listener that claims a touch hides it from listeners below it.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node whose draw order ranks the listener; set by the dispatcher.
    Node* getNode() const { return node_; }

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool swallow_ = false;
    bool enabled_ = true;
    bool dead_ = false;
};

// Receives key presses and releases while enabled.
class EventListenerKeyboard {
public:
    static std::unique_ptr<EventListenerKeyboard> create() {
        return std::make_unique<EventListenerKeyboard>();
    }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool dead_ = false;
};

// Routes input to the listeners of the running scene. Touch listeners are offered a touch in reverse
// draw order (nodes drawn on top first). Owned by the Director; listeners are owned by it and removed
// when their node is destroyed.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    // Registers `listener` ranked by `node`'s place in the scene graph; returns it (owned by the dispatcher,
    // alive as long as `node`).
    EventListenerTouchOneByOne*
    addEventListenerWithSceneGraphPriority(std::unique_ptr<EventListenerTouchOneByOne> listener, Node* node);
    EventListenerKeyboard*
    addEventListenerWithSceneGraphPriority(std::unique_ptr<EventListenerKeyboard> listener, Node* node);
    // Drops every listener of `node` (called when a node is destroyed).
    void removeEventListenersForTarget(Node* node);

    // Front-end entry points: one finger at a time, points in world (design) coordinates plus the view point.
    void touchBegan(Vec2 view, Vec2 world);
    void touchMoved(Vec2 view, Vec2 world);
    void touchEnded(Vec2 view, Vec2 world);
    void touchCancelled();
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // True between a touch's began and its end.
    bool isTouchDown() const { return down_; }
    // Number of live touch listeners (for tests and inspection).
    std::size_t touchListenerCount() const;
    // True when a touch on `node` would be offered to someone now: a live, enabled touch listener of the
    // running scene belongs to `node` or to one of its ancestors (what a front end's pointer shows).
    bool acceptsTouchesFor(const Node* node) const;

private:
    std::vector<EventListenerTouchOneByOne*> candidates() const;
    // Ends the current touch: hands `touch` to `handler` of every claimed listener still able to take it.
    void finishTouch(Touch& touch, std::function<void(Touch*, Event*)> EventListenerTouchOneByOne::*handler);
    void compact();
    std::vector<std::unique_ptr<EventListenerTouchOneByOne>> touch_;
    std::vector<std::unique_ptr<EventListenerKeyboard>> keys_;
    std::vector<EventListenerTouchOneByOne*> claimed_;
    bool down_ = false;
    Vec2 lastWorld_;
    int nextTouchId_ = 0;
    int dispatching_ = 0;
};

} // namespace engine
