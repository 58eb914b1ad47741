// Test helpers for the making scene: a fixture that starts a fresh making scene, design-point helpers that
// match the scene's 1026/1024 stretch, and a small runner that plays autoplayer moves through the harness.
#pragma once

// GameHarness.h uses std::nan without including <cmath> itself.
#include <cmath>

#include "GameHarness.h"
#include "app/Globals.h"
#include "autoplay/Autoplay.h"
#include "bridge/Host.h"
#include "making/IceCreamMakerClass1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace making_test {

// Where the making scene puts design point (x, y).
inline engine::Vec2 design(float x, float y) {
    return {x * 1026.0f / 1024.0f, y};
}

inline ::testing::AssertionResult near(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 0.05f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << actual.x << ", " << actual.y << "), expected ("
                                         << expected.x << ", " << expected.y << ")";
}

inline bool offScreen(engine::Vec2 p) {
    return p.x > 5000.0f || p.y > 5000.0f;
}

// A fresh engine with a new making scene running; sound on, tap permission on, no flavour yet.
class MakingTest : public ::testing::Test {
protected:
    void SetUp() override {
        check = 1;
        temp = 1;
        flavour_global = 0;
        bridge::clearHostCalls();
        h.run(IceCreamMakerClass1::createScene());
    }

    // The running making layer, nullptr if another scene runs.
    IceCreamMakerClass1* scene() { return dynamic_cast<IceCreamMakerClass1*>(h.layer()); }
    engine::Vec2 pos(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->getPosition() : engine::Vec2{};
    }
    std::string image(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->imageFile() : std::string();
    }
    // Waits out the chooser's delay and taps the flavour button.
    void choose(int flavour) {
        h.wait(1.7);
        h.tapNode(flavour == 5 ? "flavour5Button" : "flavour7Button");
    }
    // Starts a stopwatch at the current frame.
    void mark() { mark_ = h.director().getTotalFrames(); }
    // Frames since mark().
    int framesSinceMark() { return static_cast<int>(h.director().getTotalFrames() - mark_); }
    // Steps until `seconds` have passed since mark() (whole frames, rounded to the nearest).
    void until(double seconds) {
        const int target = static_cast<int>(std::lround(seconds * 60.0));
        while (framesSinceMark() < target)
            h.step();
    }
    // Presses and releases at the centre of `name` with no frame in between (the press acts at once).
    void press(const std::string& name) {
        engine::Vec2 c = h.centre(name);
        h.down(c.x, c.y);
        h.up(c.x, c.y);
    }
    // Steps frames until `done` holds (at most `seconds`); false on time-out.
    bool waitFor(const std::function<bool()>& done, double seconds = 20.0) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames && !done(); ++i)
            h.step();
        return done();
    }

    // Plays autoplayer moves in order until `stop` holds before a move; fails the test on a move that
    // never becomes possible.
    void play(const std::vector<autoplay::AutoMove>& moves, const std::function<bool()>& stop) {
        for (const autoplay::AutoMove& m : moves) {
            ASSERT_TRUE(waitFor([&] { return stop() || ready(m); }))
                << "move never became possible: " << m.note;
            if (stop()) return;
            perform(m);
        }
        ASSERT_TRUE(waitFor(stop)) << "the moves ended before the wanted state";
    }
    // Chooses `flavour` and plays the first steps until stage `stage` has begun and its gate is open.
    void reachStage(int flavour, int stage) {
        reach(flavour, [&] { return h.num("stage") == stage && h.num("touchGate") == 1; });
    }
    // Chooses `flavour` and plays the first steps until `stop` holds.
    void reach(int flavour, const std::function<bool()>& stop) {
        choose(flavour);
        play(autoplay::makingSteps1To4(flavour), stop);
    }

    harness::GameHarness h;

private:
    std::uint64_t mark_ = 0;
    bool ready(const autoplay::AutoMove& m) {
        if (!m.scene.empty() && h.sceneClass() != m.scene) return false;
        for (const autoplay::Await& a : m.until)
            if (h.num(a.key) != a.value) return false;
        if (m.gate && h.num("touchGate") != 1) return false;
        if (m.still && !m.node.empty()) {
            auto* s = h.director().getRunningScene();
            engine::Node* n = s ? s->findNode(m.node) : nullptr;
            if (!n || n->getNumberOfRunningActions() != 0) return false;
        }
        return true;
    }
    void perform(const autoplay::AutoMove& m) {
        switch (m.kind) {
        case autoplay::AutoMove::Kind::Tap:
            h.tapNode(m.node, m.offset);
            break;
        case autoplay::AutoMove::Kind::Drag: {
            engine::Vec2 from = h.centre(m.node);
            engine::Vec2 to = (m.target.empty() ? from : h.centre(m.target)) + m.offset;
            h.drag(from.x, from.y, to.x, to.y, m.seconds);
            break;
        }
        case autoplay::AutoMove::Kind::Wait:
            h.wait(m.seconds);
            break;
        case autoplay::AutoMove::Kind::Back:
            h.director().handleKeyReleased(engine::KeyCode::Back);
            break;
        }
        h.step();
    }
};

} // namespace making_test
