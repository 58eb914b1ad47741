// Step 3, whisk (stage 4): the whisk slides in and is dragged to the bowl, which whisks; a tap on the bowl
// then puts it aside on the shelf.
#pragma once

#include "making/steps/Station.h"

namespace making {

class WhiskStation final : public Station {
public:
    explicit WhiskStation(Kitchen& kitchen) : Station(kitchen, stage::kWhisk) {}

    void build() override { createStep3(); }
    void show() override { showStep3(); }
    void touchBegan() override { step3TouchBegan(); }
    void touchMoved() override { step3TouchMoved(); }
    void touchEnded() override { step3TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;
    std::optional<Text> laterHint() const override { return Text::BowlAside; }

    // Station set-up at scene start: the mixture bowl, the whisk and its target zone, parked.
    void createStep3();
    // Timer 2.0 s after the water pour: stage 4, the whisk slides in.
    void showStep3();
    // The whisking: flip-book on the mixture bowl; the gate opens again after 2.25 s.
    void createStep3Animation();
    // Puts the whisked bowl aside on the shelf; step 4 follows after 0.47 s.
    void step3Animation1();
    void step3TouchBegan();
    void step3TouchMoved();
    void step3TouchEnded();

    // Whether the whisking has started (published as `whiskDone`).
    enum class Whisk { Free = 0, Whisked = 1 };
    Whisk whiskDone = Whisk::Free;

    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The whisked bowl, carried again in step 8.
        engine::Sprite* mixtureBowl;
        // The hand whisk of steps 3 and 11.
        engine::Sprite* whisk;
        // The zone over the bowl that the whisk and the electric mixer must touch.
        engine::Sprite* whiskZone;
    };
    Passes passes() const { return {mixtureBowl, whisk, whiskZone}; }
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 1: the empty bowl of steps 1 to 3.
        engine::Sprite* emptyBowls = nullptr;
        // From step 2: the bowl with the powder, target of the water pour.
        engine::Sprite* powderBowl = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station builds and passes on (see Passes). Owned by the scene graph.
    engine::Sprite* mixtureBowl = nullptr;
    engine::Sprite* whisk = nullptr;
    engine::Sprite* whiskZone = nullptr;
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
