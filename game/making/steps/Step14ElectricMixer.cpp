// Step 14, electric mixer (stage 14): the shared mixer mechanics of steps 12 and 14 with this step's row,
// the two flip-books of the mixing and the clean-up that puts mixer and switch back on the shelf.
#include "making/IceCreamMakerClass1.h"

namespace {

using M = IceCreamMakerClass1;

const M::MixerStation kStep14Mixer{
    14,
    &M::mixerState,
    14,
    {766, 469},
    {769, 300},
    {232, 266},
    "Drag the mixture to \nprepared mixture",
    {794, 498},
    {244, 400},
    &M::mixerInBowl,
    "Turn on the mixture",
    {306, 438},
    &M::showStep14_1,
    &M::step14StandInBowl,
    &M::createStep14Animation,
};

struct Step14Flavour {
    int id;
    std::vector<std::string> mixingFrames;
};

// The mixing frames 1 to 19, then 15 to 20: frames 15 to 19 are shown twice (25 frames, 5.0 s at 0.2 s).
std::vector<std::string> mixingFrames(const std::string& stem) {
    const std::string base = "step14_" + stem + "_mixer_flavour";
    std::vector<std::string> frames = M::frameRange(base, 1, 19);
    for (const std::string& f : M::frameRange(base, 15, 20))
        frames.push_back(f);
    return frames;
}

const std::array<Step14Flavour, 2>& step14Flavours() {
    static const std::array<Step14Flavour, 2> rows{{
        {5, mixingFrames("choclate")},
        {7, mixingFrames("fuzzypeach")},
    }};
    return rows;
}

// The mixer's own flip-book: frames 1 to 5, five times over (25 frames, 5.0 s at 0.2 s).
std::vector<std::string> mixerFrames() {
    std::vector<std::string> frames;
    for (int round = 0; round < 5; ++round)
        for (const std::string& f : M::frameRange("step14_mixer", 1, 5))
            frames.push_back(f);
    return frames;
}

} // namespace

void IceCreamMakerClass1::createStep14() {
    releaseTextures();
    mixtureBowl14 = parkedSprite("step14_cream_mixer.png", "mixtureBowl14", 0);
    mixerBowlRim = parkedSprite("empty_chocolate_bowls_pics4.png", "mixerBowlRim", 1);
    mixerInBowl = parkedSprite("step14_mixer1.png", "mixerInBowl", 0);
    flavourMix = parkedSprite("step14_choclate_mixer_flavour1.png", "flavourMix", 0);
}

void IceCreamMakerClass1::showStep14() {
    releaseTextures();
    stage = 14;
    closeTouchGate();
    park(creamBowl, 100000, 100000);
    park(creamPourRim, 100000, 100000);
    park(whiskBowl, 100000, 100000);
    hintLabel->setString("Tap on the Electric mixture");
    arrow->stopAllActions();
    park(arrow, 100000, 100000);
    arrow->setPosition(at(778, 592));
    arrow->setVisible(false);
    mixtureBowl14->setPosition(at(251, 348));
    mixerBowlRim->setPosition(at(220, 234));
    after(0.45f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.45f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
}

void IceCreamMakerClass1::showStep14_1() {
    mixerComesDown(kStep14Mixer);
}

void IceCreamMakerClass1::step14StandInBowl() {
    mixerInBowl->setPosition(at(325, 423));
    mixtureBowl14->setPosition(at(251, 346));
}

void IceCreamMakerClass1::step14TouchBegan() {
    mixerTouchBegan(kStep14Mixer);
}
void IceCreamMakerClass1::step14TouchMoved() {
    mixerTouchMoved(kStep14Mixer);
}
void IceCreamMakerClass1::step14TouchEnded() {
    mixerTouchEnded(kStep14Mixer);
}

void IceCreamMakerClass1::createStep14Animation() {
    mixerRunStarts();
    park(mixtureBowl14, 1000000, 1000000);
    flavourMix->setPosition(at(225, 233));
    mixerInBowl->setPosition(at(325, 423));
    mixerSwitch->setLocalZOrder(1);
    mixerSwitch->setRotation(0.0f);
    swapImage(mixerSwitch, "ON.png");
    mixerSwitch->setPosition(at(306, 438));
    mixerRunClock();
    playFlipBook(mixerInBowl, mixerFrames(), 0.2f);
    playFlipBook(flavourMix, byFlavour(step14Flavours(), flavour).mixingFrames, 0.2f);
    // Scheduled after WatchAction's completeStep14 (same delay), so the mixer stops first in that frame.
    after(6.0f, &IceCreamMakerClass1::showStep15, "showStep15");
}

void IceCreamMakerClass1::completeStep14() {
    // Unlike step 12 the mixer's sound is left to end by itself.
    mixerSwitchOff();
}

void IceCreamMakerClass1::hideStep14() {
    for (engine::Sprite* s : {mixerBowlRim, mixerInBowl, mixtureBowl14, flavourMix, whiskBowl, extractBowl})
        park(s, 10000, 10000);
    electricMixer->setLocalZOrder(0);
    electricMixer->setPosition(at(767, 470));
    mixerSwitch->setLocalZOrder(0);
    mixerSwitch->setPosition(at(766, 468));
    electricMixer->setScale(meanScale(0.4f));
    mixerSwitch->setScale(meanScale(0.4f));
    park(whiskZone, 100000, 100000);
}

void IceCreamMakerClass1::publishStep14(engine::Inspector& out) const {
    out.set("mixerState", mixerState);
}
