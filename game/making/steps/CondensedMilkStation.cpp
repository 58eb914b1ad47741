// Step 5, the condensed milk poured into the big bowl (stage 6).
#include "making/steps/CondensedMilkStation.h"

using engine::Point;

namespace making {

namespace {
// Where the milk bowl waits, and where it snaps over the big bowl.
constexpr Point kMilkHome{778, 220};
constexpr Point kMilkOverBowl{369, 463};
// Marks the milk bowl as the thing being dragged: step5TouchBegan stores it in k.dragItem, and
// step5TouchMoved carries the bowl only while it is there.
constexpr int kDraggedMilk = 6;
} // namespace

void CondensedMilkStation::createStep5() {
    k.releaseTextures();
    condensedMilkBowl =
        k.addNamed(engine::Sprite::make(k.services(), "cream_mixig_bowls.png"), "condensedMilkBowl");
    Kitchen::park(condensedMilkBowl, parked::kNear);
    condensedMilkBowl->setScale(k.layoutScaleX, k.layoutScaleY);
}

void CondensedMilkStation::showStep5() {
    k.releaseTextures();
    k.stage = stage::kCondensedMilk;
    // The bowl must start out Free, since in any other state a touch on it pours at once instead
    // of starting a drag.
    milkReady = Milk::Free;
    // Only the plates leave now; the bowl of pieces stays in view for the pour and is parked by
    // hideStep5.
    Kitchen::park(from.piecePlate);
    Kitchen::park(from.piecePlateFront);
    k.closeTouchGate();
    k.showHint(Text::MilkDrag);
    condensedMilkBowl->run(k.movesThrough(0.2f, {{1021, 220}, {921, 220}, {821, 220}, kMilkHome}));
    k.arrow->setPosition(k.at(779, 335));
    k.arrow->setVisible(false);
    k.after(0.81f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.8f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void CondensedMilkStation::step5TouchBegan() {
    if (!k.touched(condensedMilkBowl)) return;
    if (milkReady == Milk::Free) {
        k.dragItem = kDraggedMilk;
        k.bounceArrowAt(244, 408);
    } else {
        createStep5Animation();
    }
}

bool CondensedMilkStation::takesTouchAt(engine::Point p) const {
    return Kitchen::hits(condensedMilkBowl, p);
}

void CondensedMilkStation::step5TouchMoved() {
    if (milkReady == Milk::Free && k.dragItem == kDraggedMilk) {
        condensedMilkBowl->setZ(1);
        condensedMilkBowl->setPosition(k.touchLocation);
    }
    // Setting OverBowl also switches off the carrying branch above, so the bowl stays at the snap
    // point even while the finger keeps moving.
    if (Kitchen::meets(condensedMilkBowl, k.refrigeratorTrans4) && k.stage == stage::kCondensedMilk) {
        k.showHint(Text::TapToPour);
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        milkReady = Milk::OverBowl;
        condensedMilkBowl->setZ(0);
        condensedMilkBowl->setPosition(k.at(kMilkOverBowl));
    }
}

// Released short of the drop zone, the bowl returns home with milkReady still Free, so the player
// can drag it again.
void CondensedMilkStation::step5TouchEnded() {
    const bool over = Kitchen::meets(condensedMilkBowl, k.refrigeratorTrans4);
    condensedMilkBowl->setPosition(k.at(over ? kMilkOverBowl : kMilkHome));
}

void CondensedMilkStation::createStep5Animation() {
    k.releaseTextures();
    k.hintLabel->setText(" ");
    k.after(0.9f, &Kitchen::soundAction, "soundAction");
    k.closeTouchGate();
    condensedMilkBowl->setPosition(k.at(264, 337));
    // 22 frames at 0.1 s last 2.2 s, the same delay that brings on showStep6 below; change the two
    // together.
    k.playFlipBook(condensedMilkBowl, frameRange("cream_mixig", 1, 22), 0.1f);
    k.showAfter(2.2f, stage::kOven, "showStep6");
}

// Reads through from.fruitPieces unchecked, so take() must have handed over the map before this
// runs.
void CondensedMilkStation::hideStep5() {
    Kitchen::park(condensedMilkBowl, parked::kNear);
    Kitchen::park(from.pieceBowl, parked::kNear);
    Kitchen::park(from.pieceBowlRim, parked::kNear);
    for (auto& [id, pieces] : *from.fruitPieces)
        for (engine::Sprite* piece : pieces)
            Kitchen::park(piece, parked::kNear);
}

void CondensedMilkStation::publish(engine::Inspector& out) const {
    // The enum's numbers are what gets published, so renumbering Milk changes the output.
    out.set("milkReady", static_cast<int>(milkReady));
}

} // namespace making
