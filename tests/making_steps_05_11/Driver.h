// Test helpers for steps 5 to 11 of the making scene, on the shared making-scene fixture: start at step 5
// (flavour chosen, step 1's own timers run out, then showStep5) and play this part's autoplayer moves until a
// wanted state holds (and go on from there).
#pragma once

#include "MakingFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace steps5to11 {

using makingtest::design;
using makingtest::near;
using makingtest::offScreen;

inline const char* flavourName(int id) {
    return id == 5 ? "chocolate" : "fuzzy_peach";
}

class Steps5To11Test : public makingtest::MakingSceneTest {
protected:
    void SetUp() override {
        MakingSceneTest::SetUp();
        h.step();
    }

    // 1 once `file` has been played in this run (the engine lists each file once, at its first play).
    long played(const std::string& file) {
        const auto& files = h.engine().sound().playedFiles();
        return std::count(files.begin(), files.end(), file);
    }
    // Copies of `file` started within the last `seconds` and still live.
    long startedWithin(const std::string& file, double seconds) {
        const auto& live = h.engine().sound().liveEffects();
        return std::count_if(live.begin(), live.end(), [&](const engine::LiveEffect& e) {
            return e.file == file && e.played <= seconds;
        });
    }
    void tapAt(engine::Point p) { h.tap(p.x, p.y); }

    // Chooses the flavour, lets step 1's own timers run out, then starts step 5 and waits for its gate.
    void startAtStep5(int flavour) {
        if (flavour == 5)
            scene()->showChooseFlavour5();
        else
            scene()->showChooseFlavour7();
        ASSERT_TRUE(waitFor([&] { return h.num("stage") == 2 && h.num("touchGate") == 1; }));
        h.wait(0.5);
        kitchen()->show(making::stage::kCondensedMilk);
        ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1 && still("condensedMilkBowl"); }));
    }
    // Starts at step 5 and plays this part's moves until `stop` holds.
    void reach(int flavour, const std::function<bool()>& stop) {
        startAtStep5(flavour);
        moves_ = autoplay::makingSteps5To11(flavour);
        next_ = 0;
        playOn(stop);
    }
    // Leaves out the next move of the last reach() (the test has made it by hand).
    void skipMove() { ++next_; }
    // Goes on playing the moves of the last reach() from where they stopped, until `stop` holds.
    void playOn(const std::function<bool()>& stop) { playMoves(moves_, next_, stop, 20.0); }
    // Like reach, then waits until the gate is open and `node` has stopped moving.
    void reachStill(int flavour, const std::function<bool()>& stop, const std::string& node) {
        reach(flavour, stop);
        ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1 && still(node); }));
    }

private:
    std::vector<autoplay::AutoMove> moves_;
    std::size_t next_ = 0;
};

} // namespace steps5to11
