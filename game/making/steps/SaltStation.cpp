// Step 10, salt (stage 10). The station builds nothing: the salt is the extract station's shaker.
#include "making/steps/SaltStation.h"

using engine::Point;

namespace making {

namespace {

// "chocolate" is spelled out in the mixed bowl's picture.
struct SaltFlavour {
    Flavour flavour;
    // Put on the bowl taken over from step 9; the sprite stays the same and only its picture
    // changes.
    const char* mixedBowl;
};
constexpr std::array<SaltFlavour, 2> kFlavours{{
    {Flavour::Chocolate, "step9_mix_chocolate.png"},
    {Flavour::FuzzyPeach, "step9_mix_fuzzypeach.png"},
}};

// The salt's sprinkle, both flavours; the eighth picture is the seventh shown again.
const std::vector<std::string> kSaltFrames{
    "salt1.png", "salt2.png", "salt3.png",  "salt4.png",  "salt5.png",  "salt6.png",  "salt7.png",
    "salt7.png", "salt9.png", "salt10.png", "salt11.png", "salt12.png", "salt13.png", "salt14.png"};

// End of the slide down from the shelf, and the place the salt returns to when it is released away
// from the bowl.
constexpr Point kSaltOnTable{649, 236};
constexpr Point kSaltOverBowl{333, 468};
// Marks the salt in the shared k.dragItem, so moves made while another object's number is stored
// do not carry it.
constexpr int kDraggedSalt = 10;

} // namespace

// Works entirely on sprites from take(), which must have been called before. Touches are enabled
// at once, because nothing has to slide in first.
void SaltStation::showStep10() {
    k.releaseTextures();
    k.stage = stage::kSalt;
    k.showHint(Text::SaltTap);
    k.touchCheck();
    k.hide(stage::kExtract);
    k.swapImage(from.extractBowl, byFlavour(kFlavours, k.flavour).mixedBowl);
    from.extractBowl->setPosition(k.at(221, 228));
    k.arrow->stopActions();
    k.arrow->setPosition(k.at(587, 511));
    k.arrow->setRotation(0);
    // Hidden while it is being placed; arrowAnimation follows 0.1 s later.
    k.arrow->setVisible(false);
    k.after(0.1f, &Kitchen::arrowAnimation, "arrowAnimation");
}

void SaltStation::step10TouchBegan() {
    engine::Sprite* salt = from.saltShaker;
    // The first tap brings the salt down and arms its drag in the same event.
    if (saltState == Salt::OnShelf && k.touched(salt)) {
        k.showHint(Text::SaltDrag);
        k.parkArrow();
        saltState = Salt::ComingDown;
        // The moves last 0.3 + 0.3 + 0.2 = 0.8 s, the same delay the ComingDown case gives the
        // arrow. Change the two together.
        salt->run(engine::chain(engine::slideTo(0.3f, k.at(588, 438)),
                                engine::slideTo(0.3f, k.at(kSaltOnTable)),
                                engine::growTo(0.2f, k.meanScale(1.0f))));
    }
    // Reads the state after the block above may have changed it. The first tap therefore goes from
    // OnShelf (0) through ComingDown (1) to OnTable (2) within one call.
    switch (saltState) {
    case Salt::OverBowl:
        createStep10Animation();
        break;
    case Salt::OnTable:
        if (k.touched(salt)) {
            // Set by a touch that begins when the salt is already OnTable, so carrying it takes a
            // second touch after the one that brought it down.
            k.dragItem = kDraggedSalt;
            k.bounceArrowAt(244, 408);
        }
        break;
    case Salt::ComingDown:
        saltState = Salt::OnTable;
        k.parkArrow();
        k.arrow->setPosition(k.at(650, 355));
        k.arrow->setVisible(false);
        k.after(0.8f, &Kitchen::arrowAnimation, "arrowAnimation");
        break;
    case Salt::OnShelf:
        break;
    }
}

bool SaltStation::takesTouchAt(engine::Point p) const {
    switch (saltState) {
    case Salt::OnShelf:
    case Salt::OnTable:
        return Kitchen::hits(from.saltShaker, p);
    case Salt::ComingDown: // any touch sets the salt down at once
    case Salt::OverBowl:   // any touch pours
        return true;
    }
    return false;
}

void SaltStation::step10TouchMoved() {
    engine::Sprite* salt = from.saltShaker;
    if (saltState == Salt::OnTable && k.dragItem == kDraggedSalt) {
        // Raised above its neighbours while carried; the drop below sets z back to 0.
        salt->setZ(1);
        salt->setPosition(k.touchLocation);
    }
    // The drop zone is a sprite of the kitchen, not of this station. Meeting it fixes the salt
    // over the bowl and ends the drag, since both tests need OnTable.
    if (Kitchen::meets(salt, k.refrigeratorTrans4) && saltState == Salt::OnTable) {
        k.showHint(Text::TapToPour);
        k.arrow->setVisible(false);
        Kitchen::park(k.arrow);
        salt->setZ(0);
        salt->setPosition(k.at(kSaltOverBowl));
        saltState = Salt::OverBowl;
    }
}

void SaltStation::step10TouchEnded() {
    engine::Sprite* salt = from.saltShaker;
    // Keeps the salt over the bowl when the finger lifts; the pour waits for the next touch.
    if (saltState == Salt::OverBowl) salt->setPosition(k.at(kSaltOverBowl));
    if (saltState == Salt::ComingDown || saltState == Salt::OnTable) salt->setPosition(k.at(kSaltOnTable));
}

void SaltStation::createStep10Animation() {
    engine::Sprite* salt = from.saltShaker;
    k.releaseTextures();
    // saltState stays OverBowl during the pour, and in that state a touch starts the pour, so the
    // gate is closed to keep it from running twice.
    k.closeTouchGate();
    k.hintLabel->setText(" ");
    k.playSound("tach.mp3");
    salt->setPosition(k.at(240, 307));
    k.playFlipBook(salt, kSaltFrames, 0.1f);
    // The 14 pictures at 0.1 s each take 1.4 s, which leaves 0.1 s before step 11. A longer
    // flip-book needs a longer delay here.
    k.showAfter(1.5f, stage::kSecondWhisk, "showStep11");
}

void SaltStation::publish(engine::Inspector& out) const {
    out.set("saltState", static_cast<int>(saltState));
}

} // namespace making
