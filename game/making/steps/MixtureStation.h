// Step 8, the mixture (stage 8): the baked bowl is on the table; the flavour mixture is dragged over it and
// tapped to pour.
#pragma once

#include "making/steps/Station.h"

namespace making {

class MixtureStation final : public Station {
public:
    explicit MixtureStation(Kitchen& kitchen) : Station(kitchen, stage::kMixture) {}

    void build() override { createStep8(); }
    void show() override { showStep8(); }
    void touchBegan() override { step8TouchBegan(); }
    void touchMoved() override { step8TouchMoved(); }
    void touchEnded() override { step8TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;

    // Station set-up at scene start: the mixture pour sprite and the three parts of the baked bowl, parked.
    void createStep8();
    // Timer 1 s after the empty oven was closed: stage 8, the baked bowl on the table, the mixture bowl
    // slides in.
    void showStep8();
    // The mixture pour: flip-book on mixturePour, water sound after 1.35 s, step 9 after 3.0 s.
    void createStep8Animation();
    void step8TouchBegan();
    void step8TouchMoved();
    void step8TouchEnded();

    // Where the mixture bowl is (published as `mixtureReady`).
    enum class Mixture { Free = 0, OverBowl = 1 };
    Mixture mixtureReady = Mixture::Free;

    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The pour of the mixture.
        engine::Sprite* mixturePour;
        // The baked bowl's first back part.
        engine::Sprite* bakedBowl1;
        // The baked bowl's second back part.
        engine::Sprite* bakedBowl2;
        // The baked bowl's front.
        engine::Sprite* bakedBowl3;
    };
    Passes passes() const { return {mixturePour, bakedBowl1, bakedBowl2, bakedBowl3}; }
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 3: the whisked bowl, carried again in step 8.
        engine::Sprite* mixtureBowl = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station builds and passes on (see Passes). Owned by the scene graph.
    engine::Sprite* mixturePour = nullptr;
    engine::Sprite* bakedBowl1 = nullptr;
    engine::Sprite* bakedBowl2 = nullptr;
    engine::Sprite* bakedBowl3 = nullptr;
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
