// The electric-mixer interaction that steps 12 and 14 share: tap the mixer on the shelf to bring it down,
// drag it into the bowl, tap its switch; it runs for 6 s while the oven clock turns. Each of the two
// stations gives its own numbers and pictures.
#pragma once

#include "making/steps/Station.h"

namespace making {

class MixerStation : public Station {
public:
    // Where the mixer is (published by each station under its own key).
    enum class Mixer { OnShelf = 0, OnTable = 1, InBowl = 2, Running = 3 };
    Mixer mixer = Mixer::OnShelf;

    void touchBegan() override { mixerTouchBegan(); }
    void touchMoved() override { mixerTouchMoved(); }
    void touchEnded() override { mixerTouchEnded(); }
    bool takesTouchAt(engine::Point p) const override;

    // Everything in which the two mixer stations differ.
    struct Numbers {
        int grabbedId;                // dragItem value while the mixer may be carried
        engine::Point switchShelf;    // first stop of the switch on its way down (design)
        engine::Point switchOnTable;  // its last stop, beside the mixer on the table
        engine::Point zone;           // where whiskZone waits over the bowl (design)
        Text dragHint;                // hint once the mixer stands on the table
        engine::Point arrowOverMixer; // arrow over the mixer on the table (design)
        engine::Point arrowOverBowl;  // arrow over the bowl once the mixer is grabbed
        Text switchOnHint;            // hint once the mixer stands in the bowl
        engine::Point switchInBowl;   // the switch beside the mixer in the bowl (design)
    };

protected:
    // The arrow over the mixer on the shelf, left of the hanging ladles and its tip above the mixer (design).
    static constexpr engine::Point kArrowOverShelfMixer{742, 562};

    MixerStation(Kitchen& kitchen, int stageValue, const Numbers& numbers)
        : Station(kitchen, stageValue), numbers_(numbers) {}

    // The first tap: the station's showStepN_1.
    virtual void comesDown() = 0;
    // The station's pictures of the mixer standing in the bowl.
    virtual void standInBowl() = 0;
    // The switch tap: the station's run (createStepNAnimation).
    virtual void switchTapped() = 0;
    // The node a carrying move reorders to z-order 1.
    virtual engine::Sprite* raisedByDrag() = 0;

    // The mixer and its switch come down from the shelf to the table.
    void mixerComesDown();
    void mixerTouchBegan();
    void mixerTouchMoved();
    void mixerTouchEnded();
    // First moves of a mixer run: hint cleared, touch off, texture release, the mixer's sound.
    void mixerRunStarts();
    // The oven clock beside the bowl and WatchAction, which schedules the station's completeStepN after 6 s.
    void mixerRunClock();
    // The mixer stops: touch on, switch off, clock parked.
    void mixerSwitchOff();

    // The electric mixer and its switch, built by step 12's station and handed to step 14's; the zone over
    // the bowl that the mixer must touch, handed to both by step 3's. Owned by the scene graph.
    engine::Sprite* electricMixer = nullptr;
    engine::Sprite* mixerSwitch = nullptr;
    engine::Sprite* whiskZone = nullptr;

private:
    void mixerStandsInBowl();
    const Numbers& numbers_;
};

} // namespace making
