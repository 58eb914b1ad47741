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
    void publish(engine::Inspector& out) const override;
    const char* laterHint() const override { return "Tap on the bowl to put it aside"; }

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
};

} // namespace making
