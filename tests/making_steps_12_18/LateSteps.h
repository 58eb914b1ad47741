// Test helpers for the making scene's last steps, on the shared making-scene fixture: choose a flavour and
// jump to a later step through its show operation, and record the pictures a sprite shows.
#pragma once

#include "MakingFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace late {

using makingtest::design;
using makingtest::near;
using makingtest::offScreen;

// Flavour ids and their display names for parameterised tests.
inline std::string flavourName(const ::testing::TestParamInfo<int>& testInfo) {
    return testInfo.param == 5 ? "chocolate" : "fuzzypeach";
}

// The stage whose step a test starts at (its station's show operation, e.g. showStep17 for 17).
using Show = int;

// A fresh engine with a new making scene running; sound on, tap permission on.
class LateStepsTest : public makingtest::MakingSceneTest {
protected:
    engine::Node* node(const std::string& name) { return h.node(name); }
    int z(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->z() : -1000;
    }
    float scale(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->scaleX() : -1.0f;
    }

    // Chooses `flavour` through the chooser's own operation, lets step 1's opening timers pass, then starts
    // a later step through `show` and waits until its objects have arrived and the gate is open.
    void startAt(int flavour, Show show) {
        if (flavour == 5)
            scene()->showChooseFlavour5();
        else
            scene()->showChooseFlavour7();
        h.wait(2.5);
        kitchen()->show(show);
        ASSERT_TRUE(waitFor([&] { return gateOpen() && stillAll(); })) << "the step never opened the gate";
    }

    // True when no node of the scene but the arrow runs an action (slides have ended).
    bool stillAll() {
        bool still = true;
        std::function<void(engine::Node*)> visit = [&](engine::Node* n) {
            if (n->name() != "arrow" && n->runningActions() != 0) still = false;
            for (engine::Node* c : n->children())
                visit(c);
        };
        if (auto* s = h.runner().runningScene()) visit(s);
        return still;
    }

    // Touch helpers at node centres (design space).
    void downOn(const std::string& name, engine::Point offset = {}) {
        engine::Point c = h.centre(name) + offset;
        h.down(c.x, c.y);
    }
    void slideTo(engine::Point p) { h.move(p.x, p.y); }
    void upAt(engine::Point p) { h.up(p.x, p.y); }
    // Carries a touch already down from `from` to `to` in `n` moves, a frame apart (no touch-up).
    void carry(engine::Point from, engine::Point to, int n = 10) {
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            h.step();
            h.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        }
    }

    // The pictures `name` shows over the next `seconds`, one entry per change (sampled every frame).
    std::vector<std::string> pictures(const std::string& name, double seconds) {
        std::vector<std::string> seen;
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) {
            h.step();
            const std::string now = image(name);
            if (seen.empty() || seen.back() != now) seen.push_back(now);
        }
        return seen;
    }

    // Plays autoplayer moves in order until `stop` holds before a move.
    void play(const std::vector<autoplay::AutoMove>& moves, const std::function<bool()>& stop) {
        playMoves(moves, stop);
    }
};

} // namespace late
