// Steps 15 and 16, container (both in stage 15; closing the lid has no stage of its own): the container
// comes down from the shelf, its lid comes off, the mixed bowl is dragged over it and poured, and the lid
// is tapped to close it.
#pragma once

#include "making/steps/Station.h"

namespace making {

class ContainerStation final : public Station {
public:
    explicit ContainerStation(Kitchen& kitchen) : Station(kitchen, stage::kContainer) {}

    void build() override { createStep15(); }
    void show() override { showStep15(); }
    // The closed container on the shelf, small, from step 1 on.
    void standOnShelf() override;
    void touchBegan() override { step15TouchBegan(); }
    void touchMoved() override { step15TouchMoved(); }
    void touchEnded() override { step15TouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;
    void publish(engine::Inspector& out) const override;
    std::optional<Text> laterHint() const override { return Text::ContainerClose; }

    // Station set-up at scene start: the mixed bowl, the container (closed, open, lid) and the pour, parked.
    void createStep15();
    // Timer 6 s after the step 14 switch tap: stage 15, step 14 cleared, the mixed bowl moves aside.
    void showStep15();
    // Timer 0.5 s after showStep15: the closed container comes down to the table.
    void showStep15_1();
    // The pour tap: the pour flip-book; the filled container after 3.15 s.
    void createStep15Animation();
    // Timer 3.15 s after the pour tap: the filled, open container (cuts the pour flip-book short); touch on.
    void createStep15Animation1();
    // The lid tap: the container is closed; step 17 after 0.5 s.
    void createStep15Animation2();
    void step15TouchBegan();
    void step15TouchMoved();
    void step15TouchEnded();

    // The container's progress (published as `containerState`).
    enum class Container { Closed = 0, Open = 1, BowlGrabbed = 2, BowlOver = 3, Poured = 4 };
    Container containerState = Container::Closed;

private:
    // Carries the pour flip-book. Owned by the scene graph.
    engine::Sprite* containerPour = nullptr;

public:
    // ---- hand-over ----------------------------------------------------------------------------------------
    // What this station passes on (the hand-over, Station.h).
    struct Passes {
        // The mixed bowl.
        engine::Sprite* mixedBowl;
        // The closed empty container (on the shelf from step 1 on).
        engine::Sprite* closedContainer;
        // The container's lid (turned 180 at creation).
        engine::Sprite* containerLid;
        // The open container, later filled, closed, frozen and scooped (steps 17 and 18).
        engine::Sprite* openContainer;
    };
    Passes passes() const { return {mixedBowl, closedContainer, containerLid, openContainer}; }

private:
    // What this station builds and passes on (see Passes). Owned by the scene graph.
    engine::Sprite* mixedBowl = nullptr;
    engine::Sprite* closedContainer = nullptr;
    engine::Sprite* containerLid = nullptr;
    engine::Sprite* openContainer = nullptr;
};

} // namespace making
