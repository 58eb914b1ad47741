// Step 6, the oven (stage 7): open the door, carry the bowl in, close the door, switch on, wait for the
// clock, open, carry the baked bowl out, close. Builds the oven clock that steps 12, 14 and 17 reuse.
#pragma once

#include "making/steps/Station.h"

namespace making {

class OvenStation final : public Station {
public:
    explicit OvenStation(Kitchen& kitchen) : Station(kitchen, stage::kOven) {}

    void build() override { createStep6(); }
    void show() override { showStep6(); }
    void hide() override { hideStep6(); }
    void touchBegan() override { step6TouchBegan(); }
    void touchMoved() override { step6TouchMoved(); }
    void touchEnded() override { step6TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;
    // The bake: the bowl fades every 0.5 s, the ding after 6 s, completeStep6 after 7 s.
    std::optional<ClockRun> clockRun() override;

    // Station set-up at scene start: oven, button, tap and drop zones, the bowls, the clock, parked.
    void createStep6();
    // Timer 2.2 s after the milk pour: stage 7, the oven slides in.
    void showStep6();
    // Repeating 0.5 s timer of the bake: bowlInOven loses 13 of opacity per tick (stage 7 only).
    void changeBowl();
    // Timer 7 s after the oven was switched on: the bake is over, the door may be opened.
    void completeStep6();
    // Parks the oven objects (called when step 8 starts); the bake's flag is cleared.
    void hideStep6();
    void step6TouchBegan();
    void step6TouchMoved();
    void step6TouchEnded();

    // The oven's progress (published as `ovenState`).
    enum class Oven {
        Closed = 0,     // door closed, bowl on the table
        DoorOpen = 1,   // the bowl may be carried in
        BowlInside = 2, // the door may be closed, then the oven switched on
        Baking = 3,     // switched on: baking, then baked
        OpenAgain = 4,  // the door is open on the baked bowl
        Carried = 5,    // the baked bowl follows the finger
        OnTable = 6,    // the baked bowl is on the table; the door may be closed
    };
    Oven ovenState = Oven::Closed;
    // Whether the door has been closed on the bowl (needed to switch the oven on), and whether the bake is
    // over (cleared when step 8 starts). Published as 0/1.
    bool ovenClosedWithBowl = false;
    bool bakingDone = false;

private:
    void openDoorFirst();
    void closeDoorOnBowl();
    void switchOn();
    void openDoorAfterBake();
    void closeEmptyOven();
    void carryBowlIn();

    // The oven ("step6_oven1.png" door closed, "step6_oven2.png" open) and its switch ("step6_button2.png"
    // off, "step6_button1.png" running). Owned by the scene graph, like every node here.
    engine::Sprite* oven = nullptr;
    engine::Sprite* ovenButton = nullptr;
    // Transparent tap zones over the closed and the open door, and the drop zone inside the oven.
    engine::Sprite* ovenDoorZone = nullptr;
    engine::Sprite* ovenOpenDoorZone = nullptr;
    engine::Sprite* ovenInsideZone = nullptr;
    // The bowl carried into and out of the oven, and the bowl seen inside it.
    engine::Sprite* ovenBowl = nullptr;
    engine::Sprite* bowlInOven = nullptr;
    // The closed door alone ("step6_oven_glass.png"), over the bowl inside while the door is shut on it, so
    // the bowl is seen through the glass; under the glow.
    engine::Sprite* ovenGlass = nullptr;
    // The glow shown while the oven runs.
    engine::Sprite* ovenGlow = nullptr;
    // The door's glass comes or goes as the door's flip-book shows the door shut or swung up.
    void glassFollowsTheDoor(bool shut);
};

} // namespace making
