// Step 9, the extract (stage 9): the bottle comes down from the shelf, its cap falls off, the bottle is
// carried over the bowl and tapped to pour.
#pragma once

#include "making/steps/Station.h"

namespace making {

class ExtractStation final : public Station {
public:
    explicit ExtractStation(Kitchen& kitchen) : Station(kitchen, stage::kExtract) {}

    void build() override { createStep9(); }
    void show() override { showStep9(); }
    void hide() override { hideStep9(); }
    // The closed bottle (and the spare one) and the salt on the shelf, from step 1 on.
    void standOnShelf() override;
    void touchBegan() override { step9TouchBegan(); }
    void touchMoved() override { step9TouchMoved(); }
    void touchEnded() override { step9TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;

    // Station set-up at scene start: the extract bowl, bottle, cap, salt and the bowl's rim, parked.
    void createStep9();
    // Timer 3.0 s after the mixture pour: stage 9, the extract bowl on the table.
    void showStep9();
    // First tap on the bottle: it comes down from the shelf to the table.
    void step9Animation1();
    // Timer 0.8 s after step9Animation1: open-bottle image, the cap on top.
    void step9Animation();
    // Tap on the cap: it falls off beside the bottle.
    void step9Animation2();
    // The extract pour: flip-book on the bottle, step 10 after 2.85 s.
    void createStep9Animation();
    // Clears the step 9 objects (called by showStep10).
    void hideStep9();
    void step9TouchBegan();
    void step9TouchMoved();
    void step9TouchEnded();

    // Where the bottle is (published as `extractState`).
    enum class Extract { OnShelf = 0, OnTable = 1, CapOff = 2, OverBowl = 3 };
    Extract extractState = Extract::OnShelf;

private:
    // The bottle's cap. Owned by the scene graph.
    engine::Sprite* extractCap = nullptr;

public:
    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The bowl of steps 9 and 10.
        engine::Sprite* extractBowl;
        // The salt of step 10 (on the shelf at 0.4 from step 1 on).
        engine::Sprite* saltShaker;
        // The bowl's front rim (z-order 2).
        engine::Sprite* bowlRim;
    };
    Passes passes() const { return {extractBowl, saltShaker, bowlRim}; }
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 8: the pour of the mixture.
        engine::Sprite* mixturePour = nullptr;
        // From step 8: the baked bowl's first back part.
        engine::Sprite* bakedBowl1 = nullptr;
        // From step 8: the baked bowl's second back part.
        engine::Sprite* bakedBowl2 = nullptr;
        // From step 8: the baked bowl's front.
        engine::Sprite* bakedBowl3 = nullptr;
        // From the frame: the spare extract bottle on the shelf (a frame sprite).
        engine::Sprite* step9Chocolate01 = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station builds: the objects it passes on (see Passes) and the extract bottle. Owned by the
    // scene graph.
    engine::Sprite* extractBowl = nullptr;
    engine::Sprite* extractBottle = nullptr;
    engine::Sprite* saltShaker = nullptr;
    engine::Sprite* bowlRim = nullptr;
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
