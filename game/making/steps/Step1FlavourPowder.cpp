// Step 1, flavour powder (stage 2). Also lays out, once, the shelf objects of later steps and the drop zone
// over the bowl.
#include "making/IceCreamMakerClass1.h"

using engine::Vec2;

namespace {

// One row holds all that differs between the flavours in this step; the positions and timings are
// shared by both.
struct Step1Flavour {
    int id;
    const char* pack;
    const char* extractBottle;
    const char* hint;
    std::vector<std::string> pourFrames;
};

// The rows hold vectors and strings, so they cannot be constexpr. The static local is built on the
// first call and the same array is returned by reference afterwards.
const std::array<Step1Flavour, 2>& step1Flavours() {
    static const std::array<Step1Flavour, 2> rows = [] {
        // Chocolate's pour holds frame 22 for two frame times.
        auto chocolate = IceCreamMakerClass1::frameRange("choclate_flavour", 1, 22);
        // Both ends of the range count, so this adds frames 22, 23 and 24 to the 22 already there:
        // 25 entries, with 22 at the end of the first run and again at the start of the second.
        for (auto& f : IceCreamMakerClass1::frameRange("choclate_flavour", 22, 24))
            chocolate.push_back(f);
        return std::array<Step1Flavour, 2>{{
            {5, "pack5.png", "step9_choclate_01.png", "Drag the chocolate flavoured \npowder to the bowl",
             chocolate},
            {7, "pack7.png", "step9_fuzzypeach_01.png", "Drag the peach flavoured \npowder to the bowl",
             IceCreamMakerClass1::frameRange("fuzzypeach_flavour", 1, 24)},
        }};
    }();
    return rows;
}

// End of the slide-in and also the place a missed drop returns to, so the two cannot drift apart.
constexpr Vec2 kPackHome{821, 234};
// Over the bowl's right rim, just above where the pour frames tilt the pack.
constexpr Vec2 kPackOverBowl{352, 430};

} // namespace

// Creates the pack with flavour 5's picture and parks it off screen; showStep1 puts in the right
// picture before step1Animation slides it into view.
void IceCreamMakerClass1::createStep1() {
    releaseTextures();
    flavourPack = addNamed(engine::Sprite::create("pack5.png"), "flavourPack", 1);
    park(flavourPack, 10000, 10000);
    flavourPack->setScale(layoutScaleX, layoutScaleY);
    emptyBowls = addNamed(engine::Sprite::create("step1_empty_bowls.png"), "emptyBowls", 0);
    park(emptyBowls, 100000, 100000);
    emptyBowls->setScale(layoutScaleX, layoutScaleY);
}

// Sets the scene in two parts: the shelf and the bowls now, the pack 2.0 s later through
// step1Animation. The gate closed here is left shut until the touchCheck scheduled there.
void IceCreamMakerClass1::showStep1() {
    menuButtonHolder->setPosition(at(963, 635));
    releaseTextures();
    closeTouchGate();

    const Step1Flavour& f = byFlavour(step1Flavours(), flavour);
    swapImage(flavourPack, f.pack);
    swapImage(extractBottle, f.extractBottle);
    swapImage(step9Chocolate01, f.extractBottle);

    // The drop zone over the bowl's mouth and the shelf objects of later steps.
    refrigeratorTrans4->setPosition(at(221, 360));
    extractBottle->setPosition(at(651, 453));
    saltShaker->setPosition(at(588, 438));
    electricMixer->setPosition(at(767, 470));
    // The mixer and its switch stand on the shelf at 0.4 of full size; mixerComesDown later scales
    // both up to 1.0 as they reach the table.
    electricMixer->setScale(meanScale(0.4f));
    mixerSwitch->setPosition(at(766, 468));
    mixerSwitch->setScale(meanScale(0.4f));
    closedContainer->setPosition(at(921, 444));
    closedContainer->setScale(meanScale(0.3f));

    emptyBowls->runAction(movesThrough(0.15f, {{1021, 234},
                                               {921, 234},
                                               {821, 234},
                                               {721, 234},
                                               {621, 234},
                                               {521, 234},
                                               {421, 234},
                                               {321, 234},
                                               {221, 234}}));
    // Nine points at 0.15 s take 1.35 s, so the bowls have been at rest for 0.65 s when the pack
    // starts to move.
    after(2.0f, &IceCreamMakerClass1::step1Animation, "step1Animation");
}

// The stage becomes 2 here and not in showStep1, so during the bowls' slide it still has its
// earlier value.
void IceCreamMakerClass1::step1Animation() {
    stage = 2;
    flavourPack->runAction(movesThrough(0.15f, {{1021, 234}, {921, 234}, kPackHome}));
    hintLabel->setString(byFlavour(step1Flavours(), flavour).hint);
    arrow->setPosition(at(835, 431));
    arrow->setVisible(false);
    after(0.42f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.43f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
}

void IceCreamMakerClass1::step1TouchBegan() {
    const bool onPack = flavourPack->getBoundingBox().containsPoint(touchLocation);
    if (onPack && packOverBowl == 0) {
        dragItem = 1;
        bounceArrowAt(244, 408);
    }
    // Grabbing leaves packOverBowl at 0, so the touch that picks up the pack cannot also start the
    // pour; that takes a fresh tap on the pack after it has snapped over the bowl.
    if (onPack && packOverBowl == 1) createStep1Animation();
}

// Drags the pack and snaps it as soon as its box meets the drop zone, without waiting for the
// finger to lift. With packOverBowl at 1, further moves leave the pack where it is.
void IceCreamMakerClass1::step1TouchMoved() {
    if (packOverBowl == 0 && dragItem == 1) flavourPack->setPosition(touchLocation);
    if (packOverBowl == 0 &&
        flavourPack->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox())) {
        hintLabel->setString("Tap to pour");
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        packOverBowl = 1;
        flavourPack->setPosition(at(kPackOverBowl.x, kPackOverBowl.y));
    }
}

// Decides from the boxes alone and does not read packOverBowl. The snapped position must therefore
// overlap the drop zone, or lifting the finger would send the pack home while packOverBowl stays
// 1.
void IceCreamMakerClass1::step1TouchEnded() {
    if (flavourPack->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox()))
        flavourPack->setPosition(at(kPackOverBowl.x, kPackOverBowl.y));
    else
        flavourPack->setPosition(at(kPackHome.x, kPackHome.y));
}

void IceCreamMakerClass1::createStep1Animation() {
    hintLabel->setString(" ");
    playSound("cgocolate pics.mp3");
    closeTouchGate();
    // The pour frames are drawn for a different centre than the resting pack, so the sprite is
    // moved before the flip book starts.
    flavourPack->setPosition(at(335, 361));
    playFlipBook(flavourPack, byFlavour(step1Flavours(), flavour).pourFrames, 0.1f);
    // Fuzzypeach's 24 frames at 0.1 s last these same 2.4 s; a change to the frame time or the
    // list calls for a new delay.
    after(2.4f, &IceCreamMakerClass1::showStep2, "showStep2");
}

void IceCreamMakerClass1::publishStep1(engine::Inspector& out) const {
    out.set("packOverBowl", packOverBowl);
}
