// Test helpers for the making scene's last steps: a fixture that starts a making scene, chooses a flavour and
// jumps to a later step through its show operation, design-point helpers matching the scene's 1026/1024
// stretch, a recorder of the pictures a sprite shows, and a runner for autoplayer moves.
#pragma once

#include "GameHarness.h"
#include "app/Globals.h"
#include "autoplay/Autoplay.h"
#include "bridge/Host.h"
#include "making/IceCreamMakerClass1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace late {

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

// Flavour ids and their display names for parameterised tests.
inline std::string flavourName(const ::testing::TestParamInfo<int>& info) {
    return info.param == 5 ? "chocolate" : "fuzzypeach";
}

using Show = void (IceCreamMakerClass1::*)();

// A fresh engine with a new making scene running; sound on, tap permission on.
class LateStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        check = 1;
        temp = 1;
        flavour_global = 0;
        bridge::clearHostCalls();
        h.run(IceCreamMakerClass1::createScene());
    }

    IceCreamMakerClass1* scene() { return dynamic_cast<IceCreamMakerClass1*>(h.layer()); }
    engine::Node* node(const std::string& name) { return h.node(name); }
    engine::Vec2 pos(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->getPosition() : engine::Vec2{};
    }
    std::string image(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->imageFile() : std::string();
    }
    int z(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->getLocalZOrder() : -1000;
    }
    float scale(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->getScaleX() : -1.0f;
    }
    bool gateOpen() { return h.num("touchGate") == 1; }

    // Chooses `flavour` through the chooser's own operation, lets step 1's opening timers pass, then starts
    // a later step through `show` and waits until its objects have arrived and the gate is open.
    void startAt(int flavour, Show show) {
        if (flavour == 5)
            scene()->showChooseFlavour5();
        else
            scene()->showChooseFlavour7();
        h.wait(2.5);
        (scene()->*show)();
        ASSERT_TRUE(waitFor([&] { return gateOpen() && stillAll(); })) << "the step never opened the gate";
    }

    // Steps frames until `done` holds (at most `seconds`); false on time-out.
    bool waitFor(const std::function<bool()>& done, double seconds = 20.0) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames && !done(); ++i)
            h.step();
        return done();
    }
    // True when no node of the scene but the arrow runs an action (slides have ended).
    bool stillAll() {
        bool still = true;
        std::function<void(engine::Node*)> visit = [&](engine::Node* n) {
            if (n->getName() != "arrow" && n->getNumberOfRunningActions() != 0) still = false;
            for (engine::Node* c : n->getChildren())
                visit(c);
        };
        if (auto* s = h.director().getRunningScene()) visit(s);
        return still;
    }

    // Touch helpers at node centres (design space).
    void downOn(const std::string& name, engine::Vec2 offset = {}) {
        engine::Vec2 c = h.centre(name) + offset;
        h.down(c.x, c.y);
    }
    void moveTo(engine::Vec2 p) { h.move(p.x, p.y); }
    void upAt(engine::Vec2 p) { h.up(p.x, p.y); }
    // Carries a touch already down from `from` to `to` in `n` moves, a frame apart (no touch-up).
    void carry(engine::Vec2 from, engine::Vec2 to, int n = 10) {
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;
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

    // Plays autoplayer moves in order until `stop` holds before a move; fails on a move that never becomes
    // possible.
    void play(const std::vector<autoplay::AutoMove>& moves, const std::function<bool()>& stop) {
        for (const autoplay::AutoMove& m : moves) {
            if (stop()) return;
            ASSERT_TRUE(waitFor([&] { return ready(m); }, 30.0)) << "move never became possible: " << m.note;
            perform(m);
        }
        ASSERT_TRUE(waitFor(stop)) << "the moves ended before the wanted state";
    }

    harness::GameHarness h;

private:
    bool ready(const autoplay::AutoMove& m) {
        if (!m.scene.empty() && h.sceneClass() != m.scene) return false;
        for (const autoplay::Await& a : m.until)
            if (h.num(a.key) != a.value) return false;
        if (m.gate && !gateOpen()) return false;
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

} // namespace late
