// Each drag of the making scene, in the running scene: once the step is ready for the player, the object
// at rest must keep clear of the zone it is dragged to (a drop test that runs on every move would fire by
// itself otherwise), and the zone must lie where a finger can bring the object's centre.
#include "Session.h"
#include "autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    os << "[" << r.getMinX() << ".." << r.getMaxX() << " x " << r.getMinY() << ".." << r.getMaxY() << "]";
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
        engine::Node* layer = session.director().getRunningScene()->getLayer();
        engine::Node* object = layer->findNode(d.object);
        engine::Node* zone = layer->findNode(d.zone);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(zone, nullptr);
        auto settle = [&] {
            for (int i = 0; i < 600; ++i) {
                engine::Inspector state;
                layer->inspect(state);
                if (state.number("touchGate") == 1.0 && object->getNumberOfRunningActions() == 0) return;
                session.step();
            }
        };
        settle();
        for (const char* name : d.taps) {
            engine::Node* n = layer->findNode(name);
            ASSERT_NE(n, nullptr) << name;
            const engine::Rect box = n->getBoundingBox();
            session.tap({box.getMidX(), box.getMidY()});
            session.wait(0.1);
            settle();
        }
        const engine::Rect rest = object->getBoundingBox();
        const engine::Rect target = zone->getBoundingBox();
        EXPECT_FALSE(rest.intersectsRect(target))
            << d.object << " " << describe(rest) << " touches " << d.zone << " " << describe(target);
        EXPECT_TRUE(screen.containsPoint({target.getMidX(), target.getMidY()}))
            << d.zone << " " << describe(target) << " is off screen";
    }
}

} // namespace
