// Input: touches and keys, the handlers that receive them, and the router that hands them out.
#pragma once

#include "engine/Types.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;

// Farthest a touch point may lie from the origin in x or y (window pixels or design units): well beyond any
// screen, far inside a float's range. The front ends refuse touches outside it.
inline constexpr float kFarthestTouch = 1.0e6f;

// True when `p` is a number within kFarthestTouch in both coordinates (NaN is not).
constexpr bool touchInRange(Point p) {
    return p.x >= -kFarthestTouch && p.x <= kFarthestTouch && p.y >= -kFarthestTouch && p.y <= kFarthestTouch;
}

// One finger on the screen (the desktop's mouse). The view point is in window pixels, origin at the top
// left; point() is the same place in design coordinates, origin at the bottom left.
class Touch {
public:
    Touch(Point viewPoint, Point designPoint, Point previousDesign)
        : view_(viewPoint), design_(designPoint), previous_(previousDesign) {}
    Point viewPoint() const { return view_; }
    Point point() const { return design_; }
    // Where the touch was at the previous delivery (the down point for the first move).
    Point previousPoint() const { return previous_; }

private:
    Point view_, design_, previous_;
};

// Keys the game can see. Back is the phone's Back key (Escape or Backspace on the desktop); Menu is the
// phone's menu key, which the desktop never sends.
enum class Key { None, Back, Menu, Enter, Space, Other };

// Receives one touch at a time. onDown returns whether the handler claims the touch; onMove, onUp and
// onCancel follow only for a claimed touch. A disabled handler receives nothing (the making scene's touch
// gate). Made with std::make_unique and handed to InputRouter::add.
class TouchHandler {
public:
    std::function<bool(Touch*)> onDown;
    std::function<void(Touch*)> onMove;
    std::function<void(Touch*)> onUp;
    std::function<void(Touch*)> onCancel;
    // The handler's touch check: whether a touch going down at this design point now would be acted on
    // (grab, tap, press), asked without delivering a touch. It must change nothing. A handler without one
    // never counts as taking a touch.
    std::function<bool(Point)> takes;
    // An exclusive handler that claims a touch hides it from the handlers below it.
    void setExclusive(bool on) { exclusive_ = on; }
    bool isExclusive() const { return exclusive_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node whose place in the drawing order ranks the handler; set by the router.
    Node* node() const { return node_; }

private:
    friend class InputRouter;
    Node* node_ = nullptr;
    bool exclusive_ = false;
    bool enabled_ = true;
    bool dead_ = false;
};

// Receives key releases while enabled.
class KeyHandler {
public:
    std::function<void(Key)> onRelease;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node the handler belongs to; set by the router.
    Node* node() const { return node_; }

private:
    friend class InputRouter;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool dead_ = false;
};

// Routes input to the handlers of the shown scene. A touch is offered to the touch handlers in reverse
// drawing order (nodes drawn on top first). Owned by the SceneRunner; the handlers are owned by the router
// and removed when their node is destroyed.
class InputRouter {
public:
    InputRouter();
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    // Registers `handler` for `node`, ranked by the node's place in the scene graph; returns it (owned by
    // the router, alive as long as `node`).
    TouchHandler* add(std::unique_ptr<TouchHandler> handler, Node* node);
    KeyHandler* add(std::unique_ptr<KeyHandler> handler, Node* node);
    // Ends the touch that is down, if any, with onCancel (the window lost the pointer).
    void touchCancelled();
    // True between a touch's down and its end.
    bool isTouchDown() const { return down_; }
    // Number of live touch handlers (for tests and inspection).
    std::size_t touchHandlerCount() const;
    // True when a touch going down at `design` now would be acted on: the touch check of a live, enabled
    // listener of the running scene says so (none during a fade). Delivers nothing and changes no state; what
    // a front end's pointer shows.
    bool wouldTake(Point design) const;

private:
    friend class SceneRunner;
    // Entry points of the runner: one finger at a time, the design point plus the view point.
    void touchBegan(Point view, Point design);
    void touchMoved(Point view, Point design);
    void touchEnded(Point view, Point design);
    void keyReleased(Key key);
    // Drops every handler of `node` (called when a node is destroyed).
    void forget(const Node* node);
    // While held (a fade runs) no handler receives anything.
    void setHeld(bool held) { held_ = held; }
    bool reaches(const Node* node) const;
    std::vector<TouchHandler*> candidates() const;
    // Ends the current touch: hands `touch` to `handler` of every claimed handler still able to take it.
    void finishTouch(Touch& touch, std::function<void(Touch*)> TouchHandler::*handler);
    void compact();
    std::vector<std::unique_ptr<TouchHandler>> touch_;
    std::vector<std::unique_ptr<KeyHandler>> keys_;
    std::vector<TouchHandler*> claimed_;
    bool down_ = false;
    bool held_ = false;
    Point lastDesign_;
    int dispatching_ = 0;
};

} // namespace engine
