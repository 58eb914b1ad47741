// Steps 12 and 13, whipped cream (stages 12 and 13), and the electric-mixer mechanics that step 14 reuses
// with its own row of numbers.
//
// Sections:
//   1. the shared mixer mechanics (shelf -> table -> bowl -> switch -> 6 s run)
//   2. step 12: station, show, the whipping, mixer off
//   3. step 13: the cream moves aside, drag over the mixture, pour
//   4. published state
#include "making/IceCreamMakerClass1.h"

using engine::Vec2;

namespace {

using M = IceCreamMakerClass1;

// The row that turns the shared mixer code into step 12. Pointers to members let that code change
// this step's own state, raise its sprite and call its methods. The values are given by position,
// so they must keep to the field order of MixerStation.
const M::MixerStation kStep12Mixer{
    12,
    &M::creamMixerState,
    12,
    {766, 468},
    {770, 301},
    {262, 257},
    "Drag the mixture to \nwhipped cream",
    {789, 478},
    {260, 375},
    &M::electricMixer,
    "Turn the mixture on",
    {341, 421},
    &M::showStep12_1,
    &M::step12StandInBowl,
    &M::createStep12Animation,
};

// Must agree with the place showStep1 gives the mixer, because mixerComesDown begins with a move
// to this point.
constexpr Vec2 kMixerShelf{767, 470};
constexpr Vec2 kMixerOnTable{771, 303};
constexpr Vec2 kCreamBowlHome{830, 360};
// The snapped place has to overlap the drop zone, since step13TouchEnded tests the boxes again and
// would otherwise send the bowl home.
constexpr Vec2 kCreamBowlOverMixture{364, 590};

} // namespace

// ---- 1. the shared mixer mechanics -----------------------------------------------------------------------

void IceCreamMakerClass1::swayArrow(Vec2 a, Vec2 b, float secondsEach) {
    // The swaying does not end by itself; a later stopAllActions on the arrow has to end it before
    // the arrow is used for something else.
    arrow->runAction(engine::repeatForever(engine::sequence(engine::moveTo(secondsEach, at(a.x, a.y)),
                                                            engine::moveTo(secondsEach, at(b.x, b.y)))));
}

// Brings mixer and switch down together: a 0.3 s pause at the shelf place, a 0.3 s move and 0.2 s
// of scaling, 0.8 s in all, after which touchCheck runs. It also places the drop zone for this
// station.
void IceCreamMakerClass1::mixerComesDown(const MixerStation& s) {
    closeTouchGate();
    // The state changes at the start of the move, so the touch that follows finds the mixer on the
    // table and picks it up.
    this->*s.state = 1;
    electricMixer->runAction(engine::sequence(engine::moveTo(0.3f, at(kMixerShelf.x, kMixerShelf.y)),
                                              engine::moveTo(0.3f, at(kMixerOnTable.x, kMixerOnTable.y)),
                                              engine::scaleTo(0.2f, meanScale(1.0f))));
    mixerSwitch->runAction(engine::sequence(engine::moveTo(0.3f, at(s.switchShelf.x, s.switchShelf.y)),
                                            engine::moveTo(0.3f, at(s.switchOnTable.x, s.switchOnTable.y)),
                                            engine::scaleTo(0.2f, meanScale(1.0f))));
    whiskZone->setPosition(at(s.zone.x, s.zone.y));
    hintLabel->setString(s.dragHint);
    arrow->stopAllActions();
    park(arrow, 100000, 100000);
    arrow->setPosition(at(s.arrowOverMixer.x, s.arrowOverMixer.y));
    arrow->setVisible(false);
    after(0.8f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.81f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
}

// States: 0 on the shelf, 1 on the table or carried, 2 standing in the bowl with the switch off, 3
// running. One touch handles one state, so the tap that brings the mixer down does not also grab
// it, as it does with the salt in step 10.
void IceCreamMakerClass1::mixerTouchBegan(const MixerStation& s) {
    switch (this->*s.state) {
    case 0:
        // No state change here: the station's comesDown method has to end in mixerComesDown, which
        // sets state 1.
        if (electricMixer->getBoundingBox().containsPoint(touchLocation) && stage == s.stage) {
            arrow->stopAllActions();
            park(arrow, 100000, 100000);
            (this->*s.comesDown)();
        }
        break;
    case 1:
        if (electricMixer->getBoundingBox().containsPoint(touchLocation) && stage == s.stage) {
            dragItem = s.grabbedId;
            arrow->stopAllActions();
            park(arrow, 100000, 100000);
            bounceArrowAt(s.arrowOverBowl.x, s.arrowOverBowl.y);
        }
        break;
    case 2:
        if (mixerSwitch->getBoundingBox().containsPoint(touchLocation) && stage == s.stage) {
            arrow->stopAllActions();
            park(arrow, 100000, 100000);
            // Set before the call, so that a second tap on the switch finds state 3 and does
            // nothing.
            this->*s.state = 3;
            (this->*s.switchTapped)();
        }
        break;
    default:
        break; // running: the switch cannot stop it
    }
}

void IceCreamMakerClass1::mixerTouchMoved(const MixerStation& s) {
    // A move counts while the mixer is out of the bowl and was grabbed at this station; other
    // drags leave it alone.
    if (this->*s.state != 1 || dragItem != s.grabbedId) return;
    // The switch vanishes while the mixer is carried.
    park(mixerSwitch, 100000, 1000000);
    (this->*s.raisedByDrag)->setLocalZOrder(1);
    electricMixer->setPosition(touchLocation);
    // Short of the zone the mixer just follows the finger. Past this test, the rest of the method
    // runs once, as it ends in state 2, which the guard at the top turns away.
    if (!electricMixer->getBoundingBox().intersectsRect(whiskZone->getBoundingBox()) || stage != s.stage)
        return;

    // The mixer stands in the bowl the moment it touches the zone; the arrow sways over the switch.
    hintLabel->setString(s.switchOnHint);
    arrow->stopAllActions();
    park(arrow, 100000, 100000);
    arrow->setRotation(0.0f);
    // This angle stays on the arrow after the step; showStep13 turns it back to 0.
    arrow->setRotation(135.0f);
    swayArrow({389, 400}, {420, 360}, 1.0f);
    // The mixer sprite leaves the screen, and the station's standInBowl changes the bowl's picture
    // in its place.
    park(electricMixer, 100000, 1000000);
    (this->*s.standInBowl)();
    // Brings back the switch that was parked during the carry, now above the bowl and at the full
    // size mixerComesDown gave it.
    mixerSwitch->setLocalZOrder(2);
    swapImage(mixerSwitch, "OFF.png");
    mixerSwitch->setPosition(at(s.switchInBowl.x, s.switchInBowl.y));
    mixerSwitch->setVisible(true);
    this->*s.state = 2;
}

void IceCreamMakerClass1::mixerTouchEnded(const MixerStation& s) {
    // A mixer let go short of the bowl is back on the table at once; its switch stays hidden.
    const int state = this->*s.state;
    // In state 0 the mixer belongs on the shelf and in state 2 its sprite is parked, so neither
    // may be moved to the table.
    if (state != 0 && state != 2) electricMixer->setPosition(at(kMixerOnTable.x, kMixerOnTable.y));
}

// First half of a run, shared by the stations. The gate closed here is opened again by
// mixerSwitchOff.
void IceCreamMakerClass1::mixerRunStarts() {
    hintLabel->setString(" ");
    closeTouchGate();
    releaseTextures();
    playSound("mixer grinder.mp3");
}

void IceCreamMakerClass1::mixerRunClock() {
    clockFace->setPosition(at(668, 265));
    clockHand->setPosition(at(669, 227));
    WatchAction();
}

// Undoes what the run put up: lets touches in, shows the switch as off and parks the clock. The
// switch itself stays where it is for the next step to move.
void IceCreamMakerClass1::mixerSwitchOff() {
    touchCheck();
    swapImage(mixerSwitch, "OFF.png");
    park(clockFace, 10000, 10000);
    park(clockHand, 10000, 10000);
}

// ---- 2. step 12 ------------------------------------------------------------------------------------------

void IceCreamMakerClass1::createStep12() {
    // The mixer and its switch are created here once and used again by step 14, so showStep13 puts
    // them back on the shelf instead of leaving them parked.
    releaseTextures();
    creamBowl = parkedSprite("step12_cream_mixer27.png", "creamBowl", 1);
    electricMixer = parkedSprite("step12_cream_mixer28.png", "electricMixer", 0);
    mixerSwitch = parkedSprite("OFF.png", "mixerSwitch", 0);
}

// Slides the cream bowl in along nine points, 9 x 0.15 s = 1.35 s, the delay before touchCheck.
// creamMixerState is not set here and has to be 0, or the tap on the shelf would not bring the
// mixer down.
void IceCreamMakerClass1::showStep12() {
    releaseTextures();
    stage = 12;
    park(bowlRim, 100000, 100000);
    park(pieceBowlRim, 10000, 10000);
    park(bakedBowl3, 100000, 100000);
    closeTouchGate();
    creamBowl->runAction(movesThrough(0.15f, {{1021, 355},
                                              {921, 355},
                                              {821, 355},
                                              {721, 355},
                                              {621, 355},
                                              {521, 355},
                                              {421, 355},
                                              {321, 355},
                                              {313, 355}}));
    arrow->stopAllActions();
    arrow->setPosition(at(778, 592));
    arrow->setVisible(false);
    after(1.35f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(1.36f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
    after(1.36f, &IceCreamMakerClass1::setText, "setText");
}

// Wraps the shared call in a method without arguments, the form a station row can point to.
void IceCreamMakerClass1::showStep12_1() {
    mixerComesDown(kStep12Mixer);
}

void IceCreamMakerClass1::step12StandInBowl() {
    // Picture 2 is also the first frame of the whipping, so the bowl does not jump when the switch
    // is tapped.
    swapImage(creamBowl, "step12_cream_mixer2.png");
    creamBowl->setPosition(at(313, 355));
}

void IceCreamMakerClass1::step12TouchBegan() {
    mixerTouchBegan(kStep12Mixer);
}
void IceCreamMakerClass1::step12TouchMoved() {
    mixerTouchMoved(kStep12Mixer);
}
void IceCreamMakerClass1::step12TouchEnded() {
    mixerTouchEnded(kStep12Mixer);
}

void IceCreamMakerClass1::createStep12Animation() {
    // The mixer on the table and the step 8 bowl's rim leave with the switch tap.
    park(electricMixer, 10000, 10000);
    park(bowlRim, 10000, 10000);
    mixerRunStarts();
    // The drop zone has done its work; mixerComesDown or showStep11 places it anew when a step
    // needs it.
    park(whiskZone, 100000, 100000);
    creamBowl->setPosition(at(313, 355));
    swapImage(mixerSwitch, "ON.png");
    // The same spot as the row's switch place in the bowl; a change to one calls for a change to
    // the other.
    mixerSwitch->setPosition(at(341, 421));
    mixerRunClock();
    // Frames 2 to 26 are 25 pictures; at 0.23 s each they last 5.75 s and end shortly before the 6
    // s run does.
    playFlipBook(creamBowl, frameRange("step12_cream_mixer", 2, 26), 0.23f);
    // Scheduled after WatchAction's completeStep12 (same delay), so the mixer stops first in that frame.
    after(6.0f, &IceCreamMakerClass1::showStep13, "showStep13");
}

// Ends the run: touches come back here, but showStep13 closes the gate again in the same frame, so
// no tap gets in between.
void IceCreamMakerClass1::completeStep12() {
    mixerSwitchOff();
    engine::SoundEngine::getInstance()->unloadEffect("mixer grinder.mp3");
}

// ---- 3. step 13 ------------------------------------------------------------------------------------------

void IceCreamMakerClass1::createStep13() {
    releaseTextures();
    // Given z-order 2 so that it lies over the cream bowl, which is back at 0 while it pours.
    creamPourRim = addNamed(engine::Sprite::create("empty_chocolate_bowls_pics4.png"), "creamPourRim", 2);
    park(creamPourRim, 10000, 10000);
    creamPourRim->setScale(layoutScaleX, layoutScaleY);
}

// Clears up after the mixer and moves the cream bowl aside. The stage stays 12 for the 0.6 s this
// takes.
void IceCreamMakerClass1::showStep13() {
    releaseTextures();
    closeTouchGate();
    park(electricMixer, 10000, 10000);
    park(bowlRim, 10000, 10000);
    swapImage(creamBowl, "step12_cream_mixer1.png");
    // Mixer and switch back on the shelf, ready for step 14.
    mixerSwitch->setPosition(at(766, 468));
    mixerSwitch->setScale(meanScale(0.4f));
    electricMixer->setPosition(at(kMixerShelf.x, kMixerShelf.y));
    electricMixer->setScale(meanScale(0.4f));
    refrigeratorTrans4->setPosition(at(221, 360)); // the drop zone over the bowl's mouth again
    // The first move goes to the place where the bowl already stands and works as a 0.3 s pause;
    // with the second it takes 0.6 s, when touchCheck and showStep13_1 are due.
    creamBowl->runAction(engine::sequence(engine::moveTo(0.3f, at(313, 355)),
                                          engine::moveTo(0.3f, at(kCreamBowlHome.x, kCreamBowlHome.y))));
    arrow->stopAllActions();
    arrow->setRotation(0.0f);
    arrow->setPosition(at(786, 366));
    arrow->setVisible(false);
    after(0.6f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.6f, &IceCreamMakerClass1::showStep13_1, "showStep13_1");
    after(0.7f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
}

void IceCreamMakerClass1::showStep13_1() {
    // The touch methods of this step test for stage 13, so the cream bowl cannot be grabbed or
    // snapped before this point.
    stage = 13;
    creamOverBowl = 0;
    touchCheck();
    hintLabel->setString("Drag the whipped cream into \nthe prepared mixture bowl");
    // Reverses step11Action1: a pause at the waiting place, the move back to (222, 294), then the
    // growth from 0.4 to full size.
    whiskBowl->runAction(engine::sequence(engine::moveTo(0.15f, at(338, 490)),
                                          engine::moveTo(0.15f, at(222, 294)),
                                          engine::scaleTo(0.15f, meanScale(1.0f))));
}

void IceCreamMakerClass1::step13TouchBegan() {
    const bool onBowl = creamBowl->getBoundingBox().containsPoint(touchLocation);
    // Grabbing leaves creamOverBowl at 0, so the pour below needs a second touch, made after the
    // bowl has snapped over the mixture.
    if (onBowl && stage == 13 && creamOverBowl == 0) {
        arrow->stopAllActions();
        dragItem = 13;
        bounceArrowAt(244, 408);
    }
    if (onBowl && stage == 13 && creamOverBowl == 1) createStep13Animation();
}

void IceCreamMakerClass1::step13TouchMoved() {
    if (creamOverBowl == 0 && dragItem == 13) {
        // Lifts the bowl above the other sprites while it is carried; the snap below puts it back
        // to 0, under the rim used for the pour.
        creamBowl->setLocalZOrder(2);
        creamBowl->setPosition(touchLocation);
    }
    // The bowl snaps over the mixture the moment the boxes meet, before the finger lifts.
    if (creamBowl->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox()) && stage == 13 &&
        creamOverBowl == 0) {
        hintLabel->setString("Tap to pour");
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        creamBowl->setLocalZOrder(0);
        creamBowl->setPosition(at(kCreamBowlOverMixture.x, kCreamBowlOverMixture.y));
        // Stops both the drag and the snap for the rest of the step, so later moves leave the bowl
        // in place.
        creamOverBowl = 1;
    }
}

// Puts the bowl over the mixture if the boxes still meet, otherwise back to the side, where it can
// be grabbed again.
void IceCreamMakerClass1::step13TouchEnded() {
    if (creamBowl->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox()))
        creamBowl->setPosition(at(kCreamBowlOverMixture.x, kCreamBowlOverMixture.y));
    else
        creamBowl->setPosition(at(kCreamBowlHome.x, kCreamBowlHome.y));
}

// Plays the pour: 22 frames at 0.15 s last 3.3 s, exactly the delay to showStep14, with the sound
// starting at 1.5 s. A change to the frame count or time has to be carried over to that delay.
void IceCreamMakerClass1::createStep13Animation() {
    hintLabel->setString(" ");
    closeTouchGate();
    releaseTextures();
    after(1.5f, &IceCreamMakerClass1::soundAction, "soundAction");
    creamPourRim->setScale(meanScale(1.0f));
    // The rim is put over the mixture bowl so that the pouring pictures pass behind its front
    // edge.
    creamPourRim->setPosition(at(220, 227));
    creamBowl->setPosition(at(253, 359));
    playFlipBook(creamBowl, frameRange("step13_cream", 1, 22), 0.15f);
    after(3.3f, &IceCreamMakerClass1::showStep14, "showStep14");
}

// ---- 4. published state ----------------------------------------------------------------------------------

void IceCreamMakerClass1::publishSteps12And13(engine::Inspector& out) const {
    out.set("creamMixerState", creamMixerState);
    out.set("creamOverBowl", creamOverBowl);
}
