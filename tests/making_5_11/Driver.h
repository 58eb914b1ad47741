// Test helpers for steps 5 to 11 of the making scene: a fixture that starts a fresh making scene at step 5
// (flavour chosen, step 1's own timers run out, then showStep5), design-point helpers that match the
// scene's 1026/1024 stretch, and a runner that plays autoplayer moves through the harness until a wanted
// state holds (and goes on from there).
#pragma once

#include <cmath>

#include "GameHarness.h"
#include "app/Globals.h"
#include "autoplay/Autoplay.h"
#include "making/IceCreamMakerClass1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace steps5to11 {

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

inline const char* flavourName(int id) {
    return id == 5 ? "chocolate" : "fuzzy_peach";
}

// A fresh engine with a new making scene running; sound on, tap permission on.
class Steps5To11Test : public ::testing::Test {
protected:
    void SetUp() override {
        check = 1;
        temp = 1;
        flavour_global = 0;
        h.run(IceCreamMakerClass1::createScene());
        h.step();
    }

    IceCreamMakerClass1* scene() { return dynamic_cast<IceCreamMakerClass1*>(h.layer()); }
    engine::Vec2 pos(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->getPosition() : engine::Vec2{};
    }
    std::string image(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->imageFile() : std::string();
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
    void tapAt(engine::Vec2 p) { h.tap(p.x, p.y); }

    // Chooses the flavour, lets step 1's own timers run out, then starts step 5 and waits for its gate.
    void startAtStep5(int flavour) {
        if (flavour == 5)
            scene()->showChooseFlavour5();
        else
            scene()->showChooseFlavour7();
        ASSERT_TRUE(waitFor([&] { return h.num("stage") == 2 && h.num("touchGate") == 1; }));
        h.wait(0.5);
        scene()->showStep5();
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
    void playOn(const std::function<bool()>& stop) {
        for (; next_ < moves_.size(); ++next_) {
            const autoplay::AutoMove& m = moves_[next_];
            ASSERT_TRUE(waitFor([&] { return stop() || ready(m); }))
                << "move never became possible: " << m.note;
            if (stop()) return;
            perform(m);
        }
        ASSERT_TRUE(waitFor(stop)) << "the moves ended before the wanted state";
    }
    // Like reach, then waits until the gate is open and `node` has stopped moving.
    void reachStill(int flavour, const std::function<bool()>& stop, const std::string& node) {
        reach(flavour, stop);
        ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1 && still(node); }));
    }

    // Starts a stopwatch at the current frame.
    void mark() { mark_ = h.director().getTotalFrames(); }
    int framesSinceMark() { return static_cast<int>(h.director().getTotalFrames() - mark_); }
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
    bool still(const std::string& name) {
        auto* s = h.director().getRunningScene();
        engine::Node* n = s ? s->findNode(name) : nullptr;
        return n && n->getNumberOfRunningActions() == 0;
    }

    harness::GameHarness h;

private:
    std::uint64_t mark_ = 0;
    std::vector<autoplay::AutoMove> moves_;
    std::size_t next_ = 0;
    bool ready(const autoplay::AutoMove& m) {
        if (!m.scene.empty() && h.sceneClass() != m.scene) return false;
        for (const autoplay::Await& a : m.until)
            if (h.num(a.key) != a.value) return false;
        if (m.gate && h.num("touchGate") != 1) return false;
        if (m.still && !m.node.empty() && !still(m.node)) return false;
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

} // namespace steps5to11
