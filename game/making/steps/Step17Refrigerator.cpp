// Step 17, refrigerator (stage 17): nine door and container states, the freezing wait on the oven clock.
//
// Sections:
//   1. station and show
//   2. touches (one branch per fridgeState)
//   3. the door states and the end of the freezing
#include "making/IceCreamMakerClass1.h"

using engine::Vec2;

namespace {

// The flavour's pictures of step 17 (stem "chocolate" / "fuzzypeach").
struct Step17Flavour {
    int id;
    // The container as seen inside the freezer, put on containerInFreezer when the step is shown.
    const char* inFreezer;
    // The frozen container back on the table, put on openContainer when it is taken out in state
    // 7.
    const char* frozenBox;
};

constexpr std::array<Step17Flavour, 2> kStep17Flavours{{
    {5, "step17_chocolate.png", "step17_chocolate_box.png"},
    {7, "step17_fuzzypeach.png", "step17_fuzzypeach_box.png"},
}};

// End of the container's slide-in and the place it returns to when a drag ends short of the
// freezer.
constexpr Vec2 kContainerOnTable{785, 233};
constexpr Vec2 kContainerInFreezer{114, 488};
constexpr Vec2 kFridgeDoor{70, 433};
constexpr Vec2 kFreezerDoor{132, 502};
constexpr Vec2 kFreezerInside{224, 502};
// The lid lifted off the frozen tub lies the right way up on the counter in front of it, wholly on screen
// (its picture draws it 27 above its centre: at y 90, x 255 to 585).
constexpr Vec2 kLidOffTheTub{420, 63};

} // namespace

// ---- 1. station and show ---------------------------------------------------------------------------------

void IceCreamMakerClass1::createStep17() {
    // The touch zones and the freezer's container start parked, out of reach of the touch tests,
    // and are placed when their state needs them. The scoop is built here too but is not used in
    // this step.
    releaseTextures();
    fridgeDoorZone = parkedSprite("refrigerator_trans1.png", "fridgeDoorZone");
    freezerDoorZone = parkedSprite("refrigerator_trans2.png", "freezerDoorZone");
    freezerInsideZone = parkedSprite("refrigerator_trans4.png", "freezerInsideZone");
    fridgeOpenDoorZone = parkedSprite("refrigerator_trans3.png", "fridgeOpenDoorZone");
    containerInFreezer = parkedSprite("step17_chocolate.png", "containerInFreezer");
    scoopSpoon = parkedSprite("step17_spoon.png", "scoopSpoon");
}

void IceCreamMakerClass1::showStep17() {
    stage = 17;
    closeTouchGate();
    park(mixedBowl, 100000, 100000);
    park(closedContainer, 100000, 100000);
    park(containerLid, 100000, 100000);
    swapImage(containerInFreezer, byFlavour(kStep17Flavours, flavour).inFreezer);
    fridgeDoorZone->setPosition(at(kFridgeDoor.x, kFridgeDoor.y));
    hintLabel->setString("Tap on the refrigerator door \nto open");
    // The two moves take 0.4 s in all; touchCheck runs at 0.5 s, so the container has come to rest
    // before it can be grabbed.
    openContainer->runAction(
        engine::sequence(engine::moveTo(0.2f, at(261, 233)),
                         engine::moveTo(0.2f, at(kContainerOnTable.x, kContainerOnTable.y))));
    arrow->stopAllActions();
    park(arrow, 100000, 100000);
    arrow->setRotation(135.0f);
    swayArrow({98, 424}, {120, 404}, 0.5f);
    after(0.5f, &IceCreamMakerClass1::touchCheck, "touchCheck");
}

// ---- 2. touches ------------------------------------------------------------------------------------------

void IceCreamMakerClass1::step17TouchBegan() {
    // Tests the sprite's bounding box, so parking a zone far off the screen is enough to switch it
    // off.
    auto inside = [this](engine::Sprite* s) { return s->getBoundingBox().containsPoint(touchLocation); };
    // Each touch runs one branch at most, even if that branch changes fridgeState. Taps lead 0 to
    // 1 to 2, the drag in step17TouchMoved leads to 3, and a tap to 4. State 4 lasts until
    // completeStep17 sets 5; taps then lead through 6 and 7 to 8, where the lid tap starts step
    // 18.
    switch (fridgeState) {
    case 0:
        if (!inside(fridgeDoorZone) || stage != 17) return;
        hintLabel->setString("Tap on the Freezer door to open");
        arrow->stopAllActions();
        park(arrow, 10000, 100000);
        swayArrow({95, 481}, {118, 464}, 1.0f);
        step17Animation1();
        break;
    case 1:
        if (!inside(freezerDoorZone) || stage != 17) return;
        hintLabel->setString("Drag the container into \nthe refrigerator");
        arrow->stopAllActions();
        arrow->setRotation(0.0f);
        bounceArrowAt(758, 407);
        step17Animation2();
        break;
    case 2:
        // The grab needs no stage test: any touch that starts on the container arms the drag.
        if (!inside(openContainer)) return;
        hintLabel->setString("Tap on the freezer door to close");
        arrow->stopAllActions();
        park(arrow, 10000, 100000);
        arrow->setRotation(0.0f);
        arrow->setRotation(135.0f);
        swayArrow({98, 424}, {120, 404}, 0.5f);
        // Arms the drag but leaves fridgeState at 2; the state advances in step17TouchMoved once
        // the container meets the freezer zone.
        dragItem = 1;
        break;
    case 3:
        if (!inside(freezerInsideZone) || stage != 17) return;
        hintLabel->setString("Tap on the refrigerator door \nto close");
        arrow->stopAllActions();
        arrow->setRotation(0.0f);
        park(arrow, 100000, 1000000);
        bounceArrowAt(351, 555); // over the open door, clear of the hint
        step17Animation3();
        break;
    case 4:
        // The zone on the open door stays during the wait; a tap while the freezing runs must not start a
        // second wait, whose late completion would close the refrigerator again under the player.
        if (!inside(fridgeOpenDoorZone) || stage != 17 || isScheduled("completeStep17")) return;
        // Leaves fridgeState at 4, which is why the test above has to ask whether the completion
        // is already pending.
        step17Animation4();
        break;
    case 5:
        if (!inside(fridgeDoorZone) || stage != 17) return;
        hintLabel->setString("Tap on the Freezer door \nto open");
        step17Animation5();
        break;
    case 6:
        if (!inside(freezerDoorZone) || stage != 17) return;
        hintLabel->setString("Tap on the container to \ntake out");
        step17Animation6();
        break;
    case 7: {
        if (!inside(containerInFreezer) || stage != 17) return;
        hintLabel->setString("Tap on the container \nto open");
        arrow->stopAllActions();
        park(arrow, 10000, 100000);
        arrow->setRotation(0.0f);
        bounceArrowAt(291, 448);
        park(containerInFreezer, 100000, 100000);
        // The lid sits on the container again.
        containerLid->setLocalZOrder(1);
        containerLid->setRotation(0.0f);
        swapImage(containerLid, "open_box1.png");
        // Almost the container's own position (261, 233), so the lid covers it; z-order 1 is set
        // for the lid to lie on top. The next state tests the lid's box, not the container's.
        containerLid->setPosition(at(264, 238));
        swapImage(openContainer, byFlavour(kStep17Flavours, flavour).frozenBox);
        openContainer->setPosition(at(261, 233));
        // The same picture as during the freezing wait: taking the container out also shuts the
        // refrigerator, without a tap of its own.
        swapImage(refrigerator, "step17_refrigerator5.png");
        fridgeState = 8;
        break;
    }
    case 8:
        if (!inside(containerLid) || stage != 17) return;
        // Undoes the raised z-order from state 7 now that the lid no longer has to cover the
        // container.
        containerLid->setLocalZOrder(0);
        containerLid->setPosition(at(kLidOffTheTub.x, kLidOffTheTub.y));
        showStep18();
        break;
    default:
        break;
    }
}

void IceCreamMakerClass1::step17TouchMoved() {
    // Both tests are needed: the state stays 2 before the grab as well, and without dragItem a
    // touch elsewhere would pull the container to the finger.
    if (fridgeState == 2 && dragItem == 1) openContainer->setPosition(touchLocation);
    // Wherever it meets the freezer zone, the container lands inside the freezer.
    if (freezerInsideZone->getBoundingBox().intersectsRect(openContainer->getBoundingBox()) &&
        fridgeState == 2) {
        arrow->stopAllActions();
        arrow->setRotation(0.0f);
        arrow->setRotation(90.0f);
        park(arrow, 100000, 10000);
        swayArrow({265, 497}, {298, 496}, 1.0f);
        // Ends the drag in the middle of the touch: later moves fail both state tests, so the
        // container no longer follows the finger and the drop runs once.
        fridgeState = 3;
        // From here containerInFreezer stands in for openContainer, which is parked until state 7.
        // The overlap of the two boxes decides the drop, so it can come before the finger itself
        // reaches the zone, and the container then jumps to its fixed place.
        containerInFreezer->setPosition(at(kContainerInFreezer.x, kContainerInFreezer.y));
        park(openContainer, 100000, 100000);
    }
}

void IceCreamMakerClass1::step17TouchEnded() {
    // Runs after every touch of the step, not just a drag. In states 1 and 2 it puts the container
    // back on the table, which changes nothing after a plain tap. The tap that shuts the freezer
    // has already set state 4 by now, so the container parked by step17Animation3 is not brought
    // back.
    if (fridgeState == 1 || fridgeState == 2)
        openContainer->setPosition(at(kContainerOnTable.x, kContainerOnTable.y));
    else if (fridgeState == 3)
        containerInFreezer->setPosition(at(kContainerInFreezer.x, kContainerInFreezer.y));
}

// ---- 3. the door states and the end of the freezing -------------------------------------------------------

void IceCreamMakerClass1::step17Animation1() {
    // Opens the refrigerator and moves the touch target on: the freezer door's zone comes in as
    // the refrigerator door's zone goes out.
    swapImage(refrigerator, "step17_refrigerator2.png");
    freezerDoorZone->setPosition(at(kFreezerDoor.x, kFreezerDoor.y));
    park(fridgeDoorZone, 100000, 100000);
    fridgeState = 1;
}

void IceCreamMakerClass1::step17Animation2() {
    swapImage(refrigerator, "step17_refrigerator3.png");
    // This zone serves twice: as the drop target of the drag in state 2, and as the tap target
    // that shuts the freezer in state 3.
    freezerInsideZone->setPosition(at(kFreezerInside.x, kFreezerInside.y));
    park(freezerDoorZone, 100000, 100000);
    fridgeState = 2;
}

void IceCreamMakerClass1::step17Animation3() {
    swapImage(refrigerator, "step17_refrigerator4.png");
    fridgeOpenDoorZone->setPosition(at(357, 368));
    park(freezerInsideZone, 100000, 100000);
    // The container is a separate sprite and not part of the refrigerator's picture, so it has to
    // be taken away when the freezer door shuts.
    park(containerInFreezer, 100000, 100000);
    fridgeState = 4;
}

void IceCreamMakerClass1::step17Animation4() {
    swapImage(refrigerator, "step17_refrigerator5.png");
    clockFace->setPosition(at(668, 265));
    clockHand->setPosition(at(669, 227));
    // Starts the freezing wait. fridgeState stays 4 until completeStep17, so the following branch
    // cannot be reached while the clock is showing.
    WatchAction();
}

void IceCreamMakerClass1::step17Animation5() {
    releaseTextures();
    swapImage(refrigerator, "step17_refrigerator2.png");
    freezerDoorZone->setPosition(at(kFreezerDoor.x, kFreezerDoor.y));
    park(fridgeDoorZone, 100000, 100000);
    // Same picture and zone as step17Animation1, but state 6 instead of 1, so the next tap on the
    // freezer door leads to taking the container out rather than putting it in.
    fridgeState = 6;
    arrow->stopAllActions();
    park(arrow, 10000, 100000);
    swayArrow({95, 481}, {118, 464}, 1.0f);
}

void IceCreamMakerClass1::step17Animation6() {
    releaseTextures();
    swapImage(refrigerator, "step17_refrigerator3.png");
    // Brings back the container that step17Animation3 parked; it is now the tap target of state 7.
    containerInFreezer->setPosition(at(kContainerInFreezer.x, kContainerInFreezer.y));
    // The zone is placed as in step17Animation2, but no drop can follow: step17TouchMoved requires
    // state 2, and this method sets 7.
    freezerInsideZone->setPosition(at(kFreezerInside.x, kFreezerInside.y));
    park(freezerDoorZone, 100000, 100000);
    fridgeState = 7;
    arrow->stopAllActions();
    park(arrow, 10000, 100000);
    arrow->setRotation(0.0f);
    arrow->setRotation(135.0f);
    swayArrow({141, 458}, {155, 440}, 0.5f);
}

void IceCreamMakerClass1::completeStep17() {
    releaseTextures();
    hintLabel->setString("Tap on the refrigerator door \nto open");
    park(clockFace, 100000, 100000);
    park(clockHand, 100000, 100000);
    // The zone has been parked since the first opening in step17Animation1; state 5 needs it again
    // for the second.
    fridgeDoorZone->setPosition(at(kFridgeDoor.x, kFridgeDoor.y));
    arrow->stopAllActions();
    park(arrow, 100000, 100000);
    arrow->setRotation(135.0f);
    swayArrow({98, 424}, {120, 404}, 0.5f);
    // Ends the wait: state 4 no longer takes taps on the open door, and the refrigerator door
    // answers again.
    fridgeState = 5;
}

void IceCreamMakerClass1::publishStep17(engine::Inspector& out) const {
    // Publishes the raw state number, 0 to 8, so renumbering the states also changes what the dump
    // shows.
    out.set("fridgeState", fridgeState);
}
