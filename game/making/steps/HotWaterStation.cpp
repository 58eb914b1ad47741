// Step 2, hot water poured over the powder (stage 3).
#include "making/steps/HotWaterStation.h"

using engine::Point;

namespace making {

namespace {

// One row per flavour; byFlavour picks the row that matches k.flavour.
struct Step2Flavour {
    Flavour flavour;
    const char* powderBowlImage;
    const char* waterStem;
};
constexpr std::array<Step2Flavour, 2> kFlavours{{
    {Flavour::Chocolate, "step2_bowl5.png", "choclate_water"},
    {Flavour::FuzzyPeach, "step2_bowl7.png", "fuzzypeach_water"},
}};

// Last stop of the slide-in, and the place a bowl let go short of the target returns to.
constexpr Point kWaterHome{778, 220};
constexpr Point kWaterOverBowl{398, 531};
constexpr int kDraggedWater = 2;

} // namespace

void HotWaterStation::createStep2() {
    k.releaseTextures();
    powderBowl = k.addNamed(engine::Sprite::make(k.services(), "step2_bowl1.png"), "powderBowl", 0);
    Kitchen::park(powderBowl, parked::kNear);
    powderBowl->setScale(k.layoutScaleX, k.layoutScaleY);
    hotWaterBowl = k.addNamed(engine::Sprite::make(k.services(), "step2_bowls_water.png"), "hotWaterBowl", 1);
    Kitchen::park(hotWaterBowl);
    hotWaterBowl->setScale(k.layoutScaleX, k.layoutScaleY);
}

void HotWaterStation::showStep2() {
    k.closeTouchGate();
    // The pack's actions are stopped before it is parked, since one still running would go on
    // moving it.
    from.flavourPack->stopActions();
    Kitchen::park(from.flavourPack);
    k.releaseTextures();
    waterOverBowl = Water::Free;
    k.stage = stage::kHotWater;
    hotWaterBowl->run(k.movesThrough(0.2f, {{1021, 220}, {921, 220}, {821, 220}, kWaterHome}));
    k.arrow->stopActions();
    k.arrow->setPosition(k.at(786, 366));
    k.arrow->setVisible(false);
    // createStep2 gives the bowl one image for both flavours; the chosen flavour's own goes on
    // here.
    k.swapImage(powderBowl, byFlavour(kFlavours, k.flavour).powderBowlImage);
    k.showHint(Text::HotWaterDrag);
    powderBowl->setPosition(k.at(221, 234));
    // Touch comes back just after the slide-in: four legs of 0.2 s take 0.8 s.
    k.after(0.82f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.83f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void HotWaterStation::step2TouchBegan() {
    if (!k.touched(hotWaterBowl)) return;
    // A touch on the bowl is a grab while the water is Free and starts the pour once it is
    // OverBowl.
    if (waterOverBowl == Water::Free) {
        k.dragItem = kDraggedWater;
        k.bounceArrowAt(244, 408);
    } else {
        Kitchen::park(hotWaterBowl);
        Kitchen::park(powderBowl, parked::kFarLow);
        // Must come last: it puts the powder bowl, parked just above, back in view for the pour.
        createStep2Animation();
    }
}

bool HotWaterStation::takesTouchAt(engine::Point p) const {
    return Kitchen::hits(hotWaterBowl, p);
}

void HotWaterStation::step2TouchMoved() {
    if (waterOverBowl == Water::Free && k.dragItem == kDraggedWater)
        hotWaterBowl->setPosition(k.touchLocation);
    // Tested after the bowl has followed the finger, so the move that reaches the zone also snaps
    // it; OverBowl then ends the carrying.
    if (k.stage == stage::kHotWater && waterOverBowl == Water::Free &&
        Kitchen::meets(hotWaterBowl, k.refrigeratorTrans4)) {
        k.showHint(Text::TapToPour);
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        waterOverBowl = Water::OverBowl;
        hotWaterBowl->setPosition(k.at(kWaterOverBowl));
    }
}

// Overlap with the zone, not waterOverBowl, picks the resting place.
void HotWaterStation::step2TouchEnded() {
    hotWaterBowl->setPosition(
        k.at(Kitchen::meets(hotWaterBowl, k.refrigeratorTrans4) ? kWaterOverBowl : kWaterHome));
}

void HotWaterStation::createStep2Animation() {
    k.releaseTextures();
    k.hintLabel->setText(" ");
    k.after(0.9f, &Kitchen::soundAction, "soundAction");
    k.closeTouchGate();
    Kitchen::park(hotWaterBowl);
    powderBowl->setPosition(k.at(273, 404));
    // 20 frames of 0.1 s last 2.0 s, the same as the delay before step 3; change them together.
    k.playFlipBook(powderBowl, frameRange(byFlavour(kFlavours, k.flavour).waterStem, 1, 20), 0.1f);
    k.showAfter(2.0f, stage::kWhisk, "showStep3");
}

void HotWaterStation::publish(engine::Inspector& out) const {
    out.set("waterOverBowl", static_cast<int>(waterOverBowl));
}

} // namespace making
