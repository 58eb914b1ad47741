// Step 2, hot water (stage 3): the hot water slides in, is dragged over the powder bowl and tapped to pour.
#pragma once

#include "making/steps/Station.h"

namespace making {

class HotWaterStation final : public Station {
public:
    explicit HotWaterStation(Kitchen& kitchen) : Station(kitchen, stage::kHotWater) {}

    void build() override { createStep2(); }
    void show() override { showStep2(); }
    void touchBegan() override { step2TouchBegan(); }
    void touchMoved() override { step2TouchMoved(); }
    void touchEnded() override { step2TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;

    // Station set-up at scene start: the powder bowl and the hot water, parked.
    void createStep2();
    // Timer 2.4 s after the powder pour: stage 3, the hot water slides in.
    void showStep2();
    // The water pour: flip-book on the powder bowl, then step 3 after 2.0 s.
    void createStep2Animation();
    void step2TouchBegan();
    void step2TouchMoved();
    void step2TouchEnded();

    // Where the hot water is (published as `waterOverBowl`).
    enum class Water { Free = 0, OverBowl = 1 };
    Water waterOverBowl = Water::Free;

private:
    // The hot water bowl, the drag object. Owned by the scene graph.
    engine::Sprite* hotWaterBowl = nullptr;

public:
    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The bowl with the powder, target of the water pour.
        engine::Sprite* powderBowl;
    };
    Passes passes() const { return {powderBowl}; }
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 1: the flavour-powder pack.
        engine::Sprite* flavourPack = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station builds and passes on (see Passes). Owned by the scene graph.
    engine::Sprite* powderBowl = nullptr;
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
