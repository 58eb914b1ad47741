// Test helpers for the decoration scene: a fixture with a recording host that starts a fresh decoration
// scene for a flavour, helpers that tap and drag at points of the (scaled) layer, and list/ball shortcuts
// that go through the real input path.
#pragma once

// GameHarness.h uses std::nan without including <cmath> itself.
#include <cmath>

#include "GameHarness.h"
#include "app/Globals.h"
#include "bridge/Host.h"
#include "decoration/IceCreamMakerClass2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deco_test {

using engine::Point;

inline ::testing::AssertionResult near(Point actual, Point expected, float tolerance = 0.05f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << actual.x << ", " << actual.y << "), expected ("
                                         << expected.x << ", " << expected.y << ")";
}

inline ::testing::AssertionResult scaled(const engine::Node* n, float sx, float sy, float tolerance = 1e-4f) {
    if (std::fabs(n->scaleX() - sx) <= tolerance && std::fabs(n->scaleY() - sy) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << n->name() << " scaled (" << n->scaleX() << ", " << n->scaleY()
                                         << "), expected (" << sx << ", " << sy << ")";
}

// Far-off positions the scene uses.
inline constexpr Point kParked{100000, 100000};
inline constexpr Point kListClosed{1000000, 10000000};
inline constexpr Point kToppingRemoved{10000, 100000};

inline bool offScreen(Point p) {
    return p.x > 5000.0f || p.y > 5000.0f;
}

// A host that records each call with the scene that was running when it came, and may lack the
// advertisement class.
class RecordingHost : public bridge::Host {
public:
    struct Call {
        std::string hostClass, method, sceneAtCall;
        bool duringFade = false;
    };
    std::vector<Call> calls;
    bool hasAdvertisements = true;
    // The runner whose scene each call records; set by the fixture.
    engine::SceneRunner* runner = nullptr;

    bool callStaticVoid(const std::string& hostClass, const std::string& method) override {
        const engine::SceneRunner* d = runner;
        engine::Scene* s = d ? d->runningScene() : nullptr;
        engine::Node* layer = s ? s->layer() : nullptr;
        calls.push_back({hostClass, method, layer ? layer->className() : "", d && d->isFading()});
        return hasAdvertisements || hostClass != "QelActivity";
    }
    int count(const std::string& hostClass, const std::string& method) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.hostClass == hostClass && c.method == method;
        return n;
    }
};

// A fresh engine; start() runs a new decoration scene for a flavour, with tap permission on.
class DecorationTest : public ::testing::Test {
protected:
    void SetUp() override {
        check = 1;
        temp = 1;
        host.runner = &h.runner();
        bridge::setHost(&host);
        bridge::clearHostCalls();
    }
    void TearDown() override {
        bridge::setHost(nullptr);
        temp = 1;
        flavour_global = 0;
    }

    void start(int flavour = 5) {
        flavour_global = flavour;
        h.run(IceCreamMakerClass2::createScene(h.engine()));
        h.step();
    }
    IceCreamMakerClass2* scene() { return dynamic_cast<IceCreamMakerClass2*>(h.layer()); }
    Point pos(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->position() : Point{};
    }
    std::string image(const std::string& name) {
        engine::Node* n = h.node(name);
        return n ? n->imageFile() : std::string();
    }
    // A point of the layer (design units) on the screen, after the layer's 0.9 scale.
    Point world(Point layerPoint) { return h.layer()->toWorld(layerPoint); }
    void tapAt(Point layerPoint) {
        const Point w = world(layerPoint);
        h.tap(w.x, w.y);
    }
    // Taps the list's category button, then the next button for page 2.
    void open(const std::string& list, int page = 1) {
        h.tapNode(list + "Button");
        if (page == 2) h.tapNode("nextButton");
    }
    // Adds a ball from ball item `item` (page 2 for items past 24).
    void addBall(int item) {
        open("chocolateBall", item > 24 ? 2 : 1);
        h.tapNode("chocolateBallItem" + std::to_string(item));
    }
    // Drags placed ball `n` from its centre to a point of the layer.
    void dragBallTo(int n, Point layerPoint) {
        const Point from = h.centre("ball" + std::to_string(n));
        const Point to = world(layerPoint);
        h.drag(from.x, from.y, to.x, to.y);
    }

    RecordingHost host;
    harness::GameHarness h;
};

} // namespace deco_test
