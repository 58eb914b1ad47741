// Step 4, fruit pieces (stage 5): nine pieces dragged one by one from the plate into the bowl.
#include "making/IceCreamMakerClass1.h"

#include <iterator>

using engine::Vec2;

namespace {

struct Step4Flavour {
    int id;
    // Completed with the piece's number, counted from 1, and ".png".
    const char* pieceStem;
    // Gives both the number of sprites to create and the number that must lie in the bowl to end
    // the step. It may not exceed the nine entries of kHomes, which is indexed by piece.
    int pieces;
    const char* hint;
};
constexpr std::array<Step4Flavour, 2> kFlavours{{
    {5, "chocolate_pics", 9, "Drag chocolate pieces \ninto the bowl\n"},
    {7, "fuzzypeach_pics", 9, "Drag peach pieces \ninto the bowl\n"},
}};

// Where piece i rests on the plate (and returns after a missed drop), both flavours.
constexpr Vec2 kHomes[] = {{752, 255}, {863, 244}, {740, 215}, {813, 218}, {812, 269},
                           {789, 242}, {710, 234}, {747, 205}, {770, 225}};
// Places in the bowl, filled in this order whatever piece is dropped.
constexpr Vec2 kPlaces[] = {{300, 234}, {164, 244}, {260, 248}, {117, 248}, {234, 249},
                            {150, 261}, {285, 261}, {220, 270}, {200, 250}};
// Marks that no piece is held. It lies far above any piece index, so the range checks in the touch
// methods also reject it.
constexpr int kNoPiece = 100000;
constexpr float kPlateX = 789, kPlateY = 223;
constexpr float kSlideStart = 500; // screen units right of home
// Screen units per call of step4Animation2. A slide of 500 units takes 500 / 25 = 20 calls.
constexpr int kSlidePerFrame = 25;

} // namespace

// Creates the pieces of both flavours, nine each, filed under the flavour's id; the later methods
// touch just the current flavour's list, and the other stays parked. A second call would append
// nine more to each list.
void IceCreamMakerClass1::createStep4() {
    releaseTextures();
    for (const Step4Flavour& f : kFlavours) {
        auto& pieces = fruitPieces[f.id];
        for (int i = 0; i < f.pieces; ++i) {
            // The name counts from 0 and the file from 1: flavour 5's first piece is
            // "fruitPieces[5][0]" and shows chocolate_pics1.png.
            const std::string name = "fruitPieces[" + std::to_string(f.id) + "][" + std::to_string(i) + "]";
            auto* piece = addNamed(engine::Sprite::create(f.pieceStem + std::to_string(i + 1) + ".png"),
                                   name.c_str(), 1);
            park(piece, 10000, 10000);
            piece->setScale(layoutScaleX, layoutScaleY);
            // The order of insertion matters: the index in this vector is also the index into
            // kHomes and piecePlaced.
            pieces.push_back(piece);
        }
    }
    auto parked = [this](const char* file, const char* name, int z) {
        auto* s = addNamed(engine::Sprite::create(file), name, z);
        park(s, 10000, 10000);
        s->setScale(layoutScaleX, layoutScaleY);
        return s;
    };
    pieceBowl = parked("empty_chocolate_bowls_pics3.png", "pieceBowl", 0);
    pieceBowlRim = parked("empty_chocolate_bowls_pics4.png", "pieceBowlRim", 1);
    piecePlate = parked("empty_chocolate_bowls1.png", "piecePlate", 0);
    piecePlateFront = parked("empty_chocolate_bowls2.png", "piecePlateFront", 1);
}

void IceCreamMakerClass1::showStep4() {
    releaseTextures();
    stage = 5;
    whisk->stopAllActions();
    // showStep11 slides the whisk in again without setting a rotation, so it is straightened
    // before it is parked.
    whisk->setRotation(0.0f);
    park(whisk, 100000, 100000);
    closeTouchGate();
    hintLabel->setString(" ");
    for (engine::Sprite* s : {pieceBowl, pieceBowlRim})
        s->runAction(movesThrough(0.15f, {{1021, 234},
                                          {921, 234},
                                          {821, 234},
                                          {721, 234},
                                          {621, 234},
                                          {521, 234},
                                          {421, 234},
                                          {321, 234},
                                          {221, 234}}));
    // Nine points at 0.15 s make 1.35 s, so the plate sets off as the bowl arrives.
    after(1.35f, &IceCreamMakerClass1::step4Animation, "step4Animation");
    // Polls once a second for the end of the step, so the next step can start up to a second after
    // the last piece drops. Until a touch sets piecesNeeded, the check compares starting values,
    // which have to differ.
    schedule([this](float) { step4check(); }, 1.0f, "step4check");
}

void IceCreamMakerClass1::step4Animation() {
    releaseTextures();
    const Vec2 plate = at(kPlateX, kPlateY) + Vec2{kSlideStart, 0};
    piecePlate->setPosition(plate);
    piecePlateFront->setPosition(plate);
    hintLabel->setString(byFlavour(kFlavours, flavour).hint);
    const auto& pieces = fruitPieces[flavour];
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i]->setPosition(at(kHomes[i].x, kHomes[i].y) + Vec2{kSlideStart, 0});
    arrow->stopAllActions();
    arrow->setPosition(at(786, 366));
    arrow->setVisible(false);
    after(1.0f, &IceCreamMakerClass1::arrowAnimation, "arrowAnimation");
    // An interval of 0 runs the slide on every frame until step4Animation2 unschedules itself.
    schedule([this](float) { step4Animation2(); }, 0.0f, "step4Animation2");
}

// Places plate and pieces from one running offset instead of moving each by itself, so they keep
// their distances throughout the slide.
void IceCreamMakerClass1::step4Animation2() {
    slideOffset += kSlidePerFrame;
    const Vec2 shift{static_cast<float>(slideOffset), 0};
    piecePlate->setPosition(at(kPlateX + kSlideStart, kPlateY) - shift);
    piecePlateFront->setPosition(at(kPlateX + kSlideStart, kPlateY) - shift);
    const auto& pieces = fruitPieces[flavour];
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i]->setPosition(at(kHomes[i].x + kSlideStart, kHomes[i].y) - shift);
    // Tests for at or past home, since the steps need not land on it exactly. Starting from an
    // offset of 1, the twentieth call reaches 501, one unit beyond a 500-unit slide.
    if (piecePlate->getPositionX() <= at(kPlateX, kPlateY).x) {
        touchCheck();
        slideOffset = 1;
        unschedule("step4Animation2");
    }
}

void IceCreamMakerClass1::step4check() {
    if (piecesPlaced != piecesNeeded) return;
    hintLabel->setString(" ");
    arrow->stopAllActions();
    park(arrow, 100000, 100000);
    // The check must be taken off the schedule before the step changes, or it would find the
    // counts still equal a second later and call showStep5 again.
    unschedule("step4check");
    showStep5();
}

void IceCreamMakerClass1::step4TouchBegan() {
    const auto& pieces = fruitPieces[flavour];
    piecesNeeded = byFlavour(kFlavours, flavour).pieces;
    // Every piece is tested, so the highest index under the finger wins.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i]->getBoundingBox().containsPoint(touchLocation)) continue;
        bounceArrowAt(244, 408);
        dragItem = 5;
        grabbedPiece = static_cast<int>(i);
    }
}

void IceCreamMakerClass1::step4TouchMoved() {
    const auto& pieces = fruitPieces[flavour];
    const bool valid = grabbedPiece >= 0 && grabbedPiece < static_cast<int>(pieces.size());
    // A piece already in the bowl can be picked by a touch but does not follow the finger.
    if (dragItem == 5 && valid && piecePlaced[grabbedPiece] == 0)
        pieces[grabbedPiece]->setPosition(touchLocation);
}

// Settles the held piece: over the bowl it takes the next free place, elsewhere it goes back to
// its home. If piece 6 is dropped first, it lands on kPlaces[0] at (300, 234), and the following
// one takes kPlaces[1].
void IceCreamMakerClass1::step4TouchEnded() {
    const auto& pieces = fruitPieces[flavour];
    if (grabbedPiece == kNoPiece) return;
    if (grabbedPiece < 0 || grabbedPiece >= static_cast<int>(pieces.size())) return;
    engine::Sprite* piece = pieces[grabbedPiece];
    if (piece->getBoundingBox().intersectsRect(pieceBowl->getBoundingBox())) {
        // Keeps nextSlot inside kPlaces and stops a piece that is already placed from being
        // counted twice.
        if (nextSlot >= static_cast<int>(std::size(kPlaces)) || nextSlot >= static_cast<int>(pieces.size()) ||
            piecePlaced[grabbedPiece] == 1)
            return;
        playSound("tach.mp3");
        piece->setPosition(at(kPlaces[nextSlot].x, kPlaces[nextSlot].y));
        // Has to come before grabbedPiece is cleared, because kNoPiece is no valid index.
        piecePlaced[grabbedPiece] = 1;
        grabbedPiece = kNoPiece;
        ++nextSlot;
        ++piecesPlaced;
        bounceArrowAt(786, 366);
    } else {
        piece->setPosition(at(kHomes[grabbedPiece].x, kHomes[grabbedPiece].y));
    }
}

void IceCreamMakerClass1::publishStep4(engine::Inspector& out) const {
    out.set("grabbedPiece", grabbedPiece);
    out.set("piecesPlaced", piecesPlaced);
    out.set("piecesNeeded", piecesNeeded);
    out.set("nextSlot", nextSlot);
    out.set("slideOffset", slideOffset);
}
