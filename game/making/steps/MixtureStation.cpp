// Step 8, the flavour mixture poured into the baked bowl (stage 8).
#include "making/steps/MixtureStation.h"

using engine::Point;

namespace making {

namespace {

struct MixtureFlavour {
    Flavour flavour;
    Text hint;
    const char* pourStem; // pour frames stem1.png .. stem20.png
};
constexpr std::array<MixtureFlavour, 2> kMixtureFlavours{{
    {Flavour::Chocolate, Text::MixtureChocolate, "step8_choclate"},
    {Flavour::FuzzyPeach, Text::MixturePeach, "step8_fuzzypeach"},
}};
// 20 frames of 0.15 s last 3.0 s, the delay before step 9 in createStep8Animation; change them
// together.
constexpr int kMixtureFrames = 20;

constexpr Point kMixtureHome{770, 261};
constexpr Point kMixtureOverBowl{353, 475};
// Written to dragItem when the bowl is grabbed; step8TouchMoved carries the bowl only while it is
// there.
constexpr int kDraggedMixture = 8;

} // namespace

void MixtureStation::createStep8() {
    mixturePour = k.parkedSprite("step8_choclate1.png", "mixturePour", 1);
    bakedBowl1 = k.parkedSprite("step7_oven_back1.png", "bakedBowl1", 0);
    bakedBowl2 = k.parkedSprite("step7_oven_back2.png", "bakedBowl2", 0);
    // One z-order above the two back parts, as this is the bowl's front.
    bakedBowl3 = k.parkedSprite("step7_oven_back3.png", "bakedBowl3", 1);
}

void MixtureStation::showStep8() {
    k.releaseTextures();
    k.stage = stage::kMixture;
    k.closeTouchGate();
    // Clears away the oven step, whose baked bowl was left at (221, 234); the three parts set
    // below take over that place.
    k.hide(stage::kOven);
    bakedBowl2->setPosition(k.at(221, 232));
    bakedBowl1->setPosition(k.at(211, 243));
    bakedBowl3->setPosition(k.at(221, 232));
    const MixtureFlavour& f = byFlavour(kMixtureFlavours, k.flavour);
    k.showHint(f.hint);
    // createStep8 loads a chocolate frame for either flavour; the first frame of the chosen one
    // replaces it before the pour is seen.
    k.swapImage(mixturePour, std::string(f.pourStem) + "1.png");
    // Three legs of 0.15 s take 0.45 s, so touch returns at 0.46 s and the arrow starts at 0.47 s.
    // The last leg brings the bowl to 0.7 of the layout scale.
    from.mixtureBowl->run(engine::chain(engine::slideTo(0.15f, k.at(kBowlAside)),
                                        engine::slideTo(0.15f, k.at(kMixtureHome)),
                                        engine::growTo(0.15f, k.meanScale(0.7f))));
    k.arrow->setPosition(k.at(781, 333));
    k.arrow->setRotation(0);
    k.arrow->setVisible(false);
    k.after(0.46f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.47f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void MixtureStation::step8TouchBegan() {
    if (!k.touched(from.mixtureBowl)) return;
    // The first touch grabs the bowl; once it is OverBowl, a touch on it pours.
    if (mixtureReady == Mixture::Free) {
        k.dragItem = kDraggedMixture;
        k.bounceArrowAt(244, 408);
    } else {
        createStep8Animation();
    }
}

bool MixtureStation::takesTouchAt(engine::Point p) const {
    return Kitchen::hits(from.mixtureBowl, p);
}

void MixtureStation::step8TouchMoved() {
    engine::Sprite* bowl = from.mixtureBowl;
    if (mixtureReady == Mixture::Free && k.dragItem == kDraggedMixture) {
        // Lifted above the baked bowl's front, which has z-order 1, while it is carried.
        bowl->setZ(2);
        bowl->setPosition(k.touchLocation);
    }
    // mixtureReady is not asked here, so later moves that still meet the zone set the same place,
    // hint and state again.
    if (Kitchen::meets(bowl, k.refrigeratorTrans4) && k.stage == stage::kMixture) {
        k.showHint(Text::TapToPour);
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        bowl->setZ(0);
        bowl->setPosition(k.at(kMixtureOverBowl));
        mixtureReady = Mixture::OverBowl;
    }
}

// The overlap alone decides: clear of the zone the bowl returns to kMixtureHome, otherwise it
// rests at kMixtureOverBowl.
void MixtureStation::step8TouchEnded() {
    engine::Sprite* bowl = from.mixtureBowl;
    bowl->setPosition(k.at(Kitchen::meets(bowl, k.refrigeratorTrans4) ? kMixtureOverBowl : kMixtureHome));
}

void MixtureStation::createStep8Animation() {
    k.releaseTextures();
    k.hintLabel->setText(" ");
    k.closeTouchGate();
    // The sound starts after nine of the 0.15 s frames: 9 x 0.15 = 1.35 s.
    k.after(1.35f, &Kitchen::soundAction, "soundAction");
    // The bowl makes way for mixturePour, whose frames show the pour from here on.
    Kitchen::park(from.mixtureBowl, parked::kNear);
    mixturePour->setPosition(k.at(227, 344));
    k.playFlipBook(mixturePour,
                   frameRange(byFlavour(kMixtureFlavours, k.flavour).pourStem, 1, kMixtureFrames), 0.15f);
    k.showAfter(3.0f, stage::kExtract, "showStep9");
}

void MixtureStation::publish(engine::Inspector& out) const {
    out.set("mixtureReady", static_cast<int>(mixtureReady));
}

} // namespace making
