// Step 12, whipped cream (stage 12): the cream bowl slides in; the electric mixer comes down from the shelf,
// is dragged into the cream and switched on; it whips for 6 s on the oven clock.
#pragma once

#include "making/steps/MixerStation.h"

namespace making {

class WhippedCreamStation final : public MixerStation {
public:
    explicit WhippedCreamStation(Kitchen& kitchen);

    void build() override { createStep12(); }
    void show() override { showStep12(); }
    // The mixer and its switch on the shelf, small, from step 1 on.
    void standOnShelf() override;
    void publish(engine::Inspector& out) const override;
    const char* laterHint() const override { return "Tap on the Electric mixture"; }
    // The whipping: completeStep12 after 6 s.
    std::optional<ClockRun> clockRun() override;

    // Station set-up at scene start: the cream bowl, the electric mixer and its switch, parked.
    void createStep12();
    // Timer 0.47 s after the step 11 bowl was tapped: stage 12, the cream bowl slides in.
    void showStep12();
    // The first tap on the mixer in stage 12: it comes down from the shelf to the table.
    void showStep12_1();
    // The switch tap in stage 12: the whipping flip-book, the oven clock, step 13 after 6 s.
    void createStep12Animation();
    // Timer from WatchAction 6 s after the switch tap: the mixer stops (same frame, before showStep13).
    void completeStep12();
    // Step 12's pictures of the mixer standing in the cream.
    void step12StandInBowl();

protected:
    void comesDown() override { showStep12_1(); }
    void standInBowl() override { step12StandInBowl(); }
    void switchTapped() override { createStep12Animation(); }
    engine::Sprite* raisedByDrag() override { return electricMixer; }

public:
    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The bowl of cream (steps 12 to 14).
        engine::Sprite* creamBowl;
        // The electric hand mixer (on the shelf at 0.4 from step 1 on, used by steps 12 and 14).
        engine::Sprite* electricMixer;
        // The mixer's switch ("OFF.png" / "ON.png").
        engine::Sprite* mixerSwitch;
    };
    Passes passes() const { return {creamBowl, electricMixer, mixerSwitch}; }
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 3: the zone over the bowl that the whisk and the electric mixer must touch.
        engine::Sprite* whiskZone = nullptr;
        // From step 4: the rim of the bowl of pieces.
        engine::Sprite* pieceBowlRim = nullptr;
        // From step 8: the baked bowl's front.
        engine::Sprite* bakedBowl3 = nullptr;
        // From step 9: the bowl's front rim (z-order 2).
        engine::Sprite* bowlRim = nullptr;
    };
    void take(const Takes& objects) {
        from = objects;
        whiskZone = objects.whiskZone;
    }

private:
    // What this station builds and passes on (see Passes). Owned by the scene graph.
    engine::Sprite* creamBowl = nullptr;
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
