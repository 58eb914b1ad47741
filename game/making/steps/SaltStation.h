// Step 10, salt (stage 10): the salt comes down from the shelf, is carried over the bowl and sprinkled in.
#pragma once

#include "making/steps/Station.h"

namespace making {

class SaltStation final : public Station {
public:
    explicit SaltStation(Kitchen& kitchen) : Station(kitchen, stage::kSalt) {}

    void show() override { showStep10(); }
    void touchBegan() override { step10TouchBegan(); }
    void touchMoved() override { step10TouchMoved(); }
    void touchEnded() override { step10TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;

    // Timer 2.85 s after the extract pour: stage 10, the salt on the shelf.
    void showStep10();
    // The salt pour: flip-book on the salt, step 11 after 1.5 s.
    void createStep10Animation();
    void step10TouchBegan();
    void step10TouchMoved();
    void step10TouchEnded();

    // Where the salt is (published as `saltState`).
    enum class Salt { OnShelf = 0, ComingDown = 1, OnTable = 2, OverBowl = 3 };
    Salt saltState = Salt::OnShelf;

    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 9: the bowl of steps 9 and 10.
        engine::Sprite* extractBowl = nullptr;
        // From step 9: the salt of step 10 (on the shelf at 0.4 from step 1 on).
        engine::Sprite* saltShaker = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
