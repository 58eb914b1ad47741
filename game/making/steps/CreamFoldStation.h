// Step 13, folding the cream in (stage 13): the whipped cream moves aside, the mixture bowl comes down from
// the shelf, the cream is dragged over it and tapped to pour.
#pragma once

#include "making/steps/Station.h"

namespace making {

class CreamFoldStation final : public Station {
public:
    explicit CreamFoldStation(Kitchen& kitchen) : Station(kitchen, stage::kCreamFold) {}

    void build() override { createStep13(); }
    void show() override { showStep13(); }
    void touchBegan() override { step13TouchBegan(); }
    void touchMoved() override { step13TouchMoved(); }
    void touchEnded() override { step13TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;

    // Station set-up at scene start: the mixture bowl's front rim for the cream pour, parked.
    void createStep13();
    // Timer 6 s after the step 12 switch tap: the whipped cream moves aside, mixer and switch back on the
    // shelf.
    void showStep13();
    // Timer 0.6 s after showStep13: stage 13, the mixture bowl comes down from the shelf.
    void showStep13_1();
    // The pour of the cream into the mixture; step 14 after 3.3 s.
    void createStep13Animation();
    void step13TouchBegan();
    void step13TouchMoved();
    void step13TouchEnded();

    // Where the cream bowl is (published as `creamOverBowl`).
    enum class Cream { Free = 0, OverBowl = 1 };
    Cream creamOverBowl = Cream::Free;

    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The mixture bowl's front rim over the cream pour.
        engine::Sprite* creamPourRim;
    };
    Passes passes() const { return {creamPourRim}; }
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 9: the bowl's front rim (z-order 2).
        engine::Sprite* bowlRim = nullptr;
        // From step 11: the bowl being whisked, later the mixture bowl of steps 13 and 14.
        engine::Sprite* whiskBowl = nullptr;
        // From step 12: the bowl of cream (steps 12 to 14).
        engine::Sprite* creamBowl = nullptr;
        // From step 12: the electric hand mixer (on the shelf at 0.4 from step 1 on, used by steps 12 and
        // 14).
        engine::Sprite* electricMixer = nullptr;
        // From step 12: the mixer's switch ("OFF.png" / "ON.png").
        engine::Sprite* mixerSwitch = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station builds and passes on (see Passes). Owned by the scene graph.
    engine::Sprite* creamPourRim = nullptr;
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
