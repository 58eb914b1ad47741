// Step 13, the whipped cream poured into the prepared mixture (stage 13).
#include "making/steps/CreamFoldStation.h"

using engine::Point;

namespace making {

namespace {
constexpr Point kMixerShelf{767, 470};
constexpr Point kCreamBowlHome{830, 360};
constexpr Point kCreamBowlOverMixture{364, 590};
constexpr int kDraggedCream = 13;
} // namespace

void CreamFoldStation::createStep13() {
    k.releaseTextures();
    // A reference to the member, so the assignment below sets creamPourRim itself.
    engine::Sprite*& rim = creamPourRim;
    rim =
        k.addNamed(engine::Sprite::make(k.services(), "empty_chocolate_bowls_pics4.png"), "creamPourRim", 2);
    Kitchen::park(rim, parked::kNear);
    rim->setScale(k.layoutScaleX, k.layoutScaleY);
}

// Leaves k.stage alone: the stage changes in showStep13_1, 0.6 s later, when the cream bowl's two
// slides of 0.3 s are over. Until then the stage tests in the touch handlers turn down touches on
// the bowl.
void CreamFoldStation::showStep13() {
    k.releaseTextures();
    k.closeTouchGate();
    // Parking has to come before the shelf positions set below, which bring the mixer back into
    // view; the rim stays parked.
    Kitchen::park(from.electricMixer, parked::kNear);
    Kitchen::park(from.bowlRim, parked::kNear);
    k.swapImage(from.creamBowl, "step12_cream_mixer1.png");
    // Mixer and switch back on the shelf, ready for step 14.
    from.mixerSwitch->setPosition(k.at(766, 468));
    from.mixerSwitch->setScale(k.meanScale(0.4f));
    from.electricMixer->setPosition(k.at(kMixerShelf));
    from.electricMixer->setScale(k.meanScale(0.4f));
    k.refrigeratorTrans4->setPosition(k.at(kDropZoneOverBowl)); // over the bowl's mouth again
    from.creamBowl->run(
        engine::chain(engine::slideTo(0.3f, k.at(313, 355)), engine::slideTo(0.3f, k.at(kCreamBowlHome))));
    k.arrow->stopActions();
    k.arrow->setRotation(0.0f);
    k.arrow->setPosition(k.at(786, 350));
    k.arrow->setVisible(false);
    k.after(0.6f, &Kitchen::touchCheck, "touchCheck");
    after(0.6f, &CreamFoldStation::showStep13_1, "showStep13_1");
    k.after(0.7f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void CreamFoldStation::showStep13_1() {
    k.stage = stage::kCreamFold;
    creamOverBowl = Cream::Free;
    // Touch is on again while the mixture bowl still has 0.45 s of movement ahead (three parts of
    // 0.15 s). A drag can start meanwhile, because the snap is tested against k.refrigeratorTrans4
    // and not against that bowl.
    k.touchCheck();
    k.showHint(Text::CreamFold);
    from.whiskBowl->run(engine::chain(engine::slideTo(0.15f, k.at(kBowlAside)),
                                      engine::slideTo(0.15f, k.at(222, 294)),
                                      engine::growTo(0.15f, k.meanScale(1.0f))));
}

// Grabbing leaves creamOverBowl at Free, so one touch cannot both grab and pour: the pour needs a
// new touch after step13TouchMoved has snapped the bowl into place.
void CreamFoldStation::step13TouchBegan() {
    const bool onBowl = k.touched(from.creamBowl);
    if (onBowl && k.stage == stage::kCreamFold && creamOverBowl == Cream::Free) {
        k.arrow->stopActions();
        k.dragItem = kDraggedCream;
        k.bounceArrowAt(244, 408);
    }
    if (onBowl && k.stage == stage::kCreamFold && creamOverBowl == Cream::OverBowl) createStep13Animation();
}

bool CreamFoldStation::takesTouchAt(engine::Point p) const {
    return Kitchen::hits(from.creamBowl, p) && k.stage == stage::kCreamFold;
}

void CreamFoldStation::step13TouchMoved() {
    engine::Sprite* bowl = from.creamBowl;
    if (creamOverBowl == Cream::Free && k.dragItem == kDraggedCream) {
        // Drawn higher while carried; the snap below sets it back to 0.
        bowl->setZ(2);
        bowl->setPosition(k.touchLocation);
    }
    // The bowl snaps over the mixture the moment the boxes meet, before the finger lifts.
    if (Kitchen::meets(bowl, k.refrigeratorTrans4) && k.stage == stage::kCreamFold &&
        creamOverBowl == Cream::Free) {
        k.showHint(Text::TapToPour);
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        bowl->setZ(0);
        bowl->setPosition(k.at(kCreamBowlOverMixture));
        // Ends both the carrying and this test, so the snap happens once and later moves of the
        // same finger leave the bowl where it is.
        creamOverBowl = Cream::OverBowl;
    }
}

// Goes by where the bowl is, not by creamOverBowl. Dropped clear of the zone, it goes home still
// Free and can be grabbed again.
void CreamFoldStation::step13TouchEnded() {
    engine::Sprite* bowl = from.creamBowl;
    bowl->setPosition(
        k.at(Kitchen::meets(bowl, k.refrigeratorTrans4) ? kCreamBowlOverMixture : kCreamBowlHome));
}

void CreamFoldStation::createStep13Animation() {
    k.hintLabel->setText(" ");
    // With the gate closed, a second tap cannot start the pour over again while it plays.
    k.closeTouchGate();
    k.releaseTextures();
    k.after(1.5f, &Kitchen::soundAction, "soundAction");
    creamPourRim->setScale(k.meanScale(1.0f));
    creamPourRim->setPosition(k.at(220, 227));
    from.creamBowl->setPosition(k.at(253, 359));
    // 22 frames at 0.15 s take 3.3 s, which is the delay before showStep14; a new frame count or
    // frame time needs a new delay too.
    k.playFlipBook(from.creamBowl, frameRange("step13_cream", 1, 22), 0.15f);
    k.showAfter(3.3f, stage::kElectricMixer, "showStep14");
}

void CreamFoldStation::publish(engine::Inspector& out) const {
    out.set("creamOverBowl", static_cast<int>(creamOverBowl));
}

} // namespace making
