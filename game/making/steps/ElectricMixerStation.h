// Step 14, electric mixer (stage 14): the mixer interaction of step 12 with its own numbers, mixing the
// creamed mixture into the flavoured ice-cream mix.
#pragma once

#include "making/steps/MixerStation.h"

namespace making {

class ElectricMixerStation final : public MixerStation {
public:
    explicit ElectricMixerStation(Kitchen& kitchen);

    void build() override { createStep14(); }
    void show() override { showStep14(); }
    void hide() override { hideStep14(); }
    void publish(engine::Inspector& out) const override;
    // The mixing: completeStep14 after 6 s.
    std::optional<ClockRun> clockRun() override;

    // Station set-up at scene start: the mixture bowl, its rim, the mixer in the bowl and the mix, parked.
    void createStep14();
    // Timer 3.3 s after the cream pour: stage 14, the mixture bowl on the table, the mixer on the shelf.
    void showStep14();
    // The first tap on the mixer in stage 14: it comes down from the shelf to the table.
    void showStep14_1();
    // The switch tap in stage 14: mixer and mixing flip-books, the oven clock, step 15 after 6 s.
    void createStep14Animation();
    // Timer from WatchAction 6 s after the switch tap: the mixer stops (same frame, before showStep15).
    void completeStep14();
    // Called first by showStep15: clears the step 14 objects, mixer and switch back on the shelf.
    void hideStep14();
    // Step 14's pictures of the mixer standing in the bowl.
    void step14StandInBowl();

protected:
    void comesDown() override { showStep14_1(); }
    void standInBowl() override { step14StandInBowl(); }
    void switchTapped() override { createStep14Animation(); }
    engine::Sprite* raisedByDrag() override { return mixerInBowl; }

private:
    // The mixture with the cream poured in, before mixing; the bowl's front rim (z-order 1); the mixer
    // standing in the bowl (carries the mixer flip-book); the bowl's content while mixed (carries the
    // flavour's mixing flip-book). Owned by the scene graph.
    engine::Sprite* mixtureBowl14 = nullptr;
    engine::Sprite* mixerBowlRim = nullptr;
    engine::Sprite* mixerInBowl = nullptr;
    engine::Sprite* flavourMix = nullptr;

public:
    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 3: the zone over the bowl that the whisk and the electric mixer must touch.
        engine::Sprite* whiskZone = nullptr;
        // From step 9: the bowl of steps 9 and 10.
        engine::Sprite* extractBowl = nullptr;
        // From step 11: the bowl being whisked, later the mixture bowl of steps 13 and 14.
        engine::Sprite* whiskBowl = nullptr;
        // From step 12: the bowl of cream (steps 12 to 14).
        engine::Sprite* creamBowl = nullptr;
        // From step 12: the electric hand mixer (on the shelf at 0.4 from step 1 on, used by steps 12 and
        // 14).
        engine::Sprite* electricMixer = nullptr;
        // From step 12: the mixer's switch ("OFF.png" / "ON.png").
        engine::Sprite* mixerSwitch = nullptr;
        // From step 13: the mixture bowl's front rim over the cream pour.
        engine::Sprite* creamPourRim = nullptr;
    };
    void take(const Takes& objects) {
        from = objects;
        electricMixer = objects.electricMixer;
        mixerSwitch = objects.mixerSwitch;
        whiskZone = objects.whiskZone;
    }

private:
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
