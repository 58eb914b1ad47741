// Step 17, refrigerator (stage 17): open the refrigerator and the freezer, put the container in, close both
// doors, wait while the oven clock turns, open both again, take the frozen container out and tap its lid.
#pragma once

#include "making/steps/Station.h"

namespace making {

class RefrigeratorStation final : public Station {
public:
    explicit RefrigeratorStation(Kitchen& kitchen) : Station(kitchen, stage::kRefrigerator) {}

    void build() override { createStep17(); }
    void show() override { showStep17(); }
    void touchBegan() override { step17TouchBegan(); }
    void touchMoved() override { step17TouchMoved(); }
    void touchEnded() override { step17TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;
    // The freezing: the ding after 6 s, completeStep17 after 7 s.
    std::optional<ClockRun> clockRun() override;

    // Station set-up at scene start: the door and freezer zones, the container in the freezer, the scoop.
    void createStep17();
    // Timer 0.5 s after the lid tap of step 16: stage 17, the filled container goes to the right of the
    // table.
    void showStep17();
    // The refrigerator's door states, one per tap (see fridgeState).
    void step17Animation1();
    void step17Animation2();
    void step17Animation3();
    void step17Animation4();
    void step17Animation5();
    void step17Animation6();
    // Timer from WatchAction 7 s after the doors were closed: the freezing is over.
    void completeStep17();
    void step17TouchBegan();
    void step17TouchMoved();
    void step17TouchEnded();

    // The doors and the container (published as `fridgeState`).
    enum class Fridge {
        Closed = 0,           // tap the door
        DoorOpen = 1,         // tap the freezer door
        FreezerOpen = 2,      // carry the container in
        ContainerInside = 3,  // tap inside the freezer to close it
        FreezerClosed = 4,    // tap the open door to close it and start the freezing
        Frozen = 5,           // frozen and closed: tap the door
        DoorOpenAgain = 6,    // tap the freezer door
        FreezerOpenAgain = 7, // tap the container
        OnTable = 8,          // the container is back on the table: tap its lid
    };
    Fridge fridgeState = Fridge::Closed;

private:
    // What the tap of the current door state must land on (the drag of the container included).
    const engine::Node* tapTarget() const;
    // The touch cases, one per fridgeState; each returns at once when its object is not hit.
    void tapDoor();
    void tapFreezerDoor();
    void grabContainer();
    void tapInsideFreezer();
    void tapOpenDoor();
    void tapDoorAfterFreezing();
    void tapFreezerDoorAfterFreezing();
    void takeContainerOut();
    void tapLid();

    // Transparent tap zones: the closed door, the freezer door, the inside of the open freezer (the
    // container's drop zone, then the tap that closes the freezer) and the open door. Owned by the scene
    // graph, like the container seen inside the freezer.
    engine::Sprite* fridgeDoorZone = nullptr;
    engine::Sprite* freezerDoorZone = nullptr;
    engine::Sprite* freezerInsideZone = nullptr;
    engine::Sprite* fridgeOpenDoorZone = nullptr;
    engine::Sprite* containerInFreezer = nullptr;

public:
    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The empty ice-cream scoop of step 18.
        engine::Sprite* scoopSpoon;
    };
    Passes passes() const { return {scoopSpoon}; }
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 15: the mixed bowl.
        engine::Sprite* mixedBowl = nullptr;
        // From step 15: the closed empty container (on the shelf from step 1 on).
        engine::Sprite* closedContainer = nullptr;
        // From step 15: the container's lid (turned 180 at creation).
        engine::Sprite* containerLid = nullptr;
        // From step 15: the open container, later filled, closed, frozen and scooped (steps 17 and 18).
        engine::Sprite* openContainer = nullptr;
        // From the frame: the refrigerator (a frame sprite).
        engine::Sprite* refrigerator = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station builds and passes on (see Passes). Owned by the scene graph.
    engine::Sprite* scoopSpoon = nullptr;
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
