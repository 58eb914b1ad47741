// Step 12, whipped cream (stage 12), on the shared mixer mechanics.
#include "making/steps/WhippedCreamStation.h"

using engine::Point;

namespace making {

namespace {
// Built on the first call and kept for the rest of the program, so the reference handed to the
// base constructor stays valid however the base stores it.
const MixerStation::Numbers& step12Numbers() {
    static const MixerStation::Numbers numbers{
        .grabbedId = 12,
        .switchShelf = {766, 468},
        .switchOnTable = {770, 301},
        .zone = {262, 257},
        .dragHint = "Drag the mixture to \nwhipped cream",
        .arrowOverMixer = {789, 478},
        .arrowOverBowl = {260, 375},
        .switchOnHint = "Turn the mixture on",
        .switchInBowl = {341, 421},
    };
    return numbers;
}
} // namespace

WhippedCreamStation::WhippedCreamStation(Kitchen& kitchen)
    : MixerStation(kitchen, stage::kWhippedCream, step12Numbers()) {}

// Must run before standOnShelf and showStep12, which use these sprites without a null check.
void WhippedCreamStation::createStep12() {
    k.releaseTextures();
    creamBowl = k.parkedSprite("step12_cream_mixer27.png", "creamBowl", 1);
    electricMixer = k.parkedSprite("step12_cream_mixer28.png", "electricMixer", 0);
    mixerSwitch = k.parkedSprite("OFF.png", "mixerSwitch", 0);
}

// Mixer and switch are separate sprites, so they get nearly the same point and the same 0.4 scale
// to look like one object. The switch's point equals switchShelf in step12Numbers; keep the two in
// step.
void WhippedCreamStation::standOnShelf() {
    electricMixer->setPosition(k.at(767, 470));
    electricMixer->setScale(k.meanScale(0.4f));
    mixerSwitch->setPosition(k.at(766, 468));
    mixerSwitch->setScale(k.meanScale(0.4f));
}

void WhippedCreamStation::showStep12() {
    k.releaseTextures();
    k.stage = stage::kWhippedCream;
    Kitchen::park(from.bowlRim);
    Kitchen::park(from.pieceBowlRim, parked::kNear);
    Kitchen::park(from.bakedBowl3);
    k.closeTouchGate();
    // Nine points at 0.15 s each take 1.35 s, so touchCheck comes as the bowl arrives and the
    // arrow and hint 0.01 s later. Adding a point means moving all three timers.
    creamBowl->run(k.movesThrough(0.15f, {{1021, 355},
                                          {921, 355},
                                          {821, 355},
                                          {721, 355},
                                          {621, 355},
                                          {521, 355},
                                          {421, 355},
                                          {321, 355},
                                          {313, 355}}));
    k.arrow->stopActions();
    k.arrow->setPosition(k.at(kArrowOverShelfMixer));
    k.arrow->setVisible(false);
    k.after(1.35f, &Kitchen::touchCheck, "touchCheck");
    k.after(1.36f, &Kitchen::arrowAnimation, "arrowAnimation");
    k.after(1.36f, &Kitchen::setText, "setText");
}

void WhippedCreamStation::showStep12_1() {
    mixerComesDown();
}

void WhippedCreamStation::step12StandInBowl() {
    // Image 2 is also the first frame of the whipping flip-book, so the picture does not jump when
    // the switch is tapped.
    k.swapImage(creamBowl, "step12_cream_mixer2.png");
    creamBowl->setPosition(k.at(313, 355));
}

void WhippedCreamStation::createStep12Animation() {
    // The mixer on the table and the step 8 bowl's rim leave with the switch tap.
    Kitchen::park(electricMixer, parked::kNear);
    Kitchen::park(from.bowlRim, parked::kNear);
    mixerRunStarts();
    Kitchen::park(whiskZone);
    creamBowl->setPosition(k.at(313, 355));
    k.swapImage(mixerSwitch, "ON.png");
    // The same point as switchInBowl in step12Numbers.
    mixerSwitch->setPosition(k.at(341, 421));
    mixerRunClock();
    // Frames 2 to 26 are 25 pictures; at 0.23 s each they last 5.75 s and end a quarter of a
    // second before the 6 s run does.
    k.playFlipBook(creamBowl, frameRange("step12_cream_mixer", 2, 26), 0.23f);
    // Scheduled after WatchAction's completeStep12 (same delay), so the mixer stops first in that frame.
    k.showAfter(6.0f, stage::kCreamFold, "showStep13");
}

std::optional<ClockRun> WhippedCreamStation::clockRun() {
    ClockRun run;
    // The 6.0 s must match the delay of showStep13 in createStep12Animation, or the mixer would
    // stop at a different moment than the step changes. The callback captures this, so the station
    // has to outlive the run.
    run.timers = {{6.0f, "completeStep12", [this] { completeStep12(); }}};
    return run;
}

void WhippedCreamStation::completeStep12() {
    // Runs while step 12 is still on show, since showStep13 comes later in the same frame.
    mixerSwitchOff();
    k.unloadSound("mixer grinder.mp3");
}

void WhippedCreamStation::publish(engine::Inspector& out) const {
    out.set("creamMixerState", static_cast<int>(mixer));
}

} // namespace making
