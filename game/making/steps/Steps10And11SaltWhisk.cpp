// Steps 10 and 11: the salt comes down from the shelf, is carried over the bowl and sprinkled in (stage 10);
// then the hand whisk is dragged into the bowl, which whisks, and the bowl is tapped aside (stage 11).
//
// Sections:
//   1. data: per-flavour images, the salt frames
//   2. station set-up
//   3. step 10, salt
//   4. step 11, whisk
//   5. published state
#include "making/IceCreamMakerClass1.h"

using engine::Vec2;
using M = IceCreamMakerClass1;

namespace {

// ---- 1. data ---------------------------------------------------------------------------------------------

struct SaltWhiskFlavour {
    int id;
    const char* stem; // "chocolate" is spelled out in these two steps
};
constexpr std::array<SaltWhiskFlavour, 2> kFlavours{{{5, "chocolate"}, {7, "fuzzypeach"}}};
// At 0.15 s each these frames last 1.95 s, just inside the 2.0 s that createStep11Animation waits
// before touchCheck.
constexpr int kWhiskFrames = 13;

// The salt's sprinkle, both flavours; the eighth picture is the seventh shown again.
const std::vector<std::string> kSaltFrames{
    "salt1.png", "salt2.png", "salt3.png",  "salt4.png",  "salt5.png",  "salt6.png",  "salt7.png",
    "salt7.png", "salt9.png", "salt10.png", "salt11.png", "salt12.png", "salt13.png", "salt14.png"};

// Gives the part of the name before the frame number: flavour 7 yields "step11_fuzzypeach_mixer",
// to which showStep11 adds "1.png" and frameRange the numbers 1 to 13.
std::string whiskStem(int flavour) {
    return std::string("step11_") + IceCreamMakerClass1::byFlavour(kFlavours, flavour).stem + "_mixer";
}

constexpr Vec2 kSaltOnTable{649, 236};
// Where the shaker snaps to on meeting the drop zone, and where a lifted finger leaves it until
// the tap that pours.
constexpr Vec2 kSaltOverBowl{333, 468};
constexpr Vec2 kWhiskHome{756, 180};

} // namespace

// ---- 2. station set-up -----------------------------------------------------------------------------------

void IceCreamMakerClass1::createStep11() {
    releaseTextures();
    // The chocolate picture is a placeholder for both flavours; showStep11 swaps in the right one
    // before it brings the bowl on screen.
    whiskBowl = addNamed(engine::Sprite::create("step11_chocolate_mixer1.png"), "whiskBowl");
    park(whiskBowl, 10000, 10000);
    whiskBowl->setScale(layoutScaleX, layoutScaleY);
}

// ---- 3. step 10, salt ------------------------------------------------------------------------------------

void IceCreamMakerClass1::showStep10() {
    releaseTextures();
    stage = 10;
    hintLabel->setString("Tap on salt");
    // Nothing slides in at the start of this step, as the shaker has stood on the shelf since
    // showStep1, so touches are let in at once instead of after a delay.
    touchCheck();
    hideStep9();
    swapImage(extractBowl, std::string("step9_mix_") + byFlavour(kFlavours, flavour).stem + ".png");
    extractBowl->setPosition(at(221, 228));
    arrow->stopAllActions();
    arrow->setPosition(at(587, 511));
    arrow->setRotation(0);
    arrow->setVisible(false);
    after(0.1f, &M::arrowAnimation, "arrowAnimation");
}

void IceCreamMakerClass1::step10TouchBegan() {
    // The first tap brings the salt down and arms its drag in the same event.
    if (saltState == 0 && saltShaker->getBoundingBox().containsPoint(touchLocation)) {
        hintLabel->setString("Drag the salt into the bowl");
        arrow->stopAllActions();
        park(arrow, 100000, 100000);
        // State 1 lasts no longer than this call: the switch below sees it in the same event and
        // moves on to 2. The states are 0 on the shelf, 2 on the table or carried, 3 over the
        // bowl.
        saltState = 1;
        // The first move goes to the shelf place where the shaker already stands, so it serves as
        // a pause of 0.3 s. With the 0.3 s move and the 0.2 s scaling the whole takes 0.8 s, the
        // delay given to the arrow below.
        saltShaker->runAction(engine::sequence(engine::moveTo(0.3f, at(588, 438)),
                                               engine::moveTo(0.3f, at(kSaltOnTable.x, kSaltOnTable.y)),
                                               engine::scaleTo(0.2f, meanScale(1.0f))));
    }
    switch (saltState) {
    case 3:
        // In state 3 the place of the tap is not tested, so a tap anywhere starts the pour, unlike
        // step 1, where it must hit the pack.
        createStep10Animation();
        break;
    case 2:
        if (saltShaker->getBoundingBox().containsPoint(touchLocation)) {
            dragItem = 10;
            bounceArrowAt(244, 408);
        }
        break;
    case 1:
        saltState = 2;
        arrow->stopAllActions();
        park(arrow, 100000, 100000);
        arrow->setPosition(at(650, 355));
        arrow->setVisible(false);
        after(0.8f, &M::arrowAnimation, "arrowAnimation");
        break;
    default:
        break;
    }
}

void IceCreamMakerClass1::step10TouchMoved() {
    menuButton->setVisible(false);
    if (saltState == 2 && dragItem == 10) {
        saltShaker->setLocalZOrder(1);
        saltShaker->setPosition(touchLocation);
    }
    // The same drop zone as in step 1, still over the bowl's mouth. The test for state 2 makes the
    // snap happen once, after which moves no longer shift the shaker.
    if (saltShaker->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox()) && saltState == 2) {
        hintLabel->setString("Tap to pour");
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        saltShaker->setLocalZOrder(0);
        saltShaker->setPosition(at(kSaltOverBowl.x, kSaltOverBowl.y));
        saltState = 3;
    }
}

void IceCreamMakerClass1::step10TouchEnded() {
    if (saltState == 3) saltShaker->setPosition(at(kSaltOverBowl.x, kSaltOverBowl.y));
    // Sends a shaker dropped short of the bowl back to the table; state 2 is kept, so it can be
    // picked up again.
    if (saltState == 1 || saltState == 2) saltShaker->setPosition(at(kSaltOnTable.x, kSaltOnTable.y));
}

void IceCreamMakerClass1::createStep10Animation() {
    releaseTextures();
    closeTouchGate();
    hintLabel->setString(" ");
    playSound("tach.mp3");
    saltShaker->setPosition(at(240, 307));
    playFlipBook(saltShaker, kSaltFrames, 0.1f);
    // The 14 pictures at 0.1 s last 1.4 s, which leaves the last one standing for 0.1 s before the
    // whisk step clears the shaker away.
    after(1.5f, &M::showStep11, "showStep11");
}

// ---- 4. step 11, whisk -----------------------------------------------------------------------------------

void IceCreamMakerClass1::showStep11() {
    // Turns the table over from salt to whisk. The old bowl pictures are parked and whiskBowl
    // takes over as the bowl, while whiskZone becomes the target that step11TouchMoved tests.
    releaseTextures();
    stage = 11;
    hintLabel->setString("Drag the whisk to mix");
    park(pieceBowlRim, 10000, 10000);
    park(bakedBowl3, 100000, 100000);
    bowlRim->setPosition(at(221, 230));
    closeTouchGate();
    park(extractBowl, 100000, 100000);
    park(saltShaker, 100000, 100000);
    // Fills the shelf place from which the shaker came down, now that the shaker itself is parked.
    saltBottle->setPosition(at(588, 438));
    swapImage(whiskBowl, whiskStem(flavour) + "1.png");
    whiskBowl->setPosition(at(222, 294));
    whiskZone->setPosition(at(223, 262));
    whisk->runAction(movesThrough(0.15f, {{1021, 180}, {921, 180}, kWhiskHome}));
    arrow->stopAllActions();
    arrow->setPosition(at(788, 280));
    arrow->setVisible(false);
    // Three points at 0.15 s take 0.45 s, so touches are let in as the whisk reaches its home.
    after(0.45f, &M::touchCheck, "touchCheck");
    after(0.47f, &M::arrowAnimation, "arrowAnimation");
}

// whiskState is 0 until the whisk touches the bowl, 1 from then on, and 2 once the bowl has been
// tapped aside. Going to 2 before step11Action1 makes that tap count once.
void IceCreamMakerClass1::step11TouchBegan() {
    if (whisk->getBoundingBox().containsPoint(touchLocation) && whiskState == 0) {
        dragItem = 11;
        bounceArrowAt(244, 408);
    }
    if (whiskBowl->getBoundingBox().containsPoint(touchLocation) && stage == 11 && whiskState == 1) {
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        whiskState = 2;
        step11Action1();
    }
}

void IceCreamMakerClass1::step11TouchMoved() {
    menuButton->setVisible(false);
    if (whiskState != 0 || dragItem != 11) return;
    // Tilts the whisk while it is carried. step11TouchEnded puts back the position but not the
    // angle, so after a missed drop it lies tilted at its home.
    whisk->setRotation(315);
    whisk->setPosition(touchLocation);
    // Whisking starts the moment the whisk touches the bowl, without waiting for the finger to lift.
    if (whisk->getBoundingBox().intersectsRect(whiskZone->getBoundingBox()) && stage == 11) {
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        whiskState = 1;
        createStep11Animation();
    }
}

void IceCreamMakerClass1::step11TouchEnded() {
    if (whiskState == 0) whisk->setPosition(at(kWhiskHome.x, kWhiskHome.y));
}

// Parks the loose whisk and lets the bowl's own pictures show the whisking. The gate opens after
// the last frame, followed by the arrow at 2.1 s and the text at 2.3 s.
void IceCreamMakerClass1::createStep11Animation() {
    releaseTextures();
    hintLabel->setString(" ");
    closeTouchGate();
    playSound("mixar.mp3");
    park(whisk, 10000, 10000);
    playFlipBook(whiskBowl, frameRange(whiskStem(flavour), 1, kWhiskFrames), 0.15f);
    arrow->stopAllActions();
    arrow->setPosition(at(244, 408));
    after(2.0f, &M::touchCheck, "touchCheck");
    after(2.1f, &M::arrowAnimation, "arrowAnimation");
    after(2.3f, &M::setText, "setText");
}

void IceCreamMakerClass1::step11Action1() {
    closeTouchGate();
    park(bowlRim, 100000, 100000);
    // The first move goes to where the bowl already stands and so acts as a pause. The bowl then
    // shrinks to 0.4 and waits at (338, 490) until showStep13_1 brings it back by the reverse
    // path.
    whiskBowl->runAction(engine::sequence(engine::moveTo(0.15f, at(222, 294)),
                                          engine::scaleTo(0.15f, meanScale(0.4f)),
                                          engine::moveTo(0.15f, at(338, 490))));
    after(0.46f, &M::touchCheck, "touchCheck");
    // Three actions of 0.15 s end at 0.45 s. The next step starts at 0.47 s and closes the gate
    // again for its own slide.
    after(0.47f, &M::showStep12, "showStep12");
}

// ---- 5. published state ----------------------------------------------------------------------------------

void IceCreamMakerClass1::publishSteps10And11(engine::Inspector& out) const {
    out.set("saltState", saltState);
    out.set("whiskState", whiskState);
}
