// Steps 8 and 9: the flavour mixture poured into the baked bowl (stage 8), then the extract (stage 9): the
// bottle comes down from the shelf, its cap falls off, the bottle is carried over the bowl and poured.
//
// Sections:
//   1. data: per-flavour hints, images and pour frames
//   2. station set-up
//   3. step 8, the mixture
//   4. step 9, the extract
//   5. published state
#include "making/IceCreamMakerClass1.h"

using engine::Vec2;
using M = IceCreamMakerClass1;

namespace {

// ---- 1. data ---------------------------------------------------------------------------------------------

struct MixtureFlavour {
    // Compared with the game's current flavour by byFlavour; the same two ids, 5 and 7, appear in
    // kExtractFlavours, so a flavour added to one table needs an entry in the other.
    int id;
    const char* hint;
    const char* pourStem; // pour frames stem1.png .. stem20.png
};
constexpr std::array<MixtureFlavour, 2> kMixtureFlavours{{
    {5, "Drag the chocolate mixture to bowl", "step8_choclate"},
    {7, "Drag the peach mixture to bowl", "step8_fuzzypeach"},
}};
// At 0.15 s a frame, 20 frames last 3.0 s, which is the delay createStep8Animation gives
// showStep9. Change the count, the frame time and that delay together.
constexpr int kMixtureFrames = 20;

struct ExtractFlavour {
    int id;
    const char* startHint;
    const char* bowlImage;
    const char* capHint;
    const char* stem; // of the bottle images and the pour frames
    // Inclusive range: 1 to 19 is 19 frames, at 0.15 s each 2.85 s, the delay before showStep10.
    int firstFrame, lastFrame;
};
constexpr std::array<ExtractFlavour, 2> kExtractFlavours{{
    {5, "Drag the chocolate extract bottle", "step9_chocolate.png", "Drag chocolate extract to the bowl",
     "choclate", 1, 19},
    {7, "Drag the peach extract bottle", "step9_fuzzypeach.png", "Drag peach extract to the bowl",
     "fuzzypeach", 1, 19},
}};

// The stem "fuzzypeach" gives "step9_fuzzypeach_02.png"; the pour frames share the "step9_" prefix
// and the stem but go through frameRange.
std::string openBottle(const ExtractFlavour& f) {
    return std::string("step9_") + f.stem + "_02.png";
}

// These four points are in layout coordinates and must go through at() before a sprite gets them.
constexpr Vec2 kMixtureHome{770, 261};
constexpr Vec2 kMixtureOverBowl{353, 475};
constexpr Vec2 kBottleOnTable{649, 236};
constexpr Vec2 kBottleOverBowl{327, 449};

} // namespace

// ---- 2. station set-up -----------------------------------------------------------------------------------

void IceCreamMakerClass1::createStep8() {
    // Every sprite of the step is built once and waits far outside the picture until the show or
    // animation methods give it a place.
    auto parked = [this](const char* file, const char* name, int z) {
        auto* s = addNamed(engine::Sprite::create(file), name, z);
        park(s, 10000, 10000);
        s->setScale(layoutScaleX, layoutScaleY);
        return s;
    };
    // The chocolate frame is only a starting image; showStep8 swaps in the first frame of the
    // chosen flavour.
    mixturePour = parked("step8_choclate1.png", "mixturePour", 1);
    bakedBowl1 = parked("step7_oven_back1.png", "bakedBowl1", 0);
    bakedBowl2 = parked("step7_oven_back2.png", "bakedBowl2", 0);
    bakedBowl3 = parked("step7_oven_back3.png", "bakedBowl3", 1);
}

void IceCreamMakerClass1::createStep9() {
    releaseTextures();
    auto parked = [this](const char* file, const char* name, int z) {
        auto* s = addNamed(engine::Sprite::create(file), name, z);
        park(s, 10000, 10000);
        s->setScale(layoutScaleX, layoutScaleY);
        return s;
    };
    extractBowl = parked("step9_chocolate.png", "extractBowl", 0);
    extractBottle = parked("step9_choclate_02.png", "extractBottle", 0);
    // Replaces the separate x and y scales set by parked with one even scale. The bottle stays at
    // 0.4 until step9Animation1 grows it to 1.0.
    extractBottle->setScale(meanScale(0.4f));
    saltShaker = parked("salt_botel.png", "saltShaker", 0);
    saltShaker->setScale(meanScale(0.4f));
    extractCap = parked("step9_extract_botel3.png", "extractCap", 0);
    // Above the bowl and the resting bottle, both at 0. A dragged bottle also gets 2, so
    // createStep9Animation lifts the rim to 3 to keep it in front during the pour.
    bowlRim = parked("empty_chocolate_bowls_pics4.png", "bowlRim", 2);
}

// ---- 3. step 8, the mixture ------------------------------------------------------------------------------

void IceCreamMakerClass1::showStep8() {
    releaseTextures();
    stage = 8;
    bakingDone = 0;
    // Touches stay shut while the bowl travels. Its three actions of 0.15 s end at 0.45 s,
    // touchCheck follows at 0.46 s and the arrow at 0.47 s, so a drag cannot compete with a
    // running move.
    closeTouchGate();
    hideStep6();
    bakedBowl2->setPosition(at(221, 232));
    bakedBowl1->setPosition(at(211, 243));
    bakedBowl3->setPosition(at(221, 232));
    const MixtureFlavour& f = byFlavour(kMixtureFlavours, flavour);
    hintLabel->setString(f.hint);
    // Frame 1 is loaded while the sprite is still parked, so the right flavour is there when the
    // pour begins.
    swapImage(mixturePour, std::string(f.pourStem) + "1.png");
    mixtureBowl->runAction(engine::sequence(engine::moveTo(0.15f, at(338, 490)),
                                            engine::moveTo(0.15f, at(kMixtureHome.x, kMixtureHome.y)),
                                            engine::scaleTo(0.15f, meanScale(0.7f))));
    arrow->setPosition(at(781, 333));
    arrow->setRotation(0);
    arrow->setVisible(false);
    after(0.46f, &M::touchCheck, "touchCheck");
    after(0.47f, &M::arrowAnimation, "arrowAnimation");
}

// The same bowl answers two gestures, told apart by mixtureReady: at 0 a touch starts the drag, at
// 1 it is the tap that pours.
void IceCreamMakerClass1::step8TouchBegan() {
    if (!mixtureBowl->getBoundingBox().containsPoint(touchLocation)) return;
    if (mixtureReady == 0) {
        // step8TouchMoved carries the bowl only with this mark set, so a finger that lands
        // elsewhere and slides across does not pick it up.
        dragItem = 8;
        bounceArrowAt(244, 408);
    } else if (mixtureReady == 1) {
        createStep8Animation();
    }
}

void IceCreamMakerClass1::step8TouchMoved() {
    menuButton->setVisible(false);
    if (mixtureReady == 0 && dragItem == 8) {
        // Lifted above the table pictures while carried; arriving over the baked bowl puts it back
        // to 0.
        mixtureBowl->setLocalZOrder(2);
        mixtureBowl->setPosition(touchLocation);
    }
    // Tested after the bowl has followed the finger, so the very move that reaches the zone also
    // snaps it into place. Setting mixtureReady to 1 then ends the following above, and a finger
    // still moving cannot pull the bowl away.
    if (mixtureBowl->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox()) && stage == 8) {
        hintLabel->setString("Tap to pour");
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        mixtureBowl->setLocalZOrder(0);
        mixtureBowl->setPosition(at(kMixtureOverBowl.x, kMixtureOverBowl.y));
        mixtureReady = 1;
    }
}

void IceCreamMakerClass1::step8TouchEnded() {
    // The overlap decides, not mixtureReady. A bowl released short of the zone returns home with
    // mixtureReady still 0, so the next touch can start a new drag.
    const bool over = mixtureBowl->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox());
    const Vec2 to = over ? kMixtureOverBowl : kMixtureHome;
    mixtureBowl->setPosition(at(to.x, to.y));
}

void IceCreamMakerClass1::createStep8Animation() {
    releaseTextures();
    hintLabel->setString(" ");
    // Keeps a second tap from starting the pour again; showStep9 opens the gate once the frames
    // are through.
    closeTouchGate();
    // 1.35 s is nine frames of 0.15 s into the pour.
    after(1.35f, &M::soundAction, "soundAction");
    // The carried bowl is taken away because mixturePour draws the whole pour in its place.
    park(mixtureBowl, 10000, 10000);
    mixturePour->setPosition(at(227, 344));
    playFlipBook(mixturePour, frameRange(byFlavour(kMixtureFlavours, flavour).pourStem, 1, kMixtureFrames),
                 0.15f);
    after(3.0f, &M::showStep9, "showStep9");
}

// ---- 4. step 9, the extract ------------------------------------------------------------------------------

void IceCreamMakerClass1::showStep9() {
    releaseTextures();
    stage = 9;
    // Nothing slides in here, so the gate shut by createStep8Animation can open at once instead of
    // by a timer.
    touchCheck();
    for (engine::Sprite* s : {bakedBowl2, bakedBowl1, bakedBowl3, mixturePour})
        park(s, 100000, 100000);
    const ExtractFlavour& f = byFlavour(kExtractFlavours, flavour);
    hintLabel->setString(f.startHint);
    swapImage(extractBowl, f.bowlImage);
    extractBowl->setPosition(at(221, 232));
    bowlRim->setPosition(at(221, 230));
    bounceArrowAt(643, 543);
}

// extractState leads through the step: 0 bottle still on the shelf, 1 on the table with its cap, 2
// cap off and free to drag, 3 over the bowl and waiting for the pouring tap.
void IceCreamMakerClass1::step9TouchBegan() {
    const bool onBottle = extractBottle->getBoundingBox().containsPoint(touchLocation);
    if (onBottle && extractState == 0) {
        hintLabel->setString("Tap on the bottle to open it");
        arrow->stopAllActions();
        park(arrow, 100000, 100000);
        step9Animation1();
    }
    if (onBottle && extractState == 2) {
        dragItem = 9;
        bounceArrowAt(244, 408);
    }
    // Must stay below the test for state 2. step9Animation2 sets state 2 immediately, so with the
    // order reversed one touch where cap and bottle overlap would both open the bottle and begin
    // the drag.
    if (extractCap->getBoundingBox().containsPoint(touchLocation) && extractState == 1) {
        hintLabel->setString(byFlavour(kExtractFlavours, flavour).capHint);
        arrow->stopAllActions();
        // Undoes the 270 degree turn that step9Animation gave the arrow for pointing at the cap.
        arrow->setRotation(0);
        bounceArrowAt(646, 380);
        step9Animation2();
    }
    if (onBottle && extractState == 3) createStep9Animation();
}

void IceCreamMakerClass1::step9TouchMoved() {
    menuButton->setVisible(false);
    if (extractState == 2 && dragItem == 9) {
        extractBottle->setLocalZOrder(2);
        extractBottle->setPosition(touchLocation);
    }
    // Asking for state 2 makes this run once: the block sets state 3, and later moves neither
    // carry the bottle nor snap it again.
    if (extractBottle->getBoundingBox().intersectsRect(refrigeratorTrans4->getBoundingBox()) && stage == 9 &&
        extractState == 2) {
        hintLabel->setString("Tap to pour");
        arrow->setVisible(false);
        park(arrow, 100000, 100000);
        extractState = 3;
        extractBottle->setPosition(at(kBottleOverBowl.x, kBottleOverBowl.y));
    }
}

// State 0 is left out on purpose of the shelf move: the release of the first tap comes while the
// bottle may still be travelling, and setting a position then would disturb it. A missed drag in
// state 2 goes back to the table.
void IceCreamMakerClass1::step9TouchEnded() {
    if (extractState == 3) extractBottle->setPosition(at(kBottleOverBowl.x, kBottleOverBowl.y));
    if (extractState == 1 || extractState == 2)
        extractBottle->setPosition(at(kBottleOnTable.x, kBottleOnTable.y));
}

// extractState stays 0 until step9Animation runs, so only the closed gate stops a second tap from
// starting the descent again. The actions take 0.3 + 0.3 + 0.2 = 0.8 s; the state changes at 0.8 s
// and touches return at 0.81 s, in that order.
void IceCreamMakerClass1::step9Animation1() {
    closeTouchGate();
    extractBottle->runAction(engine::sequence(engine::moveTo(0.3f, at(651, 457)),
                                              engine::moveTo(0.3f, at(kBottleOnTable.x, kBottleOnTable.y)),
                                              engine::scaleTo(0.2f, meanScale(1.0f))));
    after(0.8f, &M::step9Animation, "step9Animation");
    after(0.81f, &M::touchCheck, "touchCheck");
}

void IceCreamMakerClass1::step9Animation() {
    swapImage(extractBottle, openBottle(byFlavour(kExtractFlavours, flavour)));
    extractState = 1;
    arrow->stopAllActions();
    park(arrow, 100000, 10000);
    arrow->setRotation(270);
    // The first move brings the arrow in from its parked place; after that it swings between x 568
    // and 520 beside the cap.
    arrow->runAction(engine::repeatForever(
        engine::sequence(engine::moveTo(0.5f, at(568, 325)), engine::moveTo(0.5f, at(520, 325)))));
    extractCap->setPosition(at(647, 324));
    bowlRim->setPosition(at(221, 233));
}

void IceCreamMakerClass1::step9Animation2() {
    closeTouchGate();
    // Set before the cap has finished falling; the gate keeps the bottle from being dragged until
    // then. Five points at 0.1 s each take 0.5 s, the delay of touchCheck.
    extractState = 2;
    extractCap->runAction(movesThrough(0.1f, {{699, 305}, {714, 278}, {739, 236}, {749, 215}, {761, 199}}));
    after(0.5f, &M::touchCheck, "touchCheck");
}

void IceCreamMakerClass1::createStep9Animation() {
    releaseTextures();
    hintLabel->setString(" ");
    closeTouchGate();
    // The bottle was left at z-order 2 by the drag, so 3 puts the rim in front of it.
    bowlRim->setLocalZOrder(3);
    bowlRim->setPosition(at(221, 233));
    extractBottle->setPosition(at(299, 383));
    const ExtractFlavour& f = byFlavour(kExtractFlavours, flavour);
    // The pour plays on the bottle sprite itself, unlike step 8, which has a separate sprite for
    // it.
    playFlipBook(extractBottle, frameRange(std::string("step9_") + f.stem, f.firstFrame, f.lastFrame), 0.15f);
    after(2.85f, &M::showStep10, "showStep10");
}

void IceCreamMakerClass1::hideStep9() {
    park(extractBottle, 100000, 100000);
    park(extractCap, 100000, 100000);
    step9Chocolate01->setPosition(at(651, 453));
    // The rim is not parked with the bottle; it keeps its place and only drops from 3 to 1.
    bowlRim->setLocalZOrder(1);
}

// ---- 5. published state ----------------------------------------------------------------------------------

void IceCreamMakerClass1::publishSteps8And9(engine::Inspector& out) const {
    out.set("mixtureReady", mixtureReady);
    out.set("extractState", extractState);
}
