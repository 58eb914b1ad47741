// Step 4, fruit pieces (stage 5): the bowl and a plate of nine pieces slide in; each piece dragged into the
// bowl lands on the next place of a fixed pattern; a one-second check starts step 5 once all are in.
#pragma once

#include "making/steps/Station.h"

#include <map>
#include <vector>

#include <array>

namespace making {

class FruitPiecesStation final : public Station {
public:
    explicit FruitPiecesStation(Kitchen& kitchen) : Station(kitchen, stage::kFruitPieces) {}

    void build() override { createStep4(); }
    void show() override { showStep4(); }
    void touchBegan() override { step4TouchBegan(); }
    void touchMoved() override { step4TouchMoved(); }
    void touchEnded() override { step4TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;

    // Station set-up at scene start: both flavours' pieces, the bowl, its rim, the plate and its front.
    void createStep4();
    // Timer 0.47 s after the step 3 bowl was tapped: stage 5, the bowl slides in, the one-second check.
    void showStep4();
    // Timer 1.35 s after showStep4: hint, plate and pieces wait to the right, the per-frame slide starts.
    void step4Animation();
    // Per-frame slide of the plate and the pieces, 25 screen units a frame; opens the gate at the end.
    void step4Animation2();
    // Every 1.0 s: once every piece is in the bowl, step 5 begins.
    void step4check();
    void step4TouchBegan();
    void step4TouchMoved();
    void step4TouchEnded();

    // The index grabbedPiece holds after a successful drop (no piece).
    static constexpr int kNoPiece = 100000;
    // Index of the piece last grabbed.
    int grabbedPiece = 0;
    // Pieces dropped into the bowl so far.
    int piecesPlaced = 0;
    // Pieces to drop; a huge number until the first touch of the step sets the flavour's count.
    int piecesNeeded = 1000000;
    // Whether the piece with that index lies in the bowl.
    std::array<bool, 11> piecePlaced{};
    // Index of the next free place in the bowl.
    int nextSlot = 0;
    // Screen units the plate and the pieces have moved left during the slide; 1 when no slide runs.
    int slideOffset = 1;

private:
    // Places the plate, its front and the flavour's pieces `shift` screen units left of where they rest
    // plus the slide's start.
    void placePlate(float shift);

public:
    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The pieces per flavour id (index i shows picture i + 1).
        const std::map<int, std::vector<engine::Sprite*>>* fruitPieces;
        // The bowl that receives the pieces.
        engine::Sprite* pieceBowl;
        // The rim of the bowl of pieces.
        engine::Sprite* pieceBowlRim;
        // The plate that carries the pieces in.
        engine::Sprite* piecePlate;
        // The front of the plate of pieces.
        engine::Sprite* piecePlateFront;
    };
    Passes passes() const { return {&fruitPieces, pieceBowl, pieceBowlRim, piecePlate, piecePlateFront}; }
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 3: the hand whisk of steps 3 and 11.
        engine::Sprite* whisk = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station builds and passes on (see Passes). Owned by the scene graph.
    std::map<int, std::vector<engine::Sprite*>> fruitPieces;
    engine::Sprite* pieceBowl = nullptr;
    engine::Sprite* pieceBowlRim = nullptr;
    engine::Sprite* piecePlate = nullptr;
    engine::Sprite* piecePlateFront = nullptr;
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
