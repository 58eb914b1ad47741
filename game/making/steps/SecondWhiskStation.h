// Step 11, whisk (stage 11): the hand whisk is dragged into the bowl, which whisks, and the bowl is tapped
// aside onto the shelf.
#pragma once

#include "making/steps/Station.h"

namespace making {

class SecondWhiskStation final : public Station {
public:
    explicit SecondWhiskStation(Kitchen& kitchen) : Station(kitchen, stage::kSecondWhisk) {}

    void build() override { createStep11(); }
    void show() override { showStep11(); }
    void touchBegan() override { step11TouchBegan(); }
    void touchMoved() override { step11TouchMoved(); }
    void touchEnded() override { step11TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;
    std::optional<Text> laterHint() const override { return Text::BowlAside; }

    // Station set-up at scene start: the bowl being whisked, parked.
    void createStep11();
    // Timer 1.5 s after the salt pour: stage 11, the whisk slides in.
    void showStep11();
    // The whisking (started during the drag): flip-book on whiskBowl, the gate opens after 2.0 s.
    void createStep11Animation();
    // Tap on the whisked bowl: it shrinks onto the shelf, step 12 after 0.47 s.
    void step11Action1();
    void step11TouchBegan();
    void step11TouchMoved();
    void step11TouchEnded();

    // Where the whisking is (published as `whiskState`).
    enum class Whisk { Free = 0, Whisking = 1, Aside = 2 };
    Whisk whiskState = Whisk::Free;

    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The bowl being whisked, later the mixture bowl of steps 13 and 14.
        engine::Sprite* whiskBowl;
    };
    Passes passes() const { return {whiskBowl}; }
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 3: the hand whisk of steps 3 and 11.
        engine::Sprite* whisk = nullptr;
        // From step 3: the zone over the bowl that the whisk and the electric mixer must touch.
        engine::Sprite* whiskZone = nullptr;
        // From step 4: the rim of the bowl of pieces.
        engine::Sprite* pieceBowlRim = nullptr;
        // From step 8: the baked bowl's front.
        engine::Sprite* bakedBowl3 = nullptr;
        // From step 9: the bowl of steps 9 and 10.
        engine::Sprite* extractBowl = nullptr;
        // From step 9: the salt of step 10 (on the shelf at 0.4 from step 1 on).
        engine::Sprite* saltShaker = nullptr;
        // From step 9: the bowl's front rim (z-order 2).
        engine::Sprite* bowlRim = nullptr;
        // From the frame: the spare salt on the shelf (a frame sprite).
        engine::Sprite* saltBottle = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station builds and passes on (see Passes). Owned by the scene graph.
    engine::Sprite* whiskBowl = nullptr;
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
