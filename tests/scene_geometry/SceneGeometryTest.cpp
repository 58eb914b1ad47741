// Each drag of the making scene, in the running scene: once the step is ready for the player, the object
// at rest must keep clear of the zone it is dragged to (a drop test that runs on every move would fire by
// itself otherwise), and the zone must lie where a finger can bring the object's centre.
#include "Eye.h"
#include "Session.h"
#include "autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

namespace {

struct Drag {
    int stage;
    int flavour;
    const char* object;
    const char* zone;
    // Taps the step needs before the drag begins (the freezer opens in two), made once the gate is open.
    std::vector<const char*> taps = {};
};

std::string describe(const engine::Rect& r) {
    std::ostringstream os;
    os << "[" << r.left() << ".." << r.right() << " x " << r.bottom() << ".." << r.top() << "]";
    return os.str();
}

TEST(SceneGeometry, ObjectsAtRestKeepClearOfTheirZonesWhichLieOnScreen) {
    const Drag drags[] = {
        {2, 5, "flavourPack", "refrigeratorTrans4"},
        {2, 7, "flavourPack", "refrigeratorTrans4"},
        {3, 5, "hotWaterBowl", "refrigeratorTrans4"},
        {4, 7, "whisk", "whiskZone"},
        {6, 5, "condensedMilkBowl", "refrigeratorTrans4"},
        {8, 7, "mixtureBowl", "refrigeratorTrans4"},
        {9, 5, "extractBottle", "refrigeratorTrans4"},
        {10, 7, "saltShaker", "refrigeratorTrans4"},
        {12, 5, "electricMixer", "whiskZone"},
        {13, 7, "creamBowl", "refrigeratorTrans4"},
        {15, 5, "mixedBowl", "refrigeratorTrans4"},
        {15, 7, "mixedBowl", "refrigeratorTrans4"},
        {17, 5, "openContainer", "freezerInsideZone", {"fridgeDoorZone", "freezerDoorZone"}},
    };
    const engine::Rect screen{0, 0, 1024, 768};
    for (const Drag& d : drags) {
        SCOPED_TRACE(std::string(d.object) + " at stage " + std::to_string(d.stage) + ", flavour " +
                     std::to_string(d.flavour));
        std::ostringstream out, err;
        engine::setLogQuiet(true);
        frontend::SessionOptions o;
        o.assetDir = ICECREAM_TEST_ASSET_DIR;
        o.settingsFile = (std::filesystem::temp_directory_path() / "icecream-geometry.json").string();
        frontend::Session session(o, out, err);
        std::string problem;
        const auto goal = frontend::StopGoal::parse("stage=" + std::to_string(d.stage), &problem);
        ASSERT_EQ(session.autoplayUntil(autoplay::wholeGame(d.flavour), goal), frontend::kExitOk)
            << err.str();

        // Let the step finish bringing its objects in and open the touch gate.
        engine::Node* layer = session.runner().runningScene()->layer();
        engine::Node* object = layer->find(d.object);
        engine::Node* zone = layer->find(d.zone);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(zone, nullptr);
        auto settle = [&] {
            for (int i = 0; i < 600; ++i) {
                engine::Inspector state;
                layer->inspect(state);
                if (state.number("touchGate") == 1.0 && object->runningActions() == 0) return;
                session.step();
            }
        };
        settle();
        for (const char* name : d.taps) {
            engine::Node* n = layer->find(name);
            ASSERT_NE(n, nullptr) << name;
            const engine::Rect box = n->box();
            session.tap({box.centerX(), box.centerY()});
            session.wait(0.1);
            settle();
        }
        const engine::Rect rest = object->box();
        const engine::Rect target = zone->box();
        EXPECT_FALSE(rest.overlaps(target))
            << d.object << " " << describe(rest) << " touches " << d.zone << " " << describe(target);
        EXPECT_TRUE(screen.contains({target.centerX(), target.centerY()}))
            << d.zone << " " << describe(target) << " is off screen";
    }
}

// ----- every point of the visible target is a drop point ---------------------------------------------

// A drag as the player sees it: where the finger may let the object go (the upper half of the drawn target:
// a bowl's mouth rim to rim, the container, the freezer's inside) and the zone that decides the drop.
struct Reach {
    int stage;
    int flavour;
    const char* object;
    const char* zone;
    const char* target;   // node whose drawn pixels are the target; nullptr: `region`
    eye::Box region = {}; // design box of a target that has no sprite of its own
    float scale = 1.0f;   // the object's scale while it is carried
    float turn = 0.0f;    // its rotation while it is carried (the whisk turns by 315)
    std::vector<const char*> taps = {};
};

// Runs a new game to `stage` with the autoplayer and lets the step settle; `then` looks at the scene.
void atStage(int stage, int flavour, const char* object, const std::vector<const char*>& taps,
             const std::function<void(frontend::Session&, engine::Node& layer)>& then) {
    std::ostringstream out, err;
    engine::setLogQuiet(true);
    frontend::SessionOptions o;
    o.assetDir = ICECREAM_TEST_ASSET_DIR;
    o.settingsFile = (std::filesystem::temp_directory_path() / "icecream-reach.json").string();
    frontend::Session session(o, out, err);
    std::string problem;
    const auto goal = frontend::StopGoal::parse("stage=" + std::to_string(stage), &problem);
    ASSERT_EQ(session.autoplayUntil(autoplay::wholeGame(flavour), goal), frontend::kExitOk) << err.str();
    engine::Node* layer = session.runner().runningScene()->layer();
    engine::Node* moving = layer->find(object);
    ASSERT_NE(moving, nullptr) << object;
    auto settle = [&] {
        for (int i = 0; i < 600; ++i) {
            engine::Inspector state;
            layer->inspect(state);
            if (state.number("touchGate") == 1.0 && moving->runningActions() == 0) return;
            session.step();
        }
    };
    settle();
    for (const char* name : taps) {
        engine::Node* n = layer->find(name);
        ASSERT_NE(n, nullptr) << name;
        const engine::Rect box = n->box();
        session.tap({box.centerX(), box.centerY()});
        session.wait(0.1);
        settle();
    }
    then(session, *layer);
}

TEST(SceneGeometry, EveryDropZoneCoversTheUpperHalfOfItsVisibleTarget) {
    const eye::Box freezer{55, 450, 285, 595};
    const Reach reaches[] = {
        {2, 5, "flavourPack", "refrigeratorTrans4", "emptyBowls"},
        {2, 7, "flavourPack", "refrigeratorTrans4", "emptyBowls"},
        {3, 5, "hotWaterBowl", "refrigeratorTrans4", "powderBowl"},
        {4, 7, "whisk", "whiskZone", "mixtureBowl", {}, 1.0f, 315.0f},
        {6, 5, "condensedMilkBowl", "refrigeratorTrans4", "pieceBowl"},
        {8, 7, "mixtureBowl", "refrigeratorTrans4", "bakedBowl2", {}, 0.7f},
        {9, 5, "extractBottle", "refrigeratorTrans4", "extractBowl"},
        {10, 7, "saltShaker", "refrigeratorTrans4", "extractBowl"},
        {11, 5, "whisk", "whiskZone", "whiskBowl", {}, 1.0f, 315.0f},
        {12, 7, "electricMixer", "whiskZone", "creamBowl", {}, 1.0f, 0.0f, {"electricMixer"}},
        {13, 5, "creamBowl", "refrigeratorTrans4", "whiskBowl"},
        {14, 7, "electricMixer", "whiskZone", "mixtureBowl14", {}, 1.0f, 0.0f, {"electricMixer"}},
        {15, 5, "mixedBowl", "refrigeratorTrans4", "openContainer", {}, 1.0f, 0.0f, {"closedContainer"}},
        {17,
         7,
         "openContainer",
         "freezerInsideZone",
         nullptr,
         freezer,
         1.0f,
         0.0f,
         {"fridgeDoorZone", "freezerDoorZone"}},
        {18, 5, "scoopSpoon", "openContainer", "openContainer"},
    };
    eye::Pictures pictures(ICECREAM_TEST_ASSET_DIR);
    eye::Looker look(pictures);
    for (const Reach& r : reaches) {
        SCOPED_TRACE(std::string(r.object) + " at stage " + std::to_string(r.stage) + ", flavour " +
                     std::to_string(r.flavour));
        atStage(r.stage, r.flavour, r.object, r.taps, [&](frontend::Session&, engine::Node& layer) {
            engine::Node* object = layer.find(r.object);
            engine::Node* zone = layer.find(r.zone);
            ASSERT_TRUE(object && zone);
            eye::Box target = r.region;
            if (r.target) {
                engine::Node* t = layer.find(r.target);
                ASSERT_NE(t, nullptr) << r.target;
                target = look.opaqueBox(*t);
            } else {
                target.l *= 1026.0f / 1024.0f, target.r *= 1026.0f / 1024.0f;
            }
            target = target.upperHalf();
            ASSERT_FALSE(target.empty());
            // the carried object's box, centred under the finger
            const engine::Size size = object->size();
            const float rad = r.turn * float(M_PI) / 180.0f;
            const float w =
                r.scale * (size.width * std::fabs(std::cos(rad)) + size.height * std::fabs(std::sin(rad)));
            const float h =
                r.scale * (size.width * std::fabs(std::sin(rad)) + size.height * std::fabs(std::cos(rad)));
            const eye::Box z = eye::boundsOf(*zone);
            // the corners are enough: the set of drop points is a box
            for (const engine::Point p :
                 {engine::Point{target.l, target.b}, engine::Point{target.r, target.b},
                  engine::Point{target.l, target.t}, engine::Point{target.r, target.t}}) {
                const eye::Box carried{p.x - w / 2, p.y - h / 2, p.x + w / 2, p.y + h / 2};
                EXPECT_TRUE(carried.intersects(z))
                    << r.object << " let go at (" << p.x << ", " << p.y << ") over the target's upper half "
                    << eye::describe(target) << " misses " << r.zone << " " << eye::describe(z);
            }
        });
    }
}

} // namespace
