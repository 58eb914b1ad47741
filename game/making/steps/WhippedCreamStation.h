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
    engine::Sprite* raisedByDrag() override { return k.shelf.electricMixer; }
};

} // namespace making
