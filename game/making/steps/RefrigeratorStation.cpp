// Step 17, refrigerator (stage 17): nine door and container states, the freezing wait on the oven clock.
#include "making/steps/RefrigeratorStation.h"

using engine::Point;

namespace making {

namespace {

// The flavour's pictures of step 17 (stem "chocolate" / "fuzzypeach").
struct Step17Flavour {
    // Lookup key of the row: byFlavour gets the table and k.flavour, so a flavour added to the
    // game needs its own row here.
    Flavour flavour;
    const char* inFreezer;
    // Put on openContainer by takeContainerOut, so the tub carried in unfrozen comes back with its
    // frozen picture.
    const char* frozenBox;
};

constexpr std::array<Step17Flavour, 2> kStep17Flavours{{
    {Flavour::Chocolate, "step17_chocolate.png", "step17_chocolate_box.png"},
    {Flavour::FuzzyPeach, "step17_fuzzypeach.png", "step17_fuzzypeach_box.png"},
}};

// End of the slide in showStep17, and the spot step17TouchEnded returns the container to when it
// is let go short of the freezer.
constexpr Point kContainerOnTable{785, 233};
// The arrow over the container's lid, below the shelf and the mixer on it.
constexpr Point kArrowOverContainer{785, 345};
// Used both when the container lands and when the freezer is opened again, so it reappears exactly
// where the player left it.
constexpr Point kContainerInFreezer{114, 488};
constexpr Point kFridgeDoor{70, 433};
constexpr Point kFreezerDoor{132, 502};
constexpr Point kFreezerInside{224, 502};
// The lid lifted off the frozen tub lies the right way up on the counter in front of it, wholly on screen
// (its picture draws it 27 above its centre: at y 90, x 255 to 585).
constexpr Point kLidOffTheTub{420, 63};
// Value of the shared k.dragItem while the container is carried. Other stations write their own
// numbers there (the salt uses 10, the scoop 18 and 19), so this one must stay distinct.
constexpr int kDraggedContainer = 1;

} // namespace

// ---- station and show -------------------------------------------------------------------------------------

void RefrigeratorStation::createStep17() {
    // Everything is built parked, out of play, and brought in by setPosition when its state is
    // reached. The pointers stay null until this has run.
    k.releaseTextures();
    fridgeDoorZone = k.parkedSprite("refrigerator_trans1.png", "fridgeDoorZone");
    freezerDoorZone = k.parkedSprite("refrigerator_trans2.png", "freezerDoorZone");
    freezerInsideZone = k.parkedSprite("refrigerator_trans4.png", "freezerInsideZone");
    fridgeOpenDoorZone = k.parkedSprite("refrigerator_trans3.png", "fridgeOpenDoorZone");
    // The chocolate picture is used here for both flavours; showStep17 swaps in the right one
    // before the sprite is placed.
    containerInFreezer = k.parkedSprite("step17_chocolate.png", "containerInFreezer");
    // This station builds the scoop but does not use it. passes() copies the pointer as it is at
    // that moment, so it must be called after this line has run.
    scoopSpoon = k.parkedSprite("step17_spoon.png", "scoopSpoon");
}

// Needs createStep17 and take() to have run first: the sprites in from are used here without a
// null test.
void RefrigeratorStation::showStep17() {
    k.stage = stage::kRefrigerator;
    k.closeTouchGate();
    Kitchen::park(from.mixedBowl);
    Kitchen::park(from.closedContainer);
    Kitchen::park(from.containerLid);
    k.swapImage(containerInFreezer, byFlavour(kStep17Flavours, k.flavour).inFreezer);
    fridgeDoorZone->setPosition(k.at(kFridgeDoor));
    k.showHint(Text::FridgeOpen);
    // The two legs take 0.2 + 0.2 = 0.4 s, so touchCheck at 0.5 s comes 0.1 s after the container
    // has settled. Lengthening the slide means moving that timer too.
    from.openContainer->run(
        engine::chain(engine::slideTo(0.2f, k.at(261, 233)), engine::slideTo(0.2f, k.at(kContainerOnTable))));
    k.parkArrow();
    k.arrow->setRotation(135.0f);
    k.swayArrow({98, 424}, {120, 404}, 0.5f);
    k.after(0.5f, &Kitchen::touchCheck, "touchCheck");
}

// ---- touches ----------------------------------------------------------------------------------------------

void RefrigeratorStation::step17TouchBegan() {
    // The state is read once per touch and the chosen handler returns straight away, so one touch
    // advances one step at most. After tapDoor sets DoorOpen, the freezer door still waits for a
    // new touch.
    switch (fridgeState) {
    case Fridge::Closed:
        return tapDoor();
    case Fridge::DoorOpen:
        return tapFreezerDoor();
    case Fridge::FreezerOpen:
        return grabContainer();
    case Fridge::ContainerInside:
        return tapInsideFreezer();
    case Fridge::FreezerClosed:
        return tapOpenDoor();
    case Fridge::Frozen:
        return tapDoorAfterFreezing();
    case Fridge::DoorOpenAgain:
        return tapFreezerDoorAfterFreezing();
    case Fridge::FreezerOpenAgain:
        return takeContainerOut();
    case Fridge::OnTable:
        return tapLid();
    }
}

// Answers whether a touch at p would do something, without changing any state. It repeats the
// conditions of the touch handlers, so a condition changed there must be changed here as well.
bool RefrigeratorStation::takesTouchAt(engine::Point p) const {
    const engine::Node* target = tapTarget();
    if (!target || !Kitchen::hits(target, p)) return false;
    // The grab of the container needs no stage; a tap on the open door waits for the freezing.
    if (fridgeState == Fridge::FreezerOpen) return true;
    // The state stays FreezerClosed through the whole wait, so the pending timer is what tells
    // waiting from ready. The string must match the timer name in clockRun.
    if (fridgeState == Fridge::FreezerClosed && k.hasTimer("completeStep17")) return false;
    return k.stage == stage::kRefrigerator;
}

// Must name the same sprite that the handler of each state tests with k.touched; otherwise
// takesTouchAt would accept touches that the handler ignores.
const engine::Node* RefrigeratorStation::tapTarget() const {
    switch (fridgeState) {
    case Fridge::Closed:
    case Fridge::Frozen:
        return fridgeDoorZone;
    case Fridge::DoorOpen:
    case Fridge::DoorOpenAgain:
        return freezerDoorZone;
    case Fridge::FreezerOpen:
        return from.openContainer;
    case Fridge::ContainerInside:
        return freezerInsideZone;
    case Fridge::FreezerClosed:
        return fridgeOpenDoorZone;
    case Fridge::FreezerOpenAgain:
        return containerInFreezer;
    case Fridge::OnTable:
        return from.containerLid;
    }
    // Reached only if fridgeState holds a value outside the enum. Without a default label, the
    // compiler can warn when a new state has no case.
    return nullptr;
}

void RefrigeratorStation::tapDoor() {
    if (!k.touched(fridgeDoorZone) || k.stage != stage::kRefrigerator) return;
    k.showHint(Text::FreezerOpen);
    // The running sway is stopped before the arrow is parked and given a new path, so that two
    // movements do not pull at it together.
    k.arrow->stopActions();
    Kitchen::park(k.arrow, parked::kNearHigh);
    k.swayArrow({95, 481}, {118, 464}, 1.0f);
    step17Animation1();
}

void RefrigeratorStation::tapFreezerDoor() {
    if (!k.touched(freezerDoorZone) || k.stage != stage::kRefrigerator) return;
    k.showHint(Text::FridgeStore);
    k.arrow->stopActions();
    // Undoes the 135 turn used for the doors. The arrow then bounces at 785, 345, which is 112
    // above the container's resting point at 785, 233.
    k.arrow->setRotation(0.0f);
    k.bounceArrowAt(kArrowOverContainer.x, kArrowOverContainer.y);
    step17Animation2();
}

void RefrigeratorStation::grabContainer() {
    // The grab needs no stage test: any touch that starts on the container arms the drag.
    if (!k.touched(from.openContainer)) return;
    k.showHint(Text::FreezerClose);
    k.arrow->stopActions();
    Kitchen::park(k.arrow, parked::kNearHigh);
    k.arrow->setRotation(0.0f);
    k.arrow->setRotation(135.0f);
    k.swayArrow({98, 424}, {120, 404}, 0.5f);
    // Arms the drag but leaves fridgeState alone; step17TouchMoved carries the container and
    // changes the state when it reaches the freezer.
    k.dragItem = kDraggedContainer;
}

void RefrigeratorStation::tapInsideFreezer() {
    if (!k.touched(freezerInsideZone) || k.stage != stage::kRefrigerator) return;
    k.showHint(Text::FridgeClose);
    k.arrow->stopActions();
    k.arrow->setRotation(0.0f);
    Kitchen::park(k.arrow, parked::kFarHigh);
    k.bounceArrowAt(351, 555); // over the open door, clear of the hint
    step17Animation3();
}

void RefrigeratorStation::tapOpenDoor() {
    // The zone on the open door stays during the wait; a tap while the freezing runs must not start a
    // second wait, whose late completion would close the refrigerator again under the player.
    if (!k.touched(fridgeOpenDoorZone) || k.stage != stage::kRefrigerator || k.hasTimer("completeStep17"))
        return;
    // Starts the wait but does not advance fridgeState; completeStep17 does that 7 s later.
    step17Animation4();
}

// Shares its zone with tapDoor; the state alone decides which of the two runs. The arrow is moved
// by step17Animation5, not here.
void RefrigeratorStation::tapDoorAfterFreezing() {
    if (!k.touched(fridgeDoorZone) || k.stage != stage::kRefrigerator) return;
    k.showHint(Text::FreezerOpenAgain);
    step17Animation5();
}

void RefrigeratorStation::tapFreezerDoorAfterFreezing() {
    if (!k.touched(freezerDoorZone) || k.stage != stage::kRefrigerator) return;
    k.showHint(Text::ContainerTakeOut);
    step17Animation6();
}

void RefrigeratorStation::takeContainerOut() {
    if (!k.touched(containerInFreezer) || k.stage != stage::kRefrigerator) return;
    k.showHint(Text::ContainerOpenAgain);
    k.arrow->stopActions();
    Kitchen::park(k.arrow, parked::kNearHigh);
    k.arrow->setRotation(0.0f);
    k.bounceArrowAt(291, 448);
    Kitchen::park(containerInFreezer);
    // The lid sits on the container again.
    from.containerLid->setZ(1);
    // The lid was handed over turned by 180, so it is set upright before it goes back on the tub.
    from.containerLid->setRotation(0.0f);
    k.swapImage(from.containerLid, "open_box1.png");
    // The lid sits 3 right of and 5 above the tub's 261, 233, and its z of 1 keeps it drawn in
    // front.
    from.containerLid->setPosition(k.at(264, 238));
    k.swapImage(from.openContainer, byFlavour(kStep17Flavours, k.flavour).frozenBox);
    from.openContainer->setPosition(k.at(261, 233));
    // The same picture that step17Animation4 shows during the wait, so the refrigerator is shut
    // here without another tap.
    k.swapImage(from.refrigerator, "step17_refrigerator5.png");
    fridgeState = Fridge::OnTable;
}

// fridgeState stays at OnTable. Once the stage has moved on to scooping, the stage test turns
// further taps on the lid away.
void RefrigeratorStation::tapLid() {
    if (!k.touched(from.containerLid) || k.stage != stage::kRefrigerator) return;
    from.containerLid->setZ(0);
    from.containerLid->setPosition(k.at(kLidOffTheTub));
    k.show(stage::kScooping);
}

void RefrigeratorStation::step17TouchMoved() {
    engine::Sprite* container = from.openContainer;
    // The container is moved first and tested against the freezer zone afterwards, so the landing
    // is judged by the current finger position.
    if (fridgeState == Fridge::FreezerOpen && k.dragItem == kDraggedContainer)
        container->setPosition(k.touchLocation);
    // Wherever it meets the freezer zone, the container lands inside the freezer.
    if (Kitchen::meets(freezerInsideZone, container) && fridgeState == Fridge::FreezerOpen) {
        k.arrow->stopActions();
        k.arrow->setRotation(0.0f);
        k.arrow->setRotation(90.0f);
        Kitchen::park(k.arrow, parked::kFarLow);
        k.swayArrow({265, 497}, {298, 496}, 1.0f);
        fridgeState = Fridge::ContainerInside;
        containerInFreezer->setPosition(k.at(kContainerInFreezer));
        Kitchen::park(container);
    }
}

void RefrigeratorStation::step17TouchEnded() {
    // A container let go too early snaps back to 785, 233 while the state stays FreezerOpen, so it
    // can be picked up again.
    if (fridgeState == Fridge::DoorOpen || fridgeState == Fridge::FreezerOpen)
        from.openContainer->setPosition(k.at(kContainerOnTable));
    else if (fridgeState == Fridge::ContainerInside)
        containerInFreezer->setPosition(k.at(kContainerInFreezer));
}

// ---- the door states and the end of the freezing ----------------------------------------------------------

void RefrigeratorStation::step17Animation1() {
    // The pattern of the door steps: new picture, next zone placed, used zone parked, state
    // advanced. Zone and state must change together, or the handler for the new state would test a
    // parked sprite.
    k.swapImage(from.refrigerator, "step17_refrigerator2.png");
    freezerDoorZone->setPosition(k.at(kFreezerDoor));
    Kitchen::park(fridgeDoorZone);
    fridgeState = Fridge::DoorOpen;
}

void RefrigeratorStation::step17Animation2() {
    k.swapImage(from.refrigerator, "step17_refrigerator3.png");
    // Serves first as the drop zone for the drag, then as the tap target that shuts the freezer.
    freezerInsideZone->setPosition(k.at(kFreezerInside));
    Kitchen::park(freezerDoorZone);
    fridgeState = Fridge::FreezerOpen;
}

void RefrigeratorStation::step17Animation3() {
    k.swapImage(from.refrigerator, "step17_refrigerator4.png");
    fridgeOpenDoorZone->setPosition(k.at(357, 368));
    Kitchen::park(freezerInsideZone);
    Kitchen::park(containerInFreezer);
    fridgeState = Fridge::FreezerClosed;
}

void RefrigeratorStation::step17Animation4() {
    k.swapImage(from.refrigerator, "step17_refrigerator5.png");
    // The kitchen's shared clock is brought in for this wait, the hand 38 below the face's centre
    // and 1 to its right. completeStep17 parks it again.
    k.clockFace->setPosition(k.at(668, 265));
    k.clockHand->setPosition(k.at(669, 227));
    k.WatchAction();
}

void RefrigeratorStation::step17Animation5() {
    k.releaseTextures();
    k.swapImage(from.refrigerator, "step17_refrigerator2.png");
    freezerDoorZone->setPosition(k.at(kFreezerDoor));
    Kitchen::park(fridgeDoorZone);
    // Picture and zone are those of step17Animation1, but this separate state sends the next tap
    // to the handler for the frozen tub.
    fridgeState = Fridge::DoorOpenAgain;
    k.arrow->stopActions();
    Kitchen::park(k.arrow, parked::kNearHigh);
    k.swayArrow({95, 481}, {118, 464}, 1.0f);
}

void RefrigeratorStation::step17Animation6() {
    k.releaseTextures();
    k.swapImage(from.refrigerator, "step17_refrigerator3.png");
    containerInFreezer->setPosition(k.at(kContainerInFreezer));
    freezerInsideZone->setPosition(k.at(kFreezerInside));
    Kitchen::park(freezerDoorZone);
    fridgeState = Fridge::FreezerOpenAgain;
    k.arrow->stopActions();
    Kitchen::park(k.arrow, parked::kNearHigh);
    k.arrow->setRotation(0.0f);
    k.arrow->setRotation(135.0f);
    k.swayArrow({141, 458}, {155, 440}, 0.5f);
}

std::optional<ClockRun> RefrigeratorStation::clockRun() {
    ClockRun run;
    run.blankHint = true;
    run.parkArrowAt = parked::kFarHigh;
    run.arrowRotation = 0.0f;
    // The second timer ends the wait 1 s after the first. Both callbacks hold a bare this, so the
    // station must outlive them.
    run.timers = {
        {6.0f, "WatchAction1", [this] { k.WatchAction1(); }},
        {7.0f, "completeStep17", [this] { completeStep17(); }},
    };
    return run;
}

void RefrigeratorStation::completeStep17() {
    k.releaseTextures();
    k.showHint(Text::FridgeOpen);
    k.parkClock(parked::kFar);
    // The zone has been parked since the first door tap; without putting it back, the Frozen state
    // could not be left.
    fridgeDoorZone->setPosition(k.at(kFridgeDoor));
    k.parkArrow();
    k.arrow->setRotation(135.0f);
    k.swayArrow({98, 424}, {120, 404}, 0.5f);
    fridgeState = Fridge::Frozen;
}

void RefrigeratorStation::publish(engine::Inspector& out) const {
    // The enum's numbers are what leaves the station, so renumbering the states changes the
    // published value.
    out.set("fridgeState", static_cast<int>(fridgeState));
}

} // namespace making
