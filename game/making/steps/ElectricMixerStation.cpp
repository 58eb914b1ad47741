// Step 14, electric mixer (stage 14): the shared mixer mechanics with this step's numbers, the two
// flip-books of the mixing and the clean-up that puts mixer and switch back on the shelf.
#include "making/steps/ElectricMixerStation.h"

namespace making {

namespace {

const MixerStation::Numbers& step14Numbers() {
    static const MixerStation::Numbers numbers{
        .grabbedId = 14,
        .switchShelf = {766, 469},
        .switchOnTable = {769, 300},
        .zone = {232, 266},
        .dragHint = "Drag the mixture to \nprepared mixture",
        .arrowOverMixer = {794, 498},
        .arrowOverBowl = {244, 400},
        .switchOnHint = "Turn on the mixture",
        .switchInBowl = {306, 438},
    };
    return numbers;
}

struct Step14Flavour {
    Flavour flavour;
    std::vector<std::string> mixingFrames;
};

// The mixing frames 1 to 19, then 15 to 20: frames 15 to 19 are shown twice (25 frames, 5.0 s at 0.2 s).
std::vector<std::string> mixingFrames(const std::string& stem) {
    const std::string base = "step14_" + stem + "_mixer_flavour";
    std::vector<std::string> frames = frameRange(base, 1, 19);
    for (const std::string& f : frameRange(base, 15, 20))
        frames.push_back(f);
    return frames;
}

const std::array<Step14Flavour, 2>& step14Flavours() {
    static const std::array<Step14Flavour, 2> rows{{
        {Flavour::Chocolate, mixingFrames("choclate")},
        {Flavour::FuzzyPeach, mixingFrames("fuzzypeach")},
    }};
    return rows;
}

// The mixer's own flip-book: frames 1 to 5, five times over (25 frames, 5.0 s at 0.2 s).
std::vector<std::string> mixerFrames() {
    std::vector<std::string> frames;
    for (int round = 0; round < 5; ++round)
        for (const std::string& f : frameRange("step14_mixer", 1, 5))
            frames.push_back(f);
    return frames;
}

} // namespace

ElectricMixerStation::ElectricMixerStation(Kitchen& kitchen)
    : MixerStation(kitchen, stage::kElectricMixer, step14Numbers()) {}

void ElectricMixerStation::createStep14() {
    k.releaseTextures();
    mixtureBowl14 = k.parkedSprite("step14_cream_mixer.png", "mixtureBowl14", 0);
    mixerBowlRim = k.parkedSprite("empty_chocolate_bowls_pics4.png", "mixerBowlRim", 1);
    mixerInBowl = k.parkedSprite("step14_mixer1.png", "mixerInBowl", 0);
    flavourMix = k.parkedSprite("step14_choclate_mixer_flavour1.png", "flavourMix", 0);
}

void ElectricMixerStation::showStep14() {
    k.releaseTextures();
    k.stage = stage::kElectricMixer;
    k.closeTouchGate();
    Kitchen::park(from.creamBowl);
    Kitchen::park(from.creamPourRim);
    Kitchen::park(from.whiskBowl);
    k.hintLabel->setText("Tap on the Electric mixture");
    k.parkArrow();
    k.arrow->setPosition(k.at(kArrowOverShelfMixer));
    k.arrow->setVisible(false);
    mixtureBowl14->setPosition(k.at(251, 348));
    mixerBowlRim->setPosition(k.at(220, 234));
    k.after(0.45f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.45f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void ElectricMixerStation::showStep14_1() {
    mixerComesDown();
}

void ElectricMixerStation::step14StandInBowl() {
    mixerInBowl->setPosition(k.at(325, 423));
    mixtureBowl14->setPosition(k.at(251, 346));
}

void ElectricMixerStation::createStep14Animation() {
    mixerRunStarts();
    Kitchen::park(mixtureBowl14, parked::kFarther);
    flavourMix->setPosition(k.at(225, 233));
    mixerInBowl->setPosition(k.at(325, 423));
    mixerSwitch->setZ(2); // in front of the running mixer, as while it stood in the bowl
    mixerSwitch->setRotation(0.0f);
    k.swapImage(mixerSwitch, "ON.png");
    mixerSwitch->setPosition(k.at(306, 438));
    mixerRunClock();
    k.playFlipBook(mixerInBowl, mixerFrames(), 0.2f);
    k.playFlipBook(flavourMix, byFlavour(step14Flavours(), k.flavour).mixingFrames, 0.2f);
    // Scheduled after WatchAction's completeStep14 (same delay), so the mixer stops first in that frame.
    k.showAfter(6.0f, stage::kContainer, "showStep15");
}

std::optional<ClockRun> ElectricMixerStation::clockRun() {
    ClockRun run;
    run.timers = {{6.0f, "completeStep14", [this] { completeStep14(); }}};
    return run;
}

void ElectricMixerStation::completeStep14() {
    // Unlike step 12 the mixer's sound is left to end by itself.
    mixerSwitchOff();
}

void ElectricMixerStation::hideStep14() {
    for (engine::Sprite* n :
         {mixerBowlRim, mixerInBowl, mixtureBowl14, flavourMix, from.whiskBowl, from.extractBowl})
        Kitchen::park(n, parked::kNear);
    electricMixer->setZ(0);
    electricMixer->setPosition(k.at(767, 470));
    mixerSwitch->setZ(0);
    mixerSwitch->setPosition(k.at(766, 468));
    electricMixer->setScale(k.meanScale(0.4f));
    mixerSwitch->setScale(k.meanScale(0.4f));
    Kitchen::park(whiskZone);
}

void ElectricMixerStation::publish(engine::Inspector& out) const {
    out.set("mixerState", static_cast<int>(mixer));
}

} // namespace making
