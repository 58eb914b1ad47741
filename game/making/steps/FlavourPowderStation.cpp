// Step 1, flavour powder (stage 2).
#include "making/steps/FlavourPowderStation.h"

using engine::Point;

namespace making {

namespace {

// Runs the powder step on one flag, packOverBowl. createStep1 parks the two sprites, showStep1
// dresses the pack for the chosen flavour and slides the bowl in, and a 2 s timer calls
// step1Animation, which sets the stage and brings in the pack. Dragging the pack into the drop
// zone turns the flag to OverBowl, and the next tap on the pack pours and schedules step 2.
struct Step1Flavour {
    Flavour flavour;
    const char* pack;
    Text hint;
    std::vector<std::string> pourFrames;
};

// Built on the first call and kept, since the frame lists are vectors of strings and can't be
// constexpr like the tables of other steps.
const std::array<Step1Flavour, 2>& step1Flavours() {
    static const std::array<Step1Flavour, 2> rows = [] {
        // Chocolate's pour holds frame 22 for two frame times.
        auto chocolate = frameRange("choclate_flavour", 1, 22);
        for (auto& f : frameRange("choclate_flavour", 22, 24))
            chocolate.push_back(f);
        return std::array<Step1Flavour, 2>{{
            {Flavour::Chocolate, "pack5.png", Text::PowderChocolate, chocolate},
            {Flavour::FuzzyPeach, "pack7.png", Text::PowderPeach, frameRange("fuzzypeach_flavour", 1, 24)},
        }};
    }();
    return rows;
}

// Last point of the slide-in and the place a missed drop returns to.
constexpr Point kPackHome{821, 234};
// The arrow over the pack on the table, below the shelf.
constexpr Point kArrowOverPack{821, 345};
// Over the bowl's right rim, just above where the pour frames tilt the pack.
constexpr Point kPackOverBowl{352, 430};
// The grabbed pack.
constexpr int kDraggedPack = 1;

} // namespace

void FlavourPowderStation::createStep1() {
    k.releaseTextures();
    flavourPack = k.addNamed(engine::Sprite::make(k.services(), "pack5.png"), "flavourPack", 1);
    Kitchen::park(flavourPack, parked::kNear);
    flavourPack->setScale(k.layoutScaleX, k.layoutScaleY);
    emptyBowls = k.addNamed(engine::Sprite::make(k.services(), "step1_empty_bowls.png"), "emptyBowls", 0);
    Kitchen::park(emptyBowls);
    emptyBowls->setScale(k.layoutScaleX, k.layoutScaleY);
}

// k.stage is not changed here; step1Animation sets it 2 s later, and the gate stays closed until
// its touchCheck.
void FlavourPowderStation::showStep1() {
    k.menuButtonHolder->setPosition(k.at(963, 635));
    k.releaseTextures();
    k.closeTouchGate();

    const Step1Flavour& f = byFlavour(step1Flavours(), k.flavour);
    // createStep1 loads the chocolate pack whatever the flavour, so the right picture has to be
    // set here.
    k.swapImage(flavourPack, f.pack);

    // The drop zone over the bowl, and the objects of later steps on the shelf.
    k.refrigeratorTrans4->setPosition(k.at(kDropZoneOverBowl));
    k.stockShelf();

    emptyBowls->run(k.bowlSlidesIn());
    after(2.0f, &FlavourPowderStation::step1Animation, "step1Animation");
}

void FlavourPowderStation::step1Animation() {
    k.stage = stage::kFlavourPowder;
    flavourPack->run(k.movesThrough(0.15f, {{1021, 234}, {921, 234}, kPackHome}));
    k.showHint(byFlavour(step1Flavours(), k.flavour).hint);
    k.arrow->setPosition(k.at(kArrowOverPack));
    k.arrow->setVisible(false);
    k.after(0.42f, &Kitchen::touchCheck, "touchCheck");
    k.after(0.43f, &Kitchen::arrowAnimation, "arrowAnimation");
}

// The flag changes in step1TouchMoved, so the touch that drags the pack over the bowl can't also
// pour; that takes a new touch.
void FlavourPowderStation::step1TouchBegan() {
    const bool onPack = k.touched(flavourPack);
    if (onPack && packOverBowl == Pack::Free) {
        k.dragItem = kDraggedPack;
        k.bounceArrowAt(244, 408);
    }
    if (onPack && packOverBowl == Pack::OverBowl) createStep1Animation();
}

bool FlavourPowderStation::takesTouchAt(engine::Point p) const {
    // Free: the pack is grabbed; over the bowl: it pours.
    return Kitchen::hits(flavourPack, p);
}

// After the snap both conditions fail, so the pack stays over the bowl even if the finger moves
// on.
void FlavourPowderStation::step1TouchMoved() {
    engine::Sprite* pack = flavourPack;
    if (packOverBowl == Pack::Free && k.dragItem == kDraggedPack) pack->setPosition(k.touchLocation);
    if (packOverBowl == Pack::Free && Kitchen::meets(pack, k.refrigeratorTrans4)) {
        k.showHint(Text::TapToPour);
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        packOverBowl = Pack::OverBowl;
        pack->setPosition(k.at(kPackOverBowl));
    }
}

// Decides by where the pack is, not by the flag. A missed drop leaves the flag Free, so the pack
// can be grabbed again.
void FlavourPowderStation::step1TouchEnded() {
    engine::Sprite* pack = flavourPack;
    pack->setPosition(k.at(Kitchen::meets(pack, k.refrigeratorTrans4) ? kPackOverBowl : kPackHome));
}

void FlavourPowderStation::createStep1Animation() {
    k.hintLabel->setText(" ");
    k.playSound("cgocolate pics.mp3");
    k.closeTouchGate();
    flavourPack->setPosition(k.at(335, 361));
    k.playFlipBook(flavourPack, byFlavour(step1Flavours(), k.flavour).pourFrames, 0.1f);
    // Fuzzy peach has 24 frames, 2.4 s at 0.1 s each. Chocolate has 22 + 3 = 25, and its last one
    // is due at this same moment.
    k.showAfter(2.4f, stage::kHotWater, "showStep2");
}

void FlavourPowderStation::publish(engine::Inspector& out) const {
    out.set("packOverBowl", static_cast<int>(packOverBowl));
}

} // namespace making
