// The electric-mixer mechanics of steps 12 and 14 (shelf -> table -> bowl -> switch -> 6 s run).
#include "making/steps/MixerStation.h"

using engine::Point;

namespace making {

namespace {
constexpr Point kMixerShelf{767, 470};
// End of the way down, and where a mixer dropped short of the bowl goes back to.
constexpr Point kMixerOnTable{771, 303};
} // namespace

void MixerStation::mixerComesDown() {
    k.closeTouchGate();
    // The state changes before the slide has ended; the closed gate keeps the mixer from being
    // grabbed on its way.
    mixer = Mixer::OnTable;
    electricMixer->run(engine::chain(engine::slideTo(0.3f, k.at(kMixerShelf)),
                                     engine::slideTo(0.3f, k.at(kMixerOnTable)),
                                     engine::growTo(0.2f, k.meanScale(1.0f))));
    mixerSwitch->run(engine::chain(engine::slideTo(0.3f, k.at(numbers_.switchShelf)),
                                   engine::slideTo(0.3f, k.at(numbers_.switchOnTable)),
                                   engine::growTo(0.2f, k.meanScale(1.0f))));
    whiskZone->setPosition(k.at(numbers_.zone));
    k.showHint(numbers_.dragHint);
    k.parkArrow();
    k.arrow->setPosition(k.at(numbers_.arrowOverMixer));
    k.arrow->setVisible(false);
    // The moves above take 0.3 + 0.3 + 0.2 = 0.8 s, so touch returns as the mixer comes to rest.
    k.after(0.8f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.81f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void MixerStation::mixerTouchBegan() {
    if (k.stage != stage()) return;
    switch (mixer) {
    case Mixer::OnShelf:
        if (!k.touched(electricMixer)) return;
        k.parkArrow();
        comesDown();
        break;
    case Mixer::OnTable:
        if (!k.touched(electricMixer)) return;
        // mixerTouchMoved carries the mixer only while dragItem holds this id.
        k.dragItem = numbers_.grabbedId;
        k.parkArrow();
        k.bounceArrowAt(numbers_.arrowOverBowl.x, numbers_.arrowOverBowl.y);
        break;
    case Mixer::InBowl:
        if (!k.touched(mixerSwitch)) return;
        k.parkArrow();
        // Set before the run starts, so that a further tap on the switch finds Running and does
        // nothing.
        mixer = Mixer::Running;
        switchTapped();
        break;
    case Mixer::Running:
        break; // the switch cannot stop it
    }
}

// Mirrors the hit tests of mixerTouchBegan state by state; a change to one needs the same change
// in the other.
bool MixerStation::takesTouchAt(engine::Point p) const {
    if (k.stage != stage()) return false;
    switch (mixer) {
    case Mixer::OnShelf:
    case Mixer::OnTable:
        return Kitchen::hits(electricMixer, p);
    case Mixer::InBowl:
        return Kitchen::hits(mixerSwitch, p);
    case Mixer::Running:
        return false;
    }
    // Reached only if mixer holds a value outside the four cases.
    return false;
}

void MixerStation::mixerTouchMoved() {
    if (mixer != Mixer::OnTable || k.dragItem != numbers_.grabbedId) return;
    // The switch vanishes while the mixer is carried.
    Kitchen::park(mixerSwitch, parked::kFarHigh);
    raisedByDrag()->setZ(1);
    electricMixer->setPosition(k.touchLocation);
    // Checked after the mixer has moved, so the move that first touches the zone also ends the
    // carry.
    if (Kitchen::meets(electricMixer, whiskZone) && k.stage == stage()) mixerStandsInBowl();
}

void MixerStation::mixerStandsInBowl() {
    // The mixer stands in the bowl the moment it touches the zone; the arrow sways over the switch.
    k.showHint(numbers_.switchOnHint);
    k.parkArrow();
    k.arrow->setRotation(0.0f);
    k.arrow->setRotation(135.0f);
    k.swayArrow({389, 400}, {420, 360}, 1.0f);
    // The carried sprite leaves the scene here and the station's own pictures, set by standInBowl,
    // take its place.
    Kitchen::park(electricMixer, parked::kFarHigh);
    standInBowl();
    mixerSwitch->setZ(2);
    k.swapImage(mixerSwitch, "OFF.png");
    mixerSwitch->setPosition(k.at(numbers_.switchInBowl));
    mixerSwitch->setVisible(true);
    // From here mixerTouchMoved returns at once and mixerTouchEnded leaves the parked sprite where
    // it is; otherwise the release after the drop would bring it back to the table.
    mixer = Mixer::InBowl;
}

void MixerStation::mixerTouchEnded() {
    // A mixer let go short of the bowl is back on the table at once; its switch stays hidden.
    if (mixer != Mixer::OnShelf && mixer != Mixer::InBowl) electricMixer->setPosition(k.at(kMixerOnTable));
}

void MixerStation::mixerRunStarts() {
    k.hintLabel->setText(" ");
    // Touch stays off until mixerSwitchOff turns it on again.
    k.closeTouchGate();
    k.releaseTextures();
    k.playSound("mixer grinder.mp3");
}

// Needs the clock sprites that OvenStation::createStep6 builds. The hand's pivot is the middle of
// its lower edge, so its position is that of its foot, 38 below the face's.
void MixerStation::mixerRunClock() {
    k.clockFace->setPosition(k.at(668, 265));
    k.clockHand->setPosition(k.at(669, 227));
    k.WatchAction();
}

// Leaves mixer at Running, so this station still takes no touch although the gate is open again.
void MixerStation::mixerSwitchOff() {
    k.touchCheck();
    k.swapImage(mixerSwitch, "OFF.png");
    k.parkClock(parked::kNear);
}

} // namespace making
