// Test helpers for the making scene's frame and first steps, on the shared making-scene fixture.
#pragma once

#include "MakingFixture.h"

#include <functional>
#include <string>

namespace making_test {

using makingtest::design;
using makingtest::near;
using makingtest::offScreen;

class MakingTest : public makingtest::MakingSceneTest {
protected:
    // Waits out the chooser's delay and taps the flavour button.
    void choose(int flavour) {
        h.wait(1.7);
        h.tapNode(flavour == 5 ? "flavour5Button" : "flavour7Button");
    }
    // Presses and releases at the centre of `name` with no frame in between (the press acts at once).
    void press(const std::string& name) {
        engine::Point c = h.centre(name);
        h.down(c.x, c.y);
        h.up(c.x, c.y);
    }
    // Plays autoplayer moves in order until `stop` holds before a move.
    void play(const std::vector<autoplay::AutoMove>& moves, const std::function<bool()>& stop) {
        playMoves(moves, stop);
    }
    // Chooses `flavour` and plays the first steps until stage `stage` has begun and its gate is open.
    void reachStage(int flavour, int stage) {
        reach(flavour, [&] { return h.num("stage") == stage && gateOpen(); });
    }
    // Chooses `flavour` and plays the first steps until `stop` holds.
    void reach(int flavour, const std::function<bool()>& stop) {
        choose(flavour);
        play(autoplay::makingSteps1To4(flavour), stop);
    }
};

} // namespace making_test
