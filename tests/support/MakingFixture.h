// Shared fixture for the making scene's tests: a fresh making scene, design-point helpers that match the
// scene's 1026/1024 stretch of x, a frame stopwatch, and a runner that plays autoplayer moves through the
// harness's real input path until a wanted state holds.
#pragma once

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

namespace makingtest {

// Where the making scene puts design point (x, y).
inline engine::Point design(float x, float y) {
    return {x * 1026.0f / 1024.0f, y};
}

inline ::testing::AssertionResult near(engine::Point actual, engine::Point expected,
                                       float tolerance = 0.05f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << actual.x << ", " << actual.y << "), expected ("
                                         << expected.x << ", " << expected.y << ")";
}

// True for a node parked far outside the screen.
inline bool offScreen(engine::Point p) {
    return p.x > 5000.0f || p.y > 5000.0f;
}

// A fresh engine with a new making scene running; sound on, tap permission on, no flavour yet.
class MakingSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        check = 1;
        temp = 1;
        flavour_global = 0;
        bridge::clearHostCalls();
        h.run(IceCreamMakerClass1::createScene(h.engine()));
    }

    // The running making layer, nullptr if another scene runs.
    IceCreamMakerClass1* scene() { return dynamic_cast<IceCreamMakerClass1*>(h.layer()); }
    // What the running making scene's stations share, nullptr if another scene runs.
    making::Kitchen* kitchen() {
        IceCreamMakerClass1* s = scene();
        return s ? &s->kitchen() : nullptr;
    }
    // The sprite named `name` in the running scene, nullptr if there is none.
    engine::Sprite* sprite(const std::string& name) { return dynamic_cast<engine::Sprite*>(h.node(name)); }
    engine::Point pos(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->position() : engine::Point{};
    }
    std::string image(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->imageFile() : std::string();
    }
    bool gateOpen() { return h.num("touchGate") == 1; }
    // True when `name` exists and runs no action (it has stopped sliding in).
    bool still(const std::string& name) {
        auto* s = h.runner().runningScene();
        engine::Node* n = s ? s->find(name) : nullptr;
        return n && n->runningActions() == 0;
    }

    // Starts a stopwatch at the current frame.
    void mark() { mark_ = h.runner().frameCount(); }
    // Frames since mark().
    int framesSinceMark() { return static_cast<int>(h.runner().frameCount() - mark_); }
    // Steps until `seconds` have passed since mark() (whole frames, rounded to the nearest).
    void until(double seconds) {
        const int target = static_cast<int>(std::lround(seconds * 60.0));
        while (framesSinceMark() < target)
            h.step();
    }
    // Steps frames until `done` holds (at most `seconds`); false on time-out.
    bool waitFor(const std::function<bool()>& done, double seconds = 20.0) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames && !done(); ++i)
            h.step();
        return done();
    }

    // Plays moves[next...] in order, advancing `next`, until `stop` holds before a move; fails the test on
    // a move that never becomes possible within `timeout` seconds, or when the moves end first.
    void playMoves(const std::vector<autoplay::AutoMove>& moves, std::size_t& next,
                   const std::function<bool()>& stop, double timeout = 30.0) {
        for (; next < moves.size(); ++next) {
            const autoplay::AutoMove& m = moves[next];
            ASSERT_TRUE(waitFor([&] { return stop() || ready(m); }, timeout))
                << "move never became possible: " << m.note;
            if (stop()) return;
            perform(m);
        }
        ASSERT_TRUE(waitFor(stop)) << "the moves ended before the wanted state";
    }
    void playMoves(const std::vector<autoplay::AutoMove>& moves, const std::function<bool()>& stop) {
        std::size_t next = 0;
        playMoves(moves, next, stop);
    }

    harness::GameHarness h;

private:
    std::uint64_t mark_ = 0;
    // True when `m` may start now, as the autoplayer decides it.
    bool ready(const autoplay::AutoMove& m) {
        if (!m.scene.empty() && h.sceneClass() != m.scene) return false;
        for (const autoplay::Await& a : m.until)
            if (h.num(a.key) != a.value) return false;
        if (m.gate && !gateOpen()) return false;
        if (m.still && !m.node.empty() && !still(m.node)) return false;
        return true;
    }
    void perform(const autoplay::AutoMove& m) {
        switch (m.kind) {
        case autoplay::AutoMove::Kind::Tap:
            h.tapNode(m.node, m.offset);
            break;
        case autoplay::AutoMove::Kind::Drag: {
            engine::Point from = h.centre(m.node);
            engine::Point to = (m.target.empty() ? from : h.centre(m.target)) + m.offset;
            h.drag(from.x, from.y, to.x, to.y, m.seconds);
            break;
        }
        case autoplay::AutoMove::Kind::Wait:
            h.wait(m.seconds);
            break;
        case autoplay::AutoMove::Kind::Back:
            h.runner().keyUp(engine::Key::Back);
            break;
        }
        h.step();
    }
};

} // namespace makingtest
