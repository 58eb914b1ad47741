// Step 1, flavour powder (stage 2): the bowl and the pack slide in, the pack is dragged over the bowl and
// tapped to pour. Also lays out, once, the shelf objects of later steps and the drop zone over the bowl.
#pragma once

#include "making/steps/Station.h"

namespace making {

class FlavourPowderStation final : public Station {
public:
    explicit FlavourPowderStation(Kitchen& kitchen) : Station(kitchen, stage::kFlavourPowder) {}

    void build() override { createStep1(); }
    void show() override { showStep1(); }
    void touchBegan() override { step1TouchBegan(); }
    void touchMoved() override { step1TouchMoved(); }
    void touchEnded() override { step1TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;

    // Station set-up at scene start: the pack and the empty bowl, parked.
    void createStep1();
    // Starts step 1 after the flavour choice: flavour images, shelf layout, the bowl slides in.
    void showStep1();
    // Timer 2.0 s after showStep1: stage 2, the pack slides in, hint and arrow.
    void step1Animation();
    // The pour: flip-book on the pack, then step 2 after 2.4 s.
    void createStep1Animation();
    void step1TouchBegan();
    void step1TouchMoved();
    void step1TouchEnded();

    // Where the pack is (published as `packOverBowl`).
    enum class Pack { Free = 0, OverBowl = 1 };
    Pack packOverBowl = Pack::Free;

    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The flavour-powder pack.
        engine::Sprite* flavourPack;
        // The empty bowl of steps 1 to 3.
        engine::Sprite* emptyBowls;
    };
    Passes passes() const { return {flavourPack, emptyBowls}; }

private:
    // What this station builds and passes on (see Passes). Owned by the scene graph.
    engine::Sprite* flavourPack = nullptr;
    engine::Sprite* emptyBowls = nullptr;
};

} // namespace making
