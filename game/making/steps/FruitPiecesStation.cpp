// Step 4, fruit pieces (stage 5): nine pieces dragged one by one from the plate into the bowl.
#include "making/steps/FruitPiecesStation.h"

#include <algorithm>
#include <iterator>

using engine::Point;

namespace making {

namespace {

// Moves nine pieces from a plate into a bowl and ends the step by counting them. showStep4 slides
// the bowl in and starts two timers: one leads to step4Animation, which slides the plate in frame
// by frame, the other polls step4check. The touch handlers share grabbedPiece, an index into the
// current flavour's pieces, and step4TouchEnded either returns that piece to the plate or puts it
// in the next free place. When piecesPlaced reaches piecesNeeded, the poll shows the next stage.
struct Step4Flavour {
    Flavour flavour;
    const char* pieceStem;
    int pieces;
    Text hint;
};
constexpr std::array<Step4Flavour, 2> kFlavours{{
    {Flavour::Chocolate, "chocolate_pics", 9, Text::PiecesChocolate},
    {Flavour::FuzzyPeach, "fuzzypeach_pics", 9, Text::PiecesPeach},
}};

// Where piece i rests on the plate (and returns after a missed drop), both flavours.
constexpr Point kHomes[] = {{752, 255}, {863, 244}, {740, 215}, {813, 218}, {812, 269},
                            {789, 242}, {710, 234}, {747, 205}, {770, 225}};
// Places in the bowl, filled in this order whatever piece is dropped.
constexpr Point kPlaces[] = {{300, 234}, {164, 244}, {260, 248}, {117, 248}, {234, 249},
                             {150, 261}, {285, 261}, {220, 270}, {200, 250}};
constexpr float kPlateX = 789, kPlateY = 223;
constexpr float kSlideStart = 500; // screen units right of home
// Covering 500 screen units at 25 a frame takes 20 frames.
constexpr int kSlidePerFrame = 25;
constexpr int kDraggedPiece = 5;

} // namespace

void FruitPiecesStation::createStep4() {
    k.releaseTextures();
    // The pieces of both flavours are built; the other methods use only the row of k.flavour. File
    // numbers start at 1 and indexes at 0, so piece 0 of chocolate is chocolate_pics1.png.
    for (const Step4Flavour& f : kFlavours) {
        const int id = flavourId(f.flavour);
        auto& pieces = fruitPieces[id];
        for (int i = 0; i < f.pieces; ++i) {
            const std::string name = "fruitPieces[" + std::to_string(id) + "][" + std::to_string(i) + "]";
            const std::string file = f.pieceStem + std::to_string(i + 1) + ".png";
            pieces.push_back(k.parkedSprite(file.c_str(), name.c_str(), 1));
        }
    }
    pieceBowl = k.parkedSprite("empty_chocolate_bowls_pics3.png", "pieceBowl", 0);
    pieceBowlRim = k.parkedSprite("empty_chocolate_bowls_pics4.png", "pieceBowlRim", 1);
    piecePlate = k.parkedSprite("empty_chocolate_bowls1.png", "piecePlate", 0);
    piecePlateFront = k.parkedSprite("empty_chocolate_bowls2.png", "piecePlateFront", 1);
}

void FruitPiecesStation::showStep4() {
    k.releaseTextures();
    k.stage = stage::kFruitPieces;
    // Stopped before parking, as an action still running could move the whisk out of its parked
    // place.
    from.whisk->stopActions();
    from.whisk->setRotation(0.0f);
    Kitchen::park(from.whisk);
    k.closeTouchGate();
    k.hintLabel->setText(" ");
    for (engine::Sprite* bowl : {pieceBowl, pieceBowlRim})
        bowl->run(k.bowlSlidesIn());
    after(1.35f, &FruitPiecesStation::step4Animation, "step4Animation");
    // Polls from the start of the step, so the next stage can come up to a second after the last
    // piece lands.
    k.every(1.0f, "step4check", [this] { step4check(); });
}

// Sets plate and pieces from their start positions each time rather than adding to the current
// ones, so they keep their spacing and no error builds up. The shift is subtracted after k.at, in
// screen units.
void FruitPiecesStation::placePlate(float shift) {
    const Point left{shift, 0};
    piecePlate->setPosition(k.at(kPlateX + kSlideStart, kPlateY) - left);
    piecePlateFront->setPosition(k.at(kPlateX + kSlideStart, kPlateY) - left);
    const auto& pieces = fruitPieces[flavourId(k.flavour)];
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i]->setPosition(k.at(kHomes[i].x + kSlideStart, kHomes[i].y) - left);
}

void FruitPiecesStation::step4Animation() {
    k.releaseTextures();
    const Point plate = k.at(kPlateX, kPlateY) + Point{kSlideStart, 0};
    piecePlate->setPosition(plate);
    piecePlateFront->setPosition(plate);
    k.showHint(byFlavour(kFlavours, k.flavour).hint);
    const auto& pieces = fruitPieces[flavourId(k.flavour)];
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i]->setPosition(k.at(kHomes[i]) + Point{kSlideStart, 0});
    k.arrow->stopActions();
    k.arrow->setPosition(k.at(786, 366));
    k.arrow->setVisible(false);
    k.after(1.0f, &Kitchen::arrowAnimation, "arrowAnimation");
    // An interval of 0 runs the slide step every frame until step4Animation2 cancels it.
    k.every(0.0f, "step4Animation2", [this] { step4Animation2(); });
}

void FruitPiecesStation::step4Animation2() {
    slideOffset += kSlidePerFrame;
    placePlate(static_cast<float>(slideOffset));
    // Tests the position with <= because a step of 25 may jump past the exact spot. Touches are
    // let in only now, so no piece can be grabbed while placePlate is still moving it.
    if (piecePlate->x() <= k.at(kPlateX, kPlateY).x) {
        k.touchCheck();
        slideOffset = 1;
        k.cancelTimer("step4Animation2");
    }
}

void FruitPiecesStation::step4check() {
    // piecesNeeded is filled in by step4TouchBegan. Until then it must differ from piecesPlaced,
    // or the step would end at the first poll without a piece moved.
    if (piecesPlaced != piecesNeeded) return;
    k.hintLabel->setText(" ");
    k.parkArrow();
    // Cancelled before the next stage is shown, otherwise the counts would still match and the
    // stage would be shown again a second later.
    k.cancelTimer("step4check");
    k.show(stage::kCondensedMilk);
}

void FruitPiecesStation::step4TouchBegan() {
    const auto& pieces = fruitPieces[flavourId(k.flavour)];
    piecesNeeded = byFlavour(kFlavours, k.flavour).pieces;
    // Every piece is tested, so the highest index under the finger wins.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!k.touched(pieces[i])) continue;
        k.bounceArrowAt(244, 408);
        k.dragItem = kDraggedPiece;
        grabbedPiece = static_cast<int>(i);
    }
}

// Uses find because operator[] could insert an entry and isn't available in a const method. Pieces
// already in the bowl still take touches, but step4TouchMoved doesn't move them.
bool FruitPiecesStation::takesTouchAt(engine::Point p) const {
    const auto found = fruitPieces.find(flavourId(k.flavour));
    if (found == fruitPieces.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [p](const engine::Sprite* piece) { return Kitchen::hits(piece, p); });
}

void FruitPiecesStation::step4TouchMoved() {
    const auto& pieces = fruitPieces[flavourId(k.flavour)];
    const bool valid = grabbedPiece >= 0 && grabbedPiece < static_cast<int>(pieces.size());
    if (k.dragItem == kDraggedPiece && valid && !piecePlaced[static_cast<std::size_t>(grabbedPiece)])
        pieces[static_cast<std::size_t>(grabbedPiece)]->setPosition(k.touchLocation);
}

void FruitPiecesStation::step4TouchEnded() {
    const auto& pieces = fruitPieces[flavourId(k.flavour)];
    if (grabbedPiece == kNoPiece) return;
    // Checked before the cast: a negative index would become a huge unsigned one.
    if (grabbedPiece < 0 || grabbedPiece >= static_cast<int>(pieces.size())) return;
    const auto index = static_cast<std::size_t>(grabbedPiece);
    engine::Sprite* piece = pieces[index];
    // Tested against the bowl sprite itself, not the drop zone that the powder and the extract
    // use.
    if (!Kitchen::meets(piece, pieceBowl)) {
        piece->setPosition(k.at(kHomes[index]));
        return;
    }
    // Keeps nextSlot inside kPlaces and stops a placed piece that is tapped again from being
    // counted twice.
    if (nextSlot >= static_cast<int>(std::size(kPlaces)) || nextSlot >= static_cast<int>(pieces.size()) ||
        piecePlaced[index])
        return;
    k.playSound("tach.mp3");
    // The place depends on the order of dropping, not on the piece: if piece 7 is dropped first,
    // it goes from (747, 205) to kPlaces[0] at (300, 234), and the next piece takes (164, 244).
    piece->setPosition(k.at(kPlaces[nextSlot]));
    piecePlaced[index] = true;
    // Clears the grab, so a later release that grabbed nothing returns early.
    grabbedPiece = kNoPiece;
    ++nextSlot;
    ++piecesPlaced;
    k.bounceArrowAt(786, 366);
}

void FruitPiecesStation::publish(engine::Inspector& out) const {
    out.set("grabbedPiece", grabbedPiece);
    out.set("piecesPlaced", piecesPlaced);
    out.set("piecesNeeded", piecesNeeded);
    out.set("nextSlot", nextSlot);
    out.set("slideOffset", slideOffset);
}

} // namespace making
