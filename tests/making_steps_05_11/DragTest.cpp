// The drag objects of steps 5 to 11 (milk bowl, mixture bowl, extract bottle, salt, whisk): drops that snap
// during the drag, an edge contact that is just enough, misses that send the object home, the remembered
// grab; then the extract bottle's cap, the salt's single tap and its sprinkle, and the whisked bowl's tap.
#include "Driver.h"

#include <ostream>

using steps5to11::design;
using steps5to11::near;
using steps5to11::offScreen;
using steps5to11::Steps5To11Test;

namespace {

// One drag object and where it must end.
struct DropCase {
    const char* name;
    int stage;
    const char* readyKey; // sub-state that lets the object be dragged ...
    int readyValue;       // ... and its value then
    const char* node;
    const char* zone;
    const char* doneKey; // sub-state set by the drop
    int doneValue;
    engine::Point snap; // where the drop puts the object (design); (0, 0): parked by the whisking
    engine::Point home; // where a miss puts it back (design)
    float homeRotation; // rotation after a miss
    const char* hint;   // hint right after the drop
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

const DropCase kDrops[] = {
    {"milk",
     6,
     "milkReady",
     0,
     "condensedMilkBowl",
     "refrigeratorTrans4",
     "milkReady",
     1,
     {369, 463},
     {778, 220},
     0.0f,
     "Tap to pour"},
    {"mixture",
     8,
     "mixtureReady",
     0,
     "mixtureBowl",
     "refrigeratorTrans4",
     "mixtureReady",
     1,
     {353, 475},
     {770, 261},
     0.0f,
     "Tap to pour"},
    {"extract",
     9,
     "extractState",
     2,
     "extractBottle",
     "refrigeratorTrans4",
     "extractState",
     3,
     {327, 449},
     {649, 236},
     0.0f,
     "Tap to pour"},
    {"salt",
     10,
     "saltState",
     2,
     "saltShaker",
     "refrigeratorTrans4",
     "saltState",
     3,
     {333, 468},
     {649, 236},
     0.0f,
     "Tap to pour"},
    {"whisk", 11, "whiskState", 0, "whisk", "whiskZone", "whiskState", 1, {0, 0}, {756, 180}, 315.0f, " "},
};

// A point far from every drop zone, reached without crossing one.
constexpr engine::Point kFarAway{985, 60};

class DropTest : public Steps5To11Test, public ::testing::WithParamInterface<DropCase> {
protected:
    void SetUp() override {
        Steps5To11Test::SetUp();
        const DropCase& c = GetParam();
        reachStill(
            5, [&] { return h.num("stage") == c.stage && h.num(c.readyKey) == c.readyValue; }, c.node);
    }
    // Presses on the object, then moves a frame at a time towards `to`; the finger stays down. True if the
    // drop happened during the moves.
    bool dragTowards(engine::Point to, int moves = 30) {
        const DropCase& c = GetParam();
        const engine::Point from = h.centre(c.node);
        h.down(from.x, from.y);
        h.step();
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            h.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            if (h.num(c.doneKey) == c.doneValue) return true;
            h.step();
        }
        return false;
    }
    void expectDropped(bool justDropped) {
        const DropCase& c = GetParam();
        EXPECT_EQ(h.num(c.doneKey), c.doneValue);
        EXPECT_EQ(h.text("hint"), c.hint);
        EXPECT_FALSE(h.node("arrow")->isVisible());
        // Parked the moment the object drops (its hidden bounce may bring it back later); the whisking puts
        // it over the bowl, hidden, for the tap that follows.
        if (c.snap.x == 0) {
            EXPECT_TRUE(near(pos("arrow"), design(244, 408)));
        } else if (justDropped) {
            EXPECT_TRUE(offScreen(pos("arrow")));
        }
        if (c.snap.x == 0) {
            EXPECT_TRUE(near(pos(c.node), {10000, 10000})) << "the whisk is put away for the whisking";
            EXPECT_EQ(h.num("touchGate"), 0);
        } else {
            EXPECT_TRUE(near(pos(c.node), design(c.snap.x, c.snap.y)));
        }
    }
};

} // namespace

TEST_P(DropTest, SnapsDuringTheDrag) {
    const DropCase& c = GetParam();
    ASSERT_TRUE(dragTowards(h.centre(c.zone))) << "the drop never happened";
    expectDropped(true);
    h.step();
    h.up(h.centre(c.zone).x, h.centre(c.zone).y);
    expectDropped(false);
}

TEST_P(DropTest, AnEdgeContactIsEnoughAndOneUnitShortIsAMiss) {
    const DropCase& c = GetParam();
    const engine::Rect zone = h.node(c.zone)->box();
    h.node(c.node)->setRotation(c.homeRotation); // the whisk tilts on the first move; measure it tilted
    const engine::Rect box = h.node(c.node)->box();
    // With its centre on the finger the object's left edge meets the zone's right edge.
    const float touchingX = zone.right() + box.size.width / 2 - 0.01f;
    const engine::Point from = h.centre(c.node);

    h.down(from.x, from.y);
    h.step();
    h.move(touchingX + 1.0f, zone.centerY());
    EXPECT_NE(h.num(c.doneKey), c.doneValue) << "one unit short";
    h.step();
    h.move(touchingX, zone.centerY());
    expectDropped(true);
}

TEST_P(DropTest, AMissFollowsTheFingerThenGoesHome) {
    const DropCase& c = GetParam();
    ASSERT_FALSE(dragTowards(kFarAway));
    EXPECT_TRUE(near(pos(c.node), kFarAway)) << "centred on the finger";
    h.step();
    h.up(kFarAway.x, kFarAway.y);
    EXPECT_EQ(h.num(c.readyKey), c.readyValue);
    EXPECT_TRUE(near(pos(c.node), design(c.home.x, c.home.y)));
    EXPECT_FLOAT_EQ(h.node(c.node)->rotation(), c.homeRotation);
}

INSTANTIATE_TEST_SUITE_P(Objects, DropTest, ::testing::ValuesIn(kDrops),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- the remembered grab of the two bowls ---------------------------------------------------------------

using GrabTest = DropTest;

TEST_P(GrabTest, ADragStartingElsewhereStillMovesTheBowlAfterTheFirstGrab) {
    const DropCase& c = GetParam();
    h.tapNode(c.node); // the grab
    h.step();
    h.drag(900, 650, 960, 600);
    // the finger never touched the bowl on this drag, yet it followed until the release sent it home
    EXPECT_TRUE(near(pos(c.node), design(c.home.x, c.home.y)));
    h.down(900, 650);
    h.step();
    h.move(950, 640);
    EXPECT_TRUE(near(pos(c.node), {950, 640}));
}

TEST_P(GrabTest, ASecondDragAfterTheDropDoesNotMoveIt) {
    const DropCase& c = GetParam();
    h.dragNode(c.node, c.zone);
    ASSERT_EQ(h.num(c.doneKey), c.doneValue);
    h.step();
    // (a press on the bowl itself would pour it now)
    h.drag(900, 650, kFarAway.x, kFarAway.y);
    h.step();
    EXPECT_TRUE(near(pos(c.node), design(c.snap.x, c.snap.y)));
}

INSTANTIATE_TEST_SUITE_P(Bowls, GrabTest, ::testing::Values(kDrops[0], kDrops[1]),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- step 9: the bottle and its cap ----------------------------------------------------------------------

class ExtractTest : public Steps5To11Test {};

TEST_F(ExtractTest, TheCapOnlyComesIntoReachOnceTheBottleIsDown) {
    reachStill(
        5, [&] { return h.num("stage") == 9; }, "extractBottle");
    EXPECT_TRUE(offScreen(pos("extractCap")));
    mark();
    h.tapNode("extractBottle");
    EXPECT_EQ(h.text("hint"), "Tap on the bottle to open it");
    EXPECT_EQ(h.num("touchGate"), 0);
    until(0.75);
    EXPECT_EQ(h.num("extractState"), 0);
    EXPECT_TRUE(offScreen(pos("extractCap")));
    until(0.82);
    EXPECT_EQ(h.num("extractState"), 1);
    EXPECT_EQ(h.num("touchGate"), 1);
    EXPECT_TRUE(near(pos("extractBottle"), design(649, 236)));
    EXPECT_FLOAT_EQ(h.node("extractBottle")->scaleX(), 1.0f);
    EXPECT_EQ(image("extractBottle"), "step9_choclate_02.png");
    EXPECT_TRUE(near(pos("extractCap"), design(647, 290)));
}

TEST_F(ExtractTest, TheBottleCannotBeDraggedBeforeItsCapIsOff) {
    reach(5, [&] { return h.num("extractState") == 1; });
    ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1 && still("extractBottle"); }));
    const engine::Point from = h.centre("extractBottle");
    const engine::Point to = h.centre("refrigeratorTrans4");
    h.down(from.x, from.y);
    for (int i = 1; i <= 20; ++i) {
        h.step();
        h.move(from.x + (to.x - from.x) * static_cast<float>(i) / 20.0f,
               from.y + (to.y - from.y) * static_cast<float>(i) / 20.0f);
        ASSERT_TRUE(near(pos("extractBottle"), design(649, 236))) << "move " << i;
    }
    h.up(to.x, to.y);
    EXPECT_EQ(h.num("extractState"), 1);
    EXPECT_TRUE(near(pos("extractBottle"), design(649, 236)));

    // The cap tap takes it off; then the same drag carries the bottle over the bowl.
    h.tapNode("extractCap");
    EXPECT_EQ(h.num("extractState"), 2);
    EXPECT_EQ(h.text("hint"), "Drag chocolate extract to the bowl");
    ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1 && still("extractCap"); }));
    EXPECT_TRUE(near(pos("extractCap"), design(761, 199)));
    h.dragNode("extractBottle", "refrigeratorTrans4");
    EXPECT_EQ(h.num("extractState"), 3);
}

// ---- step 10: the salt -----------------------------------------------------------------------------------

class SaltTest : public Steps5To11Test {
protected:
    void reachSaltOnShelf() {
        reachStill(
            5, [&] { return h.num("stage") == 10; }, "saltShaker");
    }
    void reachSaltOverBowl() {
        reach(5, [&] { return h.num("saltState") == 3; });
        ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1; }));
    }
};

TEST_F(SaltTest, ATapBesideTheSaltDoesNothing) {
    reachSaltOnShelf();
    tapAt({900, 650});
    h.step();
    EXPECT_EQ(h.num("saltState"), 0);
    EXPECT_EQ(h.text("hint"), "Tap on salt");
}

TEST_F(SaltTest, OneTapBringsTheSaltDownAndArmsItsDragAtOnce) {
    reachSaltOnShelf();
    const engine::Point c = h.centre("saltShaker");
    h.down(c.x, c.y);
    EXPECT_EQ(h.num("saltState"), 2) << "passes 1 and ends at 2 within the press";
    EXPECT_EQ(h.text("hint"), "Drag the salt into the bowl");
    EXPECT_FALSE(h.node("arrow")->isVisible());
    EXPECT_TRUE(near(pos("arrow"), design(650, 355)));
    h.up(c.x, c.y);
    mark();
    until(0.85);
    EXPECT_TRUE(h.node("arrow")->isVisible()) << "the arrow bounces over the salt on the table";
    EXPECT_TRUE(near(pos("saltShaker"), design(649, 236)));
    EXPECT_FLOAT_EQ(h.node("saltShaker")->scaleX(), 1.0f);
    EXPECT_EQ(h.num("saltState"), 2);
}

class SprinkleTest : public SaltTest, public ::testing::WithParamInterface<engine::Point> {};

TEST_P(SprinkleTest, ATapAnywhereSprinklesOnceTheSaltIsOverTheBowl) {
    reachSaltOverBowl();
    mark();
    tapAt(GetParam());
    EXPECT_EQ(h.num("touchGate"), 0);
    EXPECT_EQ(h.text("hint"), " ");
    EXPECT_EQ(played("tach.mp3"), 1);
    EXPECT_TRUE(near(pos("saltShaker"), design(240, 307)));
    until(1.45);
    EXPECT_EQ(h.num("stage"), 10);
    until(1.55);
    EXPECT_EQ(h.num("stage"), 11);
}

INSTANTIATE_TEST_SUITE_P(TapPoints, SprinkleTest,
                         ::testing::Values(engine::Point{20, 20}, engine::Point{1000, 740},
                                           engine::Point{512, 384}, engine::Point{334, 468}),
                         [](const auto& testInfo) {
                             return "x" + std::to_string(static_cast<int>(testInfo.param.x)) + "_y" +
                                    std::to_string(static_cast<int>(testInfo.param.y));
                         });

TEST_F(SaltTest, TheSprinkleShowsTheSeventhPictureTwice) {
    reachSaltOverBowl();
    mark();
    h.tapNode("saltShaker");
    // Frame k of the flip-book is shown from k * 0.1 s; sample each in its middle (6 frames of 1/60 s each).
    std::vector<std::string> shown;
    for (int k = 0; k < 14; ++k) {
        until((6 * k + 3) / 60.0);
        shown.push_back(image("saltShaker"));
    }
    const std::vector<std::string> expected{
        "salt1.png", "salt2.png", "salt3.png",  "salt4.png",  "salt5.png",  "salt6.png",  "salt7.png",
        "salt7.png", "salt9.png", "salt10.png", "salt11.png", "salt12.png", "salt13.png", "salt14.png"};
    EXPECT_EQ(shown, expected);
}

// ---- step 11: the whisk and the bowl ---------------------------------------------------------------------

class WhiskTest : public Steps5To11Test {};

TEST_F(WhiskTest, TheBowlTapIsIgnoredUntilTheWhiskingThenPutsTheBowlAside) {
    reachStill(
        5, [&] { return h.num("stage") == 11; }, "whisk");
    const engine::Point bowlAt = pos("whiskBowl");
    h.tapNode("whiskBowl");
    h.step();
    EXPECT_EQ(h.num("whiskState"), 0);
    EXPECT_TRUE(near(pos("whiskBowl"), bowlAt));

    // Whisking starts during the drag, the moment the whisk meets the zone; the finger is still down.
    const engine::Point from = h.centre("whisk"), to = h.centre("whiskZone");
    h.down(from.x, from.y);
    for (int i = 1; i <= 30 && h.num("whiskState") == 0; ++i) {
        h.step();
        h.move(from.x + (to.x - from.x) * static_cast<float>(i) / 30.0f,
               from.y + (to.y - from.y) * static_cast<float>(i) / 30.0f);
    }
    mark();
    EXPECT_EQ(h.num("whiskState"), 1);
    EXPECT_EQ(h.num("touchGate"), 0);
    h.up(to.x, to.y);
    EXPECT_EQ(played("mixar.mp3"), 1);
    until(1.95);
    EXPECT_EQ(h.num("touchGate"), 0);
    until(2.05);
    EXPECT_EQ(h.num("touchGate"), 1);
    EXPECT_EQ(image("whiskBowl"), "step11_chocolate_mixer13.png");
    until(2.35);
    EXPECT_EQ(h.text("hint"), "Tap on the bowl to put it aside");

    mark();
    h.tapNode("whiskBowl");
    EXPECT_EQ(h.num("whiskState"), 2);
    EXPECT_EQ(h.num("touchGate"), 0);
    EXPECT_TRUE(offScreen(pos("bowlRim")));
    until(0.46);
    EXPECT_TRUE(near(pos("whiskBowl"), design(490, 490)));
    EXPECT_FLOAT_EQ(h.node("whiskBowl")->scaleX(), 0.4f);
    EXPECT_EQ(h.num("stage"), 11);
    until(0.48);
    EXPECT_EQ(h.num("stage"), 12);
}
