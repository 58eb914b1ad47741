// Step 9, the extract (stage 9).
#include "making/steps/ExtractStation.h"

using engine::Point;

namespace making {

namespace {

// Runs the extract step as a state machine held in extractState, going from OnShelf through
// OnTable and CapOff to OverBowl. createStep9 builds the sprites parked, standOnShelf dresses the
// shelf for the flavour, and showStep9 opens the stage. Touches and one timer then advance the
// state: a tap brings the bottle down, a tap on the cap removes it, a drag into the drop zone
// snaps the bottle over the bowl, and a last tap pours. The animations close the touch gate so
// that a second tap can't start them again.
struct ExtractFlavour {
    Flavour flavour;
    Text startHint;
    const char* bowlImage;
    Text capHint;
    const char* stem; // of the bottle images and the pour frames
    int firstFrame, lastFrame;
};
constexpr std::array<ExtractFlavour, 2> kExtractFlavours{{
    {Flavour::Chocolate, Text::ExtractChocolate, "step9_chocolate.png", Text::ExtractPourChocolate,
     "choclate", 1, 19},
    {Flavour::FuzzyPeach, Text::ExtractPeach, "step9_fuzzypeach.png", Text::ExtractPourPeach, "fuzzypeach", 1,
     19},
}};

// The padded "_02" keeps this picture apart from the pour frames, which frameRange names
// step9_choclate1.png to step9_choclate19.png.
std::string openBottle(const ExtractFlavour& f) {
    return std::string("step9_") + f.stem + "_02.png";
}
std::string closedBottle(const ExtractFlavour& f) {
    return std::string("step9_") + f.stem + "_01.png";
}

// Where the extract bottle and the salt wait on the shelf.
constexpr Point kBottleOnShelf{651, 435};
constexpr Point kSaltOnShelf{588, 438};

constexpr Point kBottleOnTable{649, 236};
constexpr Point kBottleOverBowl{327, 449};
// Marks the bottle as the dragged object in k.dragItem; step9TouchMoved moves the bottle only
// while it is set.
constexpr int kDraggedBottle = 9;

} // namespace

void ExtractStation::createStep9() {
    k.releaseTextures();
    extractBowl = k.parkedSprite("step9_chocolate.png", "extractBowl", 0);
    extractBottle = k.parkedSprite("step9_choclate_02.png", "extractBottle", 0);
    // Shelf size; step9Animation1 grows the bottle to 1.0 at the table.
    extractBottle->setScale(k.meanScale(0.4f));
    saltShaker = k.parkedSprite("salt_botel.png", "saltShaker", 0);
    saltShaker->setScale(k.meanScale(0.4f));
    extractCap = k.parkedSprite("step9_extract_botel3.png", "extractCap", 0);
    bowlRim = k.parkedSprite("empty_chocolate_bowls_pics4.png", "bowlRim", 2);
}

// Needs k.flavour to be set, as it picks the picture. The spare gets the same closed picture
// because hideStep9 puts it in the used bottle's place.
void ExtractStation::standOnShelf() {
    const std::string closed = closedBottle(byFlavour(kExtractFlavours, k.flavour));
    k.swapImage(extractBottle, closed);
    k.swapImage(from.step9Chocolate01, closed);
    extractBottle->setPosition(k.at(kBottleOnShelf));
    saltShaker->setPosition(k.at(kSaltOnShelf));
}

void ExtractStation::showStep9() {
    k.releaseTextures();
    k.stage = stage::kExtract;
    k.touchCheck();
    for (engine::Sprite* part : {from.bakedBowl2, from.bakedBowl1, from.bakedBowl3, from.mixturePour})
        Kitchen::park(part);
    const ExtractFlavour& f = byFlavour(kExtractFlavours, k.flavour);
    k.showHint(f.startHint);
    k.swapImage(extractBowl, f.bowlImage);
    extractBowl->setPosition(k.at(221, 232));
    bowlRim->setPosition(k.at(221, 230));
    k.bounceArrowAt(643, 522);
}

// The order of the tests matters. step9Animation2 sets CapOff at once, so if the cap were tested
// before the grab, one tap touching both cap and bottle would remove the cap and also start a
// drag.
void ExtractStation::step9TouchBegan() {
    const bool onBottle = k.touched(extractBottle);
    if (onBottle && extractState == Extract::OnShelf) {
        k.showHint(Text::ExtractOpen);
        k.parkArrow();
        step9Animation1();
    }
    if (onBottle && extractState == Extract::CapOff) {
        k.dragItem = kDraggedBottle;
        k.bounceArrowAt(244, 408);
    }
    if (k.touched(extractCap) && extractState == Extract::OnTable) {
        k.showHint(byFlavour(kExtractFlavours, k.flavour).capHint);
        k.arrow->stopActions();
        // Undoes the 270 degrees that step9Animation gave the arrow to point at the cap.
        k.arrow->setRotation(0);
        k.bounceArrowAt(646, 380);
        step9Animation2();
    }
    if (onBottle && extractState == Extract::OverBowl) createStep9Animation();
}

// Mirrors step9TouchBegan: while the state is OnTable only the cap reacts, in the other states
// only the bottle. Change both together.
bool ExtractStation::takesTouchAt(engine::Point p) const {
    if (Kitchen::hits(extractBottle, p) && extractState != Extract::OnTable) return true;
    return Kitchen::hits(extractCap, p) && extractState == Extract::OnTable;
}

void ExtractStation::step9TouchMoved() {
    engine::Sprite* bottle = extractBottle;
    if (extractState == Extract::CapOff && k.dragItem == kDraggedBottle) {
        bottle->setZ(2);
        bottle->setPosition(k.touchLocation);
    }
    // The snap ends the drag: once the state is OverBowl, further moves of the same touch no
    // longer shift the bottle, although k.dragItem is still set.
    if (Kitchen::meets(bottle, k.refrigeratorTrans4) && k.stage == stage::kExtract &&
        extractState == Extract::CapOff) {
        k.showHint(Text::TapToPour);
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        extractState = Extract::OverBowl;
        bottle->setPosition(k.at(kBottleOverBowl));
    }
}

// A bottle released short of the drop zone goes back to its place on the table and stays in
// CapOff, so it can be grabbed again.
void ExtractStation::step9TouchEnded() {
    engine::Sprite* bottle = extractBottle;
    if (extractState == Extract::OverBowl) bottle->setPosition(k.at(kBottleOverBowl));
    if (extractState == Extract::OnTable || extractState == Extract::CapOff)
        bottle->setPosition(k.at(kBottleOnTable));
}

// The state stays OnShelf until step9Animation runs, so the closed gate is what keeps a second tap
// from starting the descent again.
void ExtractStation::step9Animation1() {
    k.closeTouchGate();
    extractBottle->run(engine::chain(engine::slideTo(0.3f, k.at(651, 439)),
                                     engine::slideTo(0.3f, k.at(kBottleOnTable)),
                                     engine::growTo(0.2f, k.meanScale(1.0f))));
    // The chain takes 0.3 + 0.3 + 0.2 = 0.8 s, so the picture changes when the bottle is full
    // size. touchCheck follows 0.01 s later, when the state is already OnTable.
    after(0.8f, &ExtractStation::step9Animation, "step9Animation");
    k.after(0.81f, &Kitchen::touchCheck, "touchCheck");
}

void ExtractStation::step9Animation() {
    k.swapImage(extractBottle, openBottle(byFlavour(kExtractFlavours, k.flavour)));
    extractState = Extract::OnTable;
    k.arrow->stopActions();
    Kitchen::park(k.arrow, parked::kFarLow);
    k.arrow->setRotation(270);
    k.swayArrow({568, 290}, {520, 290}, 0.5f);
    extractCap->setPosition(k.at(647, 290)); // on the open bottle's neck
    bowlRim->setPosition(k.at(221, 233));
}

// CapOff is set at the tap, not when the cap lands; the gate stays closed for the 0.5 s in
// between.
void ExtractStation::step9Animation2() {
    k.closeTouchGate();
    extractState = Extract::CapOff;
    extractCap->run(k.movesThrough(0.1f, {{699, 305}, {714, 278}, {739, 236}, {749, 215}, {761, 199}}));
    k.after(0.5f, &Kitchen::touchCheck, "touchCheck");
}

void ExtractStation::createStep9Animation() {
    k.releaseTextures();
    k.hintLabel->setText(" ");
    k.closeTouchGate();
    // Puts the rim in front of the bottle, which step9TouchMoved raised to 2; hideStep9 lowers it
    // to 1 again.
    bowlRim->setZ(3);
    bowlRim->setPosition(k.at(221, 233));
    extractBottle->setPosition(k.at(299, 383));
    const ExtractFlavour& f = byFlavour(kExtractFlavours, k.flavour);
    k.playFlipBook(extractBottle, frameRange(std::string("step9_") + f.stem, f.firstFrame, f.lastFrame),
                   0.15f);
    // 19 frames at 0.15 s make 2.85 s, so step 10 follows the last frame. A change to the frame
    // range or the delay must be carried over here.
    k.showAfter(2.85f, stage::kSalt, "showStep10");
}

// The bowl and its rim are not parked, because they are passed on to later steps.
void ExtractStation::hideStep9() {
    Kitchen::park(extractBottle);
    Kitchen::park(extractCap);
    from.step9Chocolate01->setPosition(k.at(kBottleOnShelf));
    bowlRim->setZ(1);
}

void ExtractStation::publish(engine::Inspector& out) const {
    out.set("extractState", static_cast<int>(extractState));
}

} // namespace making
