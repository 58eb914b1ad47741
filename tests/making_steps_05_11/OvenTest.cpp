// The oven of step 6 and the oven clock: the sub-states in order with the taps that must do nothing, the
// baked bowl's landing place, the fading bowl during the bake, and the clock's behaviour in every stage.
#include "Driver.h"
#include "making/steps/OvenStation.h"

#include <functional>
#include <set>

using steps5to11::design;
using steps5to11::near;
using steps5to11::offScreen;
using steps5to11::Steps5To11Test;

namespace {

class OvenTest : public Steps5To11Test {
protected:
    // Step 6 has begun and everything has slid in.
    void reachOven(int flavour = 5) {
        reachStill(
            flavour, [&] { return h.num("stage") == 7; }, "oven");
        ASSERT_TRUE(waitFor([&] { return still("ovenDoorZone") && still("ovenButton"); }));
    }
    // The oven has been switched on with the bowl inside; the stopwatch starts with the switch tap's press.
    void switchOn() {
        reach(5, [&] { return h.num("ovenState") == 2 && h.num("ovenClosedWithBowl") == 1; });
        ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1 && still("ovenButton"); }));
        mark();
        h.tapNode("ovenButton");
        ASSERT_EQ(h.num("ovenState"), 3);
    }
    // The bake is over and the door has been opened again.
    void reachBakedBowlInOpenOven() {
        reach(5, [&] { return h.num("ovenState") == 4; });
        ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1; }));
    }
};

// One beat of the oven walk: what the player does and what must hold afterwards.
struct Beat {
    const char* note;
    std::function<void()> act;
    int ovenState;
    const char* hint; // nullptr: not checked
};

} // namespace

TEST_F(OvenTest, SubStatesInOrderAndTheTapsThatDoNothing) {
    reachOven();
    const std::string doorOpenHint = "Drag the chocolate milk mixture \nbowl into the oven";
    const auto tapNode = [this](const char* n) { return [this, n] { h.tapNode(n); }; };
    const Beat beats[] = {
        {"button while the door is closed and empty", tapNode("ovenButton"), 0, "Tap the oven door to open"},
        {"open the door", tapNode("ovenDoorZone"), 1, doorOpenHint.c_str()},
        {"button with the door open, bowl on the table", tapNode("ovenButton"), 1, doorOpenHint.c_str()},
        {"bowl into the oven", [this] { h.dragNode("ovenBowl", "ovenInsideZone"); }, 2,
         "Tap the oven door to close"},
        {"button before the door is closed on the bowl", tapNode("ovenButton"), 2,
         "Tap the oven door to close"},
        {"close the door on the bowl", tapNode("ovenOpenDoorZone"), 2, "Turn the oven on"},
        {"switch on", tapNode("ovenButton"), 3, " "},
    };
    for (const Beat& b : beats) {
        SCOPED_TRACE(b.note);
        ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1; }));
        b.act();
        h.step();
        EXPECT_EQ(h.num("ovenState"), b.ovenState);
        if (b.hint) {
            EXPECT_EQ(h.text("hint"), b.hint);
        }
    }
    EXPECT_EQ(image("ovenButton"), "step6_button1.png");
    EXPECT_EQ(played("watch2.mp3"), 1);
    EXPECT_EQ(h.num("touchGate"), 0);
    EXPECT_TRUE(near(pos("clockFace"), design(774, 471)));
    EXPECT_TRUE(near(pos("clockHand"), design(775, 432)));
    EXPECT_TRUE(near(pos("ovenGlow"), design(760, 257)));
    EXPECT_TRUE(near(pos("bowlInOven"), design(755, 250)));
    EXPECT_FLOAT_EQ(h.node("bowlInOven")->scaleX(), 0.6f);
    EXPECT_FALSE(h.node("ovenBowl")->isVisible());
}

TEST_F(OvenTest, TheDoorDoesNothingDuringTheBakeAndUntilSevenSeconds) {
    switchOn();
    // During the bake the gate keeps the tap out.
    until(3.0);
    h.tapNode("ovenDoorZone");
    EXPECT_EQ(h.num("ovenState"), 3);
    EXPECT_EQ(h.num("touchGate"), 0);

    // At 6 s the gate opens with the ding, but the bake is not over yet.
    until(6.05);
    EXPECT_EQ(h.num("touchGate"), 1);
    EXPECT_EQ(played("watch1.mp3"), 1);
    EXPECT_EQ(h.num("bakingDone"), 0);
    h.tapNode("ovenDoorZone");
    until(6.5);
    EXPECT_EQ(h.num("ovenState"), 3);
    EXPECT_EQ(image("oven"), "step6_oven1.png");

    // At 7 s the bake ends: baked image, switch off, clock away, the arrow points at the door again.
    until(7.05);
    EXPECT_EQ(h.num("bakingDone"), 1);
    EXPECT_EQ(image("bowlInOven"), "step6_oven_back.png");
    EXPECT_EQ(h.node("bowlInOven")->opacity(), 255);
    EXPECT_EQ(image("ovenButton"), "step6_button2.png");
    EXPECT_TRUE(offScreen(pos("clockFace")));
    EXPECT_TRUE(offScreen(pos("clockHand")));
    EXPECT_EQ(h.text("hint"), "Tap the oven door to open");
    EXPECT_FLOAT_EQ(h.node("arrow")->rotation(), 180.0f);
    EXPECT_FALSE(scene()->hasTimer("changeBowl"));

    h.tapNode("ovenDoorZone");
    h.step();
    EXPECT_EQ(h.num("ovenState"), 4);
    EXPECT_EQ(h.text("hint"), "Drag the bowl to the table");
    EXPECT_EQ(image("ovenBowl"), "step6_oven_back1.png");
    EXPECT_TRUE(offScreen(pos("ovenGlow")));
}

// While the door is shut on the bowl, the door's glass is drawn over the bowl inside (and under the glow);
// it goes when the door swings up again.
TEST_F(OvenTest, TheClosedDoorsGlassLiesOverTheBowlInside) {
    switchOn();
    const engine::Node& glass = *h.node("ovenGlass");
    until(0.3);
    EXPECT_TRUE(near(pos("ovenGlass"), pos("oven"))) << "the glass is not on the oven";
    EXPECT_TRUE(glass.drawsAfterSibling(*h.node("bowlInOven"))) << "the bowl is drawn over the door's glass";
    EXPECT_TRUE(h.node("ovenGlow")->drawsAfterSibling(glass)) << "the glow is drawn under the glass";
    until(7.05);
    h.tapNode("ovenDoorZone");
    until(7.4);
    EXPECT_EQ(h.num("ovenState"), 4);
    EXPECT_EQ(image("oven"), "step6_oven2.png");
    EXPECT_TRUE(offScreen(pos("ovenGlass"))) << "the glass stays over the open oven";
}

TEST_F(OvenTest, TheClockHandTurnsOnceInSixSeconds) {
    switchOn();
    until(3.0);
    EXPECT_NEAR(h.node("clockHand")->rotation(), 181.0f, 1.0f);
    until(6.05);
    EXPECT_NEAR(h.node("clockHand")->rotation(), 361.0f, 0.01f);
}

class BakedBowlTest : public OvenTest, public ::testing::WithParamInterface<engine::Point> {};

TEST_P(BakedBowlTest, LandsOnTheTableWhereverItIsReleased) {
    const engine::Point r = GetParam();
    reachBakedBowlInOpenOven();
    const engine::Point from = h.centre("bowlInOven");
    h.down(from.x, from.y);
    h.step();
    h.move(from.x - 5, from.y);
    EXPECT_EQ(h.num("ovenState"), 5) << "the first move on the bowl takes it out";
    EXPECT_EQ(h.text("hint"), "Tap the oven door to close");
    EXPECT_EQ(image("ovenButton"), "step6_button2.png");
    EXPECT_TRUE(offScreen(pos("bowlInOven")));
    EXPECT_TRUE(h.node("ovenBowl")->isVisible());
    h.step();
    h.move(r.x, r.y);
    EXPECT_TRUE(near(pos("ovenBowl"), r)) << "the bowl follows the finger";
    h.step();
    h.up(r.x, r.y);
    EXPECT_EQ(h.num("ovenState"), 6);
    EXPECT_TRUE(near(pos("ovenBowl"), design(221, 234)));
    EXPECT_TRUE(h.node("ovenBowl")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ReleasePoints, BakedBowlTest,
                         ::testing::Values(engine::Point{760, 258},  // still over the oven
                                           engine::Point{40, 730},   // top left corner
                                           engine::Point{221, 234},  // on its place
                                           engine::Point{1010, 20}), // bottom right corner
                         [](const auto& testInfo) {
                             return "x" + std::to_string(static_cast<int>(testInfo.param.x)) + "_y" +
                                    std::to_string(static_cast<int>(testInfo.param.y));
                         });

TEST_F(OvenTest, ClosingTheEmptyOvenStartsStepEightOneSecondLater) {
    reach(5, [&] { return h.num("ovenState") == 6; });
    ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1; }));
    h.tapNode("ovenOpenDoorZone");
    mark();
    EXPECT_EQ(image("oven"), "step6_oven1.png");
    EXPECT_TRUE(offScreen(pos("ovenOpenDoorZone")));
    until(0.95);
    EXPECT_EQ(h.num("stage"), 7);
    until(1.05);
    EXPECT_EQ(h.num("stage"), 8);
    EXPECT_EQ(h.num("bakingDone"), 0) << "step 8 clears the bake flag";
    for (const char* n : {"oven", "ovenDoorZone", "ovenButton", "ovenBowl", "bowlInOven"})
        EXPECT_TRUE(offScreen(pos(n))) << n;
}

TEST_F(OvenTest, TheBowlInTheOvenFadesBy13EveryHalfSecond) {
    switchOn();
    // Opacity seen at the end of every frame until the bake is over.
    std::vector<std::pair<int, int>> changes; // (frame since the switch, opacity)
    int last = 255;
    while (h.num("bakingDone") == 0 && framesSinceMark() < 9 * 60) {
        h.step();
        const int o = h.node("bowlInOven")->opacity();
        if (o != last) changes.push_back({framesSinceMark(), o});
        last = o;
    }
    ASSERT_EQ(h.num("bakingDone"), 1);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes.back().second, 255) << "the baked bowl is opaque again";
    changes.pop_back();
    for (std::size_t k = 0; k < changes.size(); ++k) {
        EXPECT_EQ(changes[k].second, 255 - 13 * static_cast<int>(k + 1)) << "tick " << k + 1;
        EXPECT_NEAR(changes[k].first, 30 * static_cast<int>(k + 1), 1) << "tick " << k + 1;
    }
    // The fourteenth tick falls on the bake's last frame: seen at 86, or at 73 if it landed a frame earlier.
    const int lowest = changes.back().second;
    EXPECT_TRUE(lowest == 86 || lowest == 73) << "lowest opacity " << lowest;
}

// ---- the oven clock in every stage -----------------------------------------------------------------------

namespace {
struct ClockRow {
    int stage;
    std::vector<const char*> timers; // timer keys WatchAction leaves pending
    bool hintCleared;
    engine::Point arrowAt; // (0, 0): the arrow is left where it was
    float arrowRotation;   // checked when the arrow moves
};
const char* const kAllClockTimers[] = {"changeBowl",     "WatchAction1",   "completeStep6",
                                       "completeStep12", "completeStep14", "completeStep17"};
} // namespace

class ClockStageTest : public OvenTest, public ::testing::WithParamInterface<ClockRow> {};

TEST_P(ClockStageTest, TurnsTheHandAndStartsTheStagesTimers) {
    const ClockRow& row = GetParam();
    startAtStep5(5);
    making::Kitchen& s = *kitchen();
    s.stage = row.stage;
    s.hintLabel->setText("before");
    s.arrow->setPosition(300, 300);
    s.arrow->setRotation(123);
    s.WatchAction();
    EXPECT_FALSE(s.isTouchGateOpen());
    EXPECT_EQ(played("watch2.mp3"), 1);
    EXPECT_FLOAT_EQ(s.clockHand->rotation(), 1.0f);
    EXPECT_EQ(s.clockHand->runningActions(), 1u);
    std::set<std::string> pending;
    for (const char* key : kAllClockTimers)
        if (s.hasTimer(key)) pending.insert(key);
    EXPECT_EQ(pending, std::set<std::string>(row.timers.begin(), row.timers.end()));
    EXPECT_EQ(s.hintLabel->text(), row.hintCleared ? " " : "before");
    if (row.arrowAt.x == 0) {
        EXPECT_TRUE(near(s.arrow->position(), {300, 300}));
    } else {
        EXPECT_TRUE(near(s.arrow->position(), row.arrowAt));
        EXPECT_FLOAT_EQ(s.arrow->rotation(), row.arrowRotation);
    }
    // Half a turn after three seconds; nothing else fires before six.
    h.wait(3.0);
    EXPECT_NEAR(s.clockHand->rotation(), 181.0f, 1.0f);
    EXPECT_FALSE(s.isTouchGateOpen());
}

INSTANTIATE_TEST_SUITE_P(
    ClockStages, ClockStageTest,
    ::testing::Values(
        ClockRow{7, {"changeBowl", "WatchAction1", "completeStep6"}, false, {100000, 100000}, 123.0f},
        ClockRow{12, {"completeStep12"}, false, {}, 0}, ClockRow{14, {"completeStep14"}, false, {}, 0},
        ClockRow{17, {"WatchAction1", "completeStep17"}, true, {100000, 1000000}, 0.0f}),
    [](const auto& testInfo) { return "stage" + std::to_string(testInfo.param.stage); });

class ClockOtherStageTest : public OvenTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClockOtherStageTest, OnlyClosesTheGate) {
    const int stage = GetParam();
    startAtStep5(5);
    making::Kitchen& s = *kitchen();
    s.stage = stage;
    const std::string hint = s.hintLabel->text();
    const engine::Point arrowAt = s.arrow->position();
    const std::size_t arrowActions = s.arrow->runningActions();
    const std::size_t soundsBefore = h.engine().sound().playedFiles().size();
    ASSERT_TRUE(s.isTouchGateOpen());
    s.WatchAction();
    EXPECT_FALSE(s.isTouchGateOpen());
    EXPECT_EQ(h.engine().sound().playedFiles().size(), soundsBefore);
    EXPECT_EQ(s.hintLabel->text(), hint);
    EXPECT_TRUE(near(s.arrow->position(), arrowAt));
    EXPECT_EQ(s.arrow->runningActions(), arrowActions);
    EXPECT_FLOAT_EQ(s.clockHand->rotation(), 0.0f);
    EXPECT_EQ(s.clockHand->runningActions(), 0u);
    for (const char* key : kAllClockTimers)
        EXPECT_FALSE(s.hasTimer(key)) << key;
    h.wait(8.0);
    EXPECT_FALSE(s.isTouchGateOpen()) << "no ding opens the gate later";
    EXPECT_EQ(played("watch1.mp3"), 0);
}

INSTANTIATE_TEST_SUITE_P(OtherStages, ClockOtherStageTest, ::testing::Values(0, 1, 6, 8, 9, 11, 13, 16, 18),
                         [](const auto& testInfo) { return "stage" + std::to_string(testInfo.param); });

TEST_F(OvenTest, ChangeBowlOnlyFadesInStageSeven) {
    reachOven();
    making::Kitchen& s = *kitchen();
    making::OvenStation& oven = scene()->station<making::OvenStation>();
    engine::Sprite* bowlInOven = sprite("bowlInOven");
    const struct {
        int stage;
        int opacityAfter;
    } rows[] = {{7, 242}, {8, 255}, {12, 255}};
    for (const auto& row : rows) {
        bowlInOven->setOpacity(255);
        s.stage = row.stage;
        oven.changeBowl();
        EXPECT_EQ(bowlInOven->opacity(), row.opacityAfter) << "stage " << row.stage;
    }
}
