// Step 5, condensed milk (stage 6): the milk bowl slides in, is dragged over the big bowl and tapped to pour.
#pragma once

#include "making/steps/Station.h"

#include <map>
#include <vector>

namespace making {

class CondensedMilkStation final : public Station {
public:
    explicit CondensedMilkStation(Kitchen& kitchen) : Station(kitchen, stage::kCondensedMilk) {}

    void build() override { createStep5(); }
    void show() override { showStep5(); }
    void hide() override { hideStep5(); }
    void touchBegan() override { step5TouchBegan(); }
    void touchMoved() override { step5TouchMoved(); }
    void touchEnded() override { step5TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;

    // Station set-up at scene start: the condensed-milk bowl, parked.
    void createStep5();
    // Starts step 5 (called when the last fruit piece is in): stage 6, the milk bowl slides in.
    void showStep5();
    // The milk pour: flip-book on the milk bowl, water sound after 0.9 s, step 6 after 2.2 s.
    void createStep5Animation();
    // Parks the step 4 and 5 objects (called by showStep6).
    void hideStep5();
    void step5TouchBegan();
    void step5TouchMoved();
    void step5TouchEnded();

    // Where the milk bowl is (published as `milkReady`).
    enum class Milk { Free = 0, OverBowl = 1 };
    Milk milkReady = Milk::Free;

private:
    // The drag object and the sprite of its pour flip-book. Owned by the scene graph.
    engine::Sprite* condensedMilkBowl = nullptr;

public:
    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 4: the pieces per flavour id (index i shows picture i + 1).
        const std::map<int, std::vector<engine::Sprite*>>* fruitPieces = nullptr;
        // From step 4: the bowl that receives the pieces.
        engine::Sprite* pieceBowl = nullptr;
        // From step 4: the rim of the bowl of pieces.
        engine::Sprite* pieceBowlRim = nullptr;
        // From step 4: the plate that carries the pieces in.
        engine::Sprite* piecePlate = nullptr;
        // From step 4: the front of the plate of pieces.
        engine::Sprite* piecePlateFront = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
