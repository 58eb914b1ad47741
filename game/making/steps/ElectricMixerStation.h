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
};

} // namespace making
