// Steps 2 and 3: hot water poured over the powder (stage 3), then the whisk (stage 4) and the bowl put aside.
#include "making/IceCreamMakerClass1.h"

using engine::Vec2;

namespace {

// One row per flavour, picked through id by byFlavour. whiskFirst and whiskLast bound the numbered
// pictures played after the still in mixtureBowlImage.
struct Steps2And3Flavour {
    int id;
    const char* powderBowlImage;
    const char* waterStem;
    const char* mixtureBowlImage;
    const char* whiskStem;
    int whiskFirst;
    int whiskLast;
};
// The whisk run differs by row: flavour 5 starts at frame 1, which is also its still, while
// flavour 7 has an unnumbered still and starts at frame 2.
constexpr std::array<Steps2And3Flavour, 2> kFlavours{{
    {5, "step2_bowl5.png", "choclate_water", "choclate_water_mixer1.png", "choclate_water_mixer", 1, 15},
    {7, "step2_bowl7.png", "fuzzypeach_water", "fuzzypeach_water_mixer.png", "fuzzypeach_water_mixer", 2, 15},
}};

constexpr Vec2 kWaterHome{778, 220};
// Must keep the water bowl overlapping refrigeratorTrans4: step2TouchEnded repeats that test and
// would send the bowl home if this spot lay clear of the zone.
constexpr Vec2 kWaterOverBowl{398, 531};
constexpr Vec2 kWhiskHome{756, 180};
constexpr float kWhiskTurned = 315.0f;

} // namespace

// Builds the two bowls off screen; showStep2 brings them in and uses both pointers, so this has to
// run first. The water bowl's order of 1 draws it over the powder bowl while it is carried.
void IceCreamMakerClass1::createStep2() {
    releaseTextures();
    powderBowl = addNamed(engine::Sprite::create("step2_bowl1.png"), "powderBowl", 0);
    park(powderBowl, 10000, 10000);
    powderBowl->setScale(layoutScaleX, layoutScaleY);
    hotWaterBowl = addNamed(engine::Sprite::create("step2_bowls_water.png"), "hotWaterBowl", 1);
    park(hotWaterBowl, 100000, 100000);
    hotWaterBowl->setScale(layoutScaleX, layoutScaleY);
}

void IceCreamMakerClass1::createStep3() {
    releaseTextures();
    mixtureBowl = addNamed(engine::Sprite::create("choclate_water_mixer1.png"), "mixtureBowl", 0);
    park(mixtureBowl, 10000, 10000);
    mixtureBowl->setScale(layoutScaleX, layoutScaleY);
    whisk = addNamed(engine::Sprite::create("step3_mixer.png"), "whisk", 1);
    park(whisk, 100000, 100000);
    whisk->setScale(layoutScaleX, layoutScaleY);
    whiskZone = addNamed(engine::Sprite::create("bowl_trans.png"), "whiskZone", 1);
    park(whiskZone, 10000, 10000);
    whiskZone->setScale(layoutScaleX, layoutScaleY);
}

// ---- step 2: hot water (stage 3) -------------------------------------------------------------------------

void IceCreamMakerClass1::showStep2() {
    closeTouchGate();
    flavourPack->stopAllActions();
    park(flavourPack, 100000, 100000);
    releaseTextures();
    // Arms the drag: step2TouchBegan and step2TouchMoved let the bowl follow the finger only while
    // this is 0.
    waterOverBowl = 0;
    stage = 3;
    hotWaterBowl->runAction(movesThrough(0.2f, {{1021, 220}, {921, 220}, {821, 220}, kWaterHome}));
    arrow->stopAllActions();
    arrow->setPosition(at(786, 366));
    arrow->setVisible(false);
    swapImage(powderBowl, byFlavour(kFlavours, flavour).powderBowlImage);
    hintLabel->setString("Drag hot water to the bowl");
    powderBowl->setPosition(at(221, 234));
    // The slide-in has four legs of 0.2 s and ends at 0.8 s, so touches wait until the bowl is at
    // rest. Change the legs and these delays together.
    after(0.82f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.83f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
}

// The water bowl takes two kinds of touch: a grab while waterOverBowl is 0, and the tap that pours
// once step2TouchMoved has set it to 1.
void IceCreamMakerClass1::step2TouchBegan() {
    if (!hotWaterBowl->getBoundingBox().containsPoint(touchLocation)) return;
    if (waterOverBowl == 0) {
        dragItem = 2;
        bounceArrowAt(244, 408);
    } else if (waterOverBowl == 1) {
        park(hotWaterBowl, 100000, 100000);
        park(powderBowl, 100000, 10000);
        createStep2Animation();
    }
}

void IceCreamMakerClass1::step2TouchMoved() {
    if (waterOverBowl == 0 && dragItem == 2) hotWaterBowl->setPosition(touchLocation);
    // Tested after the bowl has moved, so the move that reaches the zone also snaps it. From then
    // on waterOverBowl is 1 and further moves of the same finger leave the bowl where it snapped.
    if (stage == 3 && waterOverBowl == 0 &&
        hotWaterBowl->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox())) {
        hintLabel->setString("Tap to pour");
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        waterOverBowl = 1;
        hotWaterBowl->setPosition(at(kWaterOverBowl.x, kWaterOverBowl.y));
    }
}

void IceCreamMakerClass1::step2TouchEnded() {
    if (hotWaterBowl->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox()))
        hotWaterBowl->setPosition(at(kWaterOverBowl.x, kWaterOverBowl.y));
    else
        hotWaterBowl->setPosition(at(kWaterHome.x, kWaterHome.y));
}

void IceCreamMakerClass1::createStep2Animation() {
    releaseTextures();
    hintLabel->setString(" ");
    after(0.9f, &IceCreamMakerClass1::soundAction, "soundAction");
    closeTouchGate();
    park(hotWaterBowl, 100000, 100000);
    // The powder bowl's own sprite plays the pour, so it comes back from where step2TouchBegan
    // parked it.
    powderBowl->setPosition(at(273, 404));
    playFlipBook(powderBowl, frameRange(byFlavour(kFlavours, flavour).waterStem, 1, 20), 0.1f);
    // 20 frames of 0.1 s take 2.0 s, so the whisk step begins as the pour ends.
    after(2.0f, &IceCreamMakerClass1::showStep3, "showStep3");
}

// ---- step 3: whisk (stage 4) -----------------------------------------------------------------------------

void IceCreamMakerClass1::showStep3() {
    // Expects whiskDone to be 0 on entry, since the whisk can be dragged only then.
    releaseTextures();
    closeTouchGate();
    powderBowl->stopAllActions();
    park(powderBowl, 10000, 10000);
    stage = 4;
    whisk->runAction(movesThrough(0.2f, {{1021, 180}, {921, 180}, {821, 180}, kWhiskHome}));
    arrow->stopAllActions();
    arrow->setPosition(at(788, 266));
    arrow->setVisible(false);
    // createStep3 loads the chocolate picture for either flavour, so the right still is set before
    // the bowl comes on screen.
    swapImage(mixtureBowl, byFlavour(kFlavours, flavour).mixtureBowlImage);
    mixtureBowl->setPosition(at(223, 320));
    hintLabel->setString("Drag the whisk to mix");
    whiskZone->setPosition(at(223, 262));
    after(0.82f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.83f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
}

namespace {
// Takes the whisk out of play: no actions, upright, parked.
void putWhiskAway(engine::Sprite* whisk) {
    // Actions stop first, because a running move would set the position again after the park.
    whisk->stopAllActions();
    whisk->setRotation(0.0f);
    IceCreamMakerClass1::park(whisk, 100000, 100000);
}
} // namespace

// whiskDone decides what a touch can do: at 0 it grabs the whisk, at 1 a tap on the mixture bowl
// ends the step. Neither branch changes it directly, so one touch cannot run both.
void IceCreamMakerClass1::step3TouchBegan() {
    if (whiskDone == 0 && whisk->getBoundingBox().containsPoint(touchLocation)) {
        arrow->stopAllActions();
        arrow->setPosition(at(244, 408));
        dragItem = 3;
        // Hidden until the first move puts it under the finger.
        putWhiskAway(whisk);
        arrow->setVisible(true);
        arrowAnimation();
    }
    if (whiskDone == 1 && mixtureBowl->getBoundingBox().containsPoint(touchLocation)) {
        arrow->stopAllActions();
        park(arrow, 100000, 100000);
        putWhiskAway(whisk);
        step3Animation1();
    }
}

void IceCreamMakerClass1::step3TouchMoved() {
    if (whiskDone == 0 && dragItem == 3) {
        // Turned before the overlap test below, which therefore uses the box of the tilted whisk.
        whisk->setRotation(kWhiskTurned);
        whisk->setPosition(touchLocation);
    }
    if (stage == 4 && whiskDone == 0 && whisk->getBoundingBox().intersectsRect(whiskZone->getBoundingBox())) {
        // Zone and whisk end up parked at the same far-off point, so their boxes can still meet
        // there. What stops a second start is whiskDone, set to 1 in createStep3Animation.
        park(whiskZone, 100000, 100000);
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        putWhiskAway(whisk);
        createStep3Animation();
    }
}

void IceCreamMakerClass1::step3TouchEnded() {
    // The whisk keeps its turn after a missed drag; the next grab sets it upright again.
    if (whiskDone == 0) whisk->setPosition(at(kWhiskHome.x, kWhiskHome.y));
}

void IceCreamMakerClass1::createStep3Animation() {
    releaseTextures();
    hintLabel->setString(" ");
    playSound("mixar.mp3");
    closeTouchGate();
    hintLabel->setString(" ");
    park(whisk, 100000, 100000);
    releaseTextures();
    mixtureBowl->setPosition(at(223, 320));
    const Steps2And3Flavour& f = byFlavour(kFlavours, flavour);
    playFlipBook(mixtureBowl, frameRange(f.whiskStem, f.whiskFirst, f.whiskLast), 0.15f);
    arrow->stopAllActions();
    arrow->setPosition(at(244, 408));
    // 15 frames of 0.15 s take 2.25 s, so the bowl can be tapped when the chocolate run ends; the
    // 14 peach frames finish at 2.1 s.
    after(2.25f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(2.26f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
    after(2.26f, &IceCreamMakerClass1::setText, "setText");
    whiskDone = 1;
}

void IceCreamMakerClass1::step3Animation1() {
    releaseTextures();
    closeTouchGate();
    park(emptyBowls, 100000, 100000);
    // The bowl already stands at the first target, so that leg is a 0.15 s pause before it shrinks
    // and moves aside. The three parts end at 0.45 s, just ahead of the timers below.
    mixtureBowl->runAction(engine::sequence(engine::moveTo(0.15f, at(223, 320)),
                                            engine::scaleTo(0.15f, meanScale(0.4f)),
                                            engine::moveTo(0.15f, at(338, 490))));
    after(0.46f, &IceCreamMakerClass1::touchCheck, "touchCheck");
    after(0.47f, &IceCreamMakerClass1::showStep4, "showStep4");
}

void IceCreamMakerClass1::publishSteps2And3(engine::Inspector& out) const {
    out.set("waterOverBowl", waterOverBowl);
    out.set("whiskDone", whiskDone);
}
