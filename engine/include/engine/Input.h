// Input: touches and keys, the listeners that receive them, and the router that routes them.
#pragma once

#include "engine/Types.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;

// One finger on the screen (the desktop's mouse). Locations in the view are window pixels with the origin
// at the top left; point() is the same point in design (world) coordinates, origin bottom left.
class Touch {
public:
    Touch(int id, Point viewPoint, Point worldPoint, Point previousWorld)
        : id_(id), view_(viewPoint), world_(worldPoint), previous_(previousWorld) {}
    int getId() const { return id_; }
    Point viewPoint() const { return view_; }
    Point point() const { return world_; }
    Point previousPoint() const { return previous_; }

private:
    int id_;
    Point view_, world_, previous_;
};

// Context of a delivered event (kept for callback signatures; carries nothing yet).
class Event {};

// Keys the game can see. Back is the phone's Back key (Escape or Backspace on the desktop).
enum class Key { None, Back, ButtonRow, Enter, Space, Other };

// Receives one touch at a time. onDown returns whether the listener claims the touch; moved, ended
// and cancelled follow only for a claimed touch. A disabled listener receives nothing (the touch gate).
class TouchHandler {
public:
    // A new listener, to be handed to the router.
    static std::unique_ptr<TouchHandler> create() {
        return std::make_unique<TouchHandler>();
    }
    std::function<bool(Touch*)> onDown;
    std::function<void(Touch*)> onMove;
    std::function<void(Touch*)> onUp;
    std::function<void(Touch*)> onCancel;
    // A swallowing listener that claims a touch hides it from listeners below it.
    void setExclusive(bool on) { swallow_ = on; }
    bool isExclusive() const { return swallow_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node whose draw order ranks the listener; set by the router.
    Node* node() const { return node_; }

private:
    friend class InputRouter;
    Node* node_ = nullptr;
    bool swallow_ = false;
    bool enabled_ = true;
    bool dead_ = false;
};

// Receives key presses and releases while enabled.
class KeyHandler {
public:
    static std::unique_ptr<KeyHandler> create() {
        return std::make_unique<KeyHandler>();
    }
    std::function<void(Key)> onKeyPressed;
    std::function<void(Key)> onKeyReleased;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }

private:
    friend class InputRouter;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool dead_ = false;
};

// Routes input to the listeners of the running scene. Touch listeners are offered a touch in reverse
// draw order (nodes drawn on top first). Owned by the SceneRunner; listeners are owned by it and removed
// when their node is destroyed.
class InputRouter {
public:
    InputRouter();
    ~InputRouter();
    // Registers `listener` ranked by `node`'s place in the scene graph; returns it (owned by the router,
    // alive as long as `node`).
    TouchHandler*
    add(std::unique_ptr<TouchHandler> listener, Node* node);
    KeyHandler*
    add(std::unique_ptr<KeyHandler> listener, Node* node);
    // Drops every listener of `node` (called when a node is destroyed).
    void forget(Node* node);

    // Front-end entry points: one finger at a time, points in world (design) coordinates plus the view point.
    void touchBegan(Point view, Point world);
    void touchMoved(Point view, Point world);
    void touchEnded(Point view, Point world);
    void touchCancelled();
    void keyPressed(Key key);
    void keyReleased(Key key);
    // True between a touch's began and its end.
    bool isTouchDown() const { return down_; }
    // Number of live touch listeners (for tests and inspection).
    std::size_t touchHandlerCount() const;
    // True when a touch on `node` would be offered to someone now: a live, enabled touch listener of the
    // running scene belongs to `node` or to one of its ancestors (what a front end's pointer shows).
    bool acceptsTouchesFor(const Node* node) const;

private:
    std::vector<TouchHandler*> candidates() const;
    // Ends the current touch: hands `touch` to `handler` of every claimed listener still able to take it.
    void finishTouch(Touch& touch, std::function<void(Touch*)> TouchHandler::*handler);
    void compact();
    std::vector<std::unique_ptr<TouchHandler>> touch_;
    std::vector<std::unique_ptr<KeyHandler>> keys_;
    std::vector<TouchHandler*> claimed_;
    bool down_ = false;
    Point lastWorld_;
    int nextTouchId_ = 0;
    int dispatching_ = 0;
};

} // namespace engine
