// Step 3, the whisk (stage 4) and the bowl put aside.
#include "making/steps/WhiskStation.h"

using engine::Point;

namespace making {

namespace {

struct Step3Flavour {
    Flavour flavour;
    const char* mixtureBowlImage;
    const char* whiskStem;
    // Inclusive range. Chocolate rests on numbered image 1 and starts there; peach rests on an
    // image without a number, so its frames start at 2.
    int whiskFirst;
    int whiskLast;
};
constexpr std::array<Step3Flavour, 2> kFlavours{{
    {Flavour::Chocolate, "choclate_water_mixer1.png", "choclate_water_mixer", 1, 15},
    {Flavour::FuzzyPeach, "fuzzypeach_water_mixer.png", "fuzzypeach_water_mixer", 2, 15},
}};

// Both the last point of the slide-in and the place a missed drag returns to.
constexpr Point kWhiskHome{756, 180};
constexpr float kWhiskTurned = 315.0f;
constexpr int kDraggedWhisk = 3;

// Takes the whisk out of play: no actions, upright, parked.
void putWhiskAway(engine::Sprite* whisk) {
    // Stopped first, since a move still running would carry the whisk back out of its parked
    // place.
    whisk->stopActions();
    whisk->setRotation(0.0f);
    Kitchen::park(whisk);
}

} // namespace

void WhiskStation::createStep3() {
    k.releaseTextures();
    // Chocolate is only the starting image; showStep3 swaps in the one for the chosen flavour.
    mixtureBowl =
        k.addNamed(engine::Sprite::make(k.services(), "choclate_water_mixer1.png"), "mixtureBowl", 0);
    Kitchen::park(mixtureBowl, parked::kNear);
    mixtureBowl->setScale(k.layoutScaleX, k.layoutScaleY);
    whisk = k.addNamed(engine::Sprite::make(k.services(), "step3_mixer.png"), "whisk", 1);
    Kitchen::park(whisk);
    whisk->setScale(k.layoutScaleX, k.layoutScaleY);
    whiskZone = k.addNamed(engine::Sprite::make(k.services(), "bowl_trans.png"), "whiskZone", 1);
    Kitchen::park(whiskZone, parked::kNear);
    whiskZone->setScale(k.layoutScaleX, k.layoutScaleY);
}

// take() must have run before this, because the handed-over sprites start as null and powderBowl
// is used straight away.
void WhiskStation::showStep3() {
    k.releaseTextures();
    k.closeTouchGate();
    from.powderBowl->stopActions();
    Kitchen::park(from.powderBowl, parked::kNear);
    k.stage = stage::kWhisk;
    // Four points at 0.2 s each take 0.8 s; touches open at 0.82 s and the arrow starts at 0.83 s,
    // so the whisk cannot be grabbed while it is still sliding.
    whisk->run(k.movesThrough(0.2f, {{1021, 180}, {921, 180}, {821, 180}, kWhiskHome}));
    k.arrow->stopActions();
    k.arrow->setPosition(k.at(788, 266));
    k.arrow->setVisible(false);
    k.swapImage(mixtureBowl, byFlavour(kFlavours, k.flavour).mixtureBowlImage);
    mixtureBowl->setPosition(k.at(223, 320));
    k.showHint(Text::WhiskDrag);
    whiskZone->setPosition(k.at(223, 262));
    k.after(0.82f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.83f, &Kitchen::arrowAnimation, "arrowAnimation");
}

// The two branches exclude each other: whiskDone is Free for grabbing the whisk and Whisked for
// tapping the bowl, and nothing here changes it.
void WhiskStation::step3TouchBegan() {
    if (whiskDone == Whisk::Free && k.touched(whisk)) {
        k.arrow->stopActions();
        k.arrow->setPosition(k.at(244, 408));
        k.dragItem = kDraggedWhisk;
        // Hidden until the first move puts it under the finger.
        putWhiskAway(whisk);
        k.arrow->setVisible(true);
        k.arrowAnimation();
    }
    if (whiskDone == Whisk::Whisked && k.touched(mixtureBowl)) {
        k.parkArrow();
        putWhiskAway(whisk);
        step3Animation1();
    }
}

// Repeats the conditions of step3TouchBegan without acting on them; a change to one must be made
// in the other, or touches would be claimed that do nothing.
bool WhiskStation::takesTouchAt(engine::Point p) const {
    return (whiskDone == Whisk::Free && Kitchen::hits(whisk, p)) ||
           (whiskDone == Whisk::Whisked && Kitchen::hits(mixtureBowl, p));
}

void WhiskStation::step3TouchMoved() {
    if (whiskDone == Whisk::Free && k.dragItem == kDraggedWhisk) {
        // The whisk is tilted only while carried; putWhiskAway sets it upright on the next grab.
        whisk->setRotation(kWhiskTurned);
        whisk->setPosition(k.touchLocation);
    }
    // The whisk has already moved to the finger, so contact is judged at its new place.
    // createStep3Animation sets Whisked, which keeps the whisking from starting twice.
    if (k.stage == stage::kWhisk && whiskDone == Whisk::Free && Kitchen::meets(whisk, whiskZone)) {
        Kitchen::park(whiskZone);
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        putWhiskAway(whisk);
        createStep3Animation();
    }
}

void WhiskStation::step3TouchEnded() {
    // The whisk keeps its turn after a missed drag; the next grab sets it upright again.
    if (whiskDone == Whisk::Free) whisk->setPosition(k.at(kWhiskHome));
}

void WhiskStation::createStep3Animation() {
    k.releaseTextures();
    k.hintLabel->setText(" ");
    k.playSound("mixar.mp3");
    k.closeTouchGate();
    k.hintLabel->setText(" ");
    Kitchen::park(whisk);
    k.releaseTextures();
    mixtureBowl->setPosition(k.at(223, 320));
    const Step3Flavour& f = byFlavour(kFlavours, k.flavour);
    // Chocolate plays 15 frames, 15 x 0.15 = 2.25 s, and peach 14, 2.1 s. The 2.25 s before
    // touchCheck therefore covers both.
    k.playFlipBook(mixtureBowl, frameRange(f.whiskStem, f.whiskFirst, f.whiskLast), 0.15f);
    k.arrow->stopActions();
    k.arrow->setPosition(k.at(244, 408));
    k.after(2.25f, &Kitchen::touchCheck, "touchCheck");
    k.after(2.26f, &Kitchen::arrowAnimation, "arrowAnimation");
    k.after(2.26f, &Kitchen::setText, "setText");
    // Set while the frames still play; until touchCheck the closed gate keeps the bowl from being
    // tapped aside.
    whiskDone = Whisk::Whisked;
}

void WhiskStation::step3Animation1() {
    k.releaseTextures();
    k.closeTouchGate();
    Kitchen::park(from.emptyBowls);
    // Centre, shrink, then move aside: three actions of 0.15 s end at 0.45 s, just before
    // touchCheck at 0.46 s and step 4 at 0.47 s.
    mixtureBowl->run(engine::chain(engine::slideTo(0.15f, k.at(223, 320)),
                                   engine::growTo(0.15f, k.meanScale(0.4f)),
                                   engine::slideTo(0.15f, k.at(kBowlAside))));
    k.after(0.46f, &Kitchen::touchCheck, "touchCheck");
    k.showAfter(0.47f, stage::kFruitPieces, "showStep4");
}

void WhiskStation::publish(engine::Inspector& out) const {
    out.set("whiskDone", static_cast<int>(whiskDone));
}

} // namespace making
