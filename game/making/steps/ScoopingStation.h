// Step 18, scooping and hand-over (stage 18): drag the scoop onto the frozen container, carry the loaded
// scoop to the serving bowl, tap to drop the ice ball, tap the finish button to go on to the decoration.
#pragma once

#include "making/steps/Station.h"

namespace making {

class ScoopingStation final : public Station {
public:
    explicit ScoopingStation(Kitchen& kitchen) : Station(kitchen, stage::kScooping) {}

    void build() override { createStep18(); }
    void show() override { showStep18(); }
    void touchBegan() override { step18TouchBegan(); }
    void touchMoved() override { step18TouchMoved(); }
    void touchEnded() override { step18TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;
    std::optional<Text> laterHint() const override { return Text::ScoopToBowl; }

    // Station set-up at scene start: the scooped container, the loaded scoop, the serving bowl, the ice ball
    // and the finish button, parked (the empty scoop is built by createStep17).
    void createStep18();
    // The lid tap at the end of step 17: stage 18, the scoop slides in.
    void showStep18();
    // The scoop met the container: the scooping flip-book, the serving bowl slides in.
    void step18Animation();
    // The first move after the scooping: the loaded scoop is handed to the player.
    void step18Animation1();
    // The ice ball is in the bowl: the table is cleared and the finish button shown.
    void step18complete();
    void step18TouchBegan();
    void step18TouchMoved();
    void step18TouchEnded();

    // Where the scoop is (published as `scoopState`).
    enum class Scoop { Free = 0, Scooping = 1, Loaded = 2, InBowl = 3 };
    Scoop scoopState = Scoop::Free;

private:
    // The open container while it is scooped (carries the scooping flip-book), the scoop carrying the ice
    // ball, the serving bowl (its box is the drop target) and its second layer, the ice ball shown in the
    // bowl, and the plain sprite used as the finish button (hit by its box). Owned by the scene graph.
    engine::Sprite* scoopedContainer = nullptr;
    engine::Sprite* loadedScoop = nullptr;
    engine::Sprite* servingBowl = nullptr;
    engine::Sprite* servingBowlFront = nullptr;
    engine::Sprite* iceBall = nullptr;
    engine::Sprite* finishButton = nullptr;

public:
    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station takes from other steps (the hand-over, Station.h).
    struct Takes {
        // From step 15: the container's lid (turned 180 at creation).
        engine::Sprite* containerLid = nullptr;
        // From step 15: the open container, later filled, closed, frozen and scooped (steps 17 and 18).
        engine::Sprite* openContainer = nullptr;
        // From step 17: the empty ice-cream scoop of step 18.
        engine::Sprite* scoopSpoon = nullptr;
    };
    void take(const Takes& objects) { from = objects; }

private:
    // What this station was handed (see Takes).
    Takes from;
};

} // namespace making
