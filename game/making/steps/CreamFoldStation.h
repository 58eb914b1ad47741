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
};

} // namespace making
