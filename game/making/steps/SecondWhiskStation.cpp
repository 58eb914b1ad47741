// Step 11, whisk (stage 11).
#include "making/steps/SecondWhiskStation.h"

using engine::Point;

namespace making {

namespace {

// "chocolate" is spelled out in this step's pictures.
struct Step11Flavour {
    Flavour flavour;
    // Stem of the picture names: the frame number and ".png" follow it, so chocolate's first
    // picture is "step11_chocolate_mixer1.png".
    const char* whiskStem;
};
constexpr std::array<Step11Flavour, 2> kFlavours{{
    {Flavour::Chocolate, "step11_chocolate_mixer"},
    {Flavour::FuzzyPeach, "step11_fuzzypeach_mixer"},
}};
// At 0.15 s a frame the 13 pictures last 1.95 s, just inside the 2.0 s after which
// createStep11Animation lets touches in again.
constexpr int kWhiskFrames = 13;

// Last point of the whisk's slide-in and the spot it returns to when let go short of the bowl.
constexpr Point kWhiskHome{756, 180};
constexpr float kWhiskTurned = 315.0f;
// Value of dragItem that marks a drag begun on the whisk; step11TouchMoved ignores a move under
// another value.
constexpr int kDraggedWhisk = 11;

} // namespace

void SecondWhiskStation::createStep11() {
    k.releaseTextures();
    whiskBowl = k.addNamed(engine::Sprite::make(k.services(), "step11_chocolate_mixer1.png"), "whiskBowl");
    Kitchen::park(whiskBowl, parked::kNear);
    whiskBowl->setScale(k.layoutScaleX, k.layoutScaleY);
}

void SecondWhiskStation::showStep11() {
    k.releaseTextures();
    k.stage = stage::kSecondWhisk;
    k.showHint(Text::WhiskDrag);
    Kitchen::park(from.pieceBowlRim, parked::kNear);
    Kitchen::park(from.bakedBowl3);
    from.bowlRim->setPosition(k.at(221, 230));
    k.closeTouchGate();
    Kitchen::park(from.extractBowl);
    Kitchen::park(from.saltShaker);
    from.saltBottle->setPosition(k.at(588, 438));
    // The bowl was built with the chocolate picture, so the chosen flavour's first frame goes on
    // before the bowl is placed.
    k.swapImage(whiskBowl, std::string(byFlavour(kFlavours, k.flavour).whiskStem) + "1.png");
    whiskBowl->setPosition(k.at(222, 294));
    from.whiskZone->setPosition(k.at(223, 262));
    from.whisk->run(k.movesThrough(0.15f, {{1021, 180}, {921, 180}, kWhiskHome}));
    k.arrow->stopActions();
    k.arrow->setPosition(k.at(788, 280));
    k.arrow->setVisible(false);
    k.after(0.45f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.47f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void SecondWhiskStation::step11TouchBegan() {
    if (k.touched(from.whisk) && whiskState == Whisk::Free) {
        k.dragItem = kDraggedWhisk;
        k.bounceArrowAt(244, 408);
    }
    if (k.touched(whiskBowl) && k.stage == stage::kSecondWhisk && whiskState == Whisk::Whisking) {
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        // Set before the bowl starts to move, so a second tap no longer matches the Whisking test
        // and cannot start the slide again.
        whiskState = Whisk::Aside;
        step11Action1();
    }
}

// Repeats the two conditions of step11TouchBegan without their effects; a change to one must be
// made in the other.
bool SecondWhiskStation::takesTouchAt(engine::Point p) const {
    return (Kitchen::hits(from.whisk, p) && whiskState == Whisk::Free) ||
           (Kitchen::hits(whiskBowl, p) && k.stage == stage::kSecondWhisk && whiskState == Whisk::Whisking);
}

void SecondWhiskStation::step11TouchMoved() {
    engine::Sprite* whisk = from.whisk;
    if (whiskState != Whisk::Free || k.dragItem != kDraggedWhisk) return;
    whisk->setRotation(kWhiskTurned);
    whisk->setPosition(k.touchLocation);
    // Whisking starts the moment the whisk touches the bowl, without waiting for the finger to lift.
    if (Kitchen::meets(whisk, from.whiskZone) && k.stage == stage::kSecondWhisk) {
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        // Leaving Free makes later moves of the same drag return at the guard, and keeps
        // step11TouchEnded from bringing the parked whisk back.
        whiskState = Whisk::Whisking;
        createStep11Animation();
    }
}

void SecondWhiskStation::step11TouchEnded() {
    if (whiskState == Whisk::Free) from.whisk->setPosition(k.at(kWhiskHome));
}

void SecondWhiskStation::createStep11Animation() {
    k.releaseTextures();
    // Blanks the drag hint during the whisking; setText at 2.3 s puts up this station's laterHint.
    k.hintLabel->setText(" ");
    k.closeTouchGate();
    k.playSound("mixar.mp3");
    Kitchen::park(from.whisk, parked::kNear);
    k.playFlipBook(whiskBowl, frameRange(byFlavour(kFlavours, k.flavour).whiskStem, 1, kWhiskFrames), 0.15f);
    k.arrow->stopActions();
    k.arrow->setPosition(k.at(244, 408));
    k.after(2.0f, &Kitchen::touchCheck, "touchCheck");
    k.after(2.1f, &Kitchen::arrowAnimation, "arrowAnimation");
    k.after(2.3f, &Kitchen::setText, "setText");
}

void SecondWhiskStation::step11Action1() {
    k.closeTouchGate();
    Kitchen::park(from.bowlRim);
    // The first slide goes to where the bowl already stands, so it acts as a 0.15 s pause. The
    // three parts take 0.45 s together, and the gate (0.46 s) and step 12 (0.47 s) wait for them.
    whiskBowl->run(engine::chain(engine::slideTo(0.15f, k.at(222, 294)),
                                 engine::growTo(0.15f, k.meanScale(0.4f)),
                                 engine::slideTo(0.15f, k.at(kBowlAside))));
    k.after(0.46f, &Kitchen::touchCheck, "touchCheck");
    k.showAfter(0.47f, stage::kWhippedCream, "showStep12");
}

void SecondWhiskStation::publish(engine::Inspector& out) const {
    out.set("whiskState", static_cast<int>(whiskState));
}

} // namespace making
