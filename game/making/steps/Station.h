// One kitchen station of the making scene: the nodes and the sub-state of one step, with the operations the
// scene runs over its table of stations: build (at scene start, in the table's order, which is the draw
// order), show (the step begins), the three touch cases of its stage, hide (the next step clears it) and
// publish (its sub-states for the state dump). Each station keeps the step's own names for what these do
// (createStep6, showStep6, step6TouchBegan, ...).
//
// The hand-over: a station owns the objects it builds (the scene graph owns the nodes). Where a later step
// moves, re-images or parks one of them, the owner lists it in its `Passes` (returned by `passes()`) and the
// later station lists it in its `Takes` (kept in `from`, set by `take()`); the making scene hands every
// station its Takes once, after every station is built. So a station's header names each object of
// another step that it may touch.
#pragma once

#include "making/Kitchen.h"

#include <optional>

namespace making {

class Station {
public:
    // A station of `stage` working in `kitchen`, which outlives it.
    Station(Kitchen& kitchen, int stage) : k(kitchen), stage_(stage) {}
    virtual ~Station() = default;
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // The stage whose touches this station takes.
    int stage() const { return stage_; }

    // Builds the station's nodes once, parked (createStepN); some steps have none.
    virtual void build() {}
    // Starts the step (showStepN).
    virtual void show() = 0;
    // Parks the step's objects when a later step begins (hideStepN); most steps leave that to the next.
    virtual void hide() {}
    // The touch cases of the stage, each working on the kitchen's touchLocation.
    virtual void touchBegan() {}
    virtual void touchMoved() {}
    virtual void touchEnded() {}
    // The stage's touch check: whether a touch going down at `p` (the layer's space) now would grab, tap or
    // start something of this station (a drag the moved case takes up counts). Changes nothing.
    virtual bool takesTouchAt(engine::Point) const { return false; }
    // Publishes the station's sub-states under their dump keys.
    virtual void publish(engine::Inspector&) const {}
    // The hint that the kitchen's setText timer shows while this station's stage is current, once the
    // step's animation has played; nullptr keeps the hint as it is.
    virtual std::optional<Text> laterHint() const { return std::nullopt; }
    // Puts the station's objects that wait on the kitchen shelf in their places, in the chosen flavour's
    // pictures; the kitchen asks every station when step 1 begins (stockShelf).
    virtual void standOnShelf() {}
    // What the oven clock does while this station's stage is current; none: the clock only closes the gate.
    virtual std::optional<ClockRun> clockRun() { return std::nullopt; }

protected:
    // Calls this station's `fn` once after `delay` seconds under the key `name` (the function's name).
    template <class S> void after(float delay, void (S::*fn)(), const char* name) {
        auto* self = static_cast<S*>(this);
        k.after(delay, name, [self, fn] { (self->*fn)(); });
    }

    Kitchen& k;

private:
    int stage_;
};

} // namespace making
