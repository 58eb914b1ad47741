// Step 17, the refrigerator: its nine states in order with their pictures and hints (both spellings of the
// freezer hint), the container landing inside the freezer wherever it meets the zone, the miss that goes
// back, and the freezing wait on the oven clock.
#include "LateSteps.h"
#include "making/steps/RefrigeratorStation.h"

#include <algorithm>

using late::design;
using late::LateStepsTest;
using late::near;
using late::offScreen;

namespace {

class RefrigeratorTest : public LateStepsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        LateStepsTest::SetUp();
        startAt(GetParam(), making::stage::kRefrigerator);
    }
    std::string stem() const { return GetParam() == 5 ? "chocolate" : "fuzzypeach"; }
    int state() { return static_cast<int>(h.num("fridgeState")); }
    // Carries the container from the table towards `to` with one touch and lifts it there.
    void dragContainerTo(engine::Point to) {
        const engine::Point from = h.centre("openContainer");
        h.down(from.x, from.y);
        carry(from, to, 30);
        h.up(to.x, to.y);
    }
    void tapAndSettle(const std::string& name) {
        h.tapNode(name);
        h.step();
    }
    // Plays the door taps from the closed refrigerator up to the freezing wait (fridgeState 4).
    void closeDoorsOnTheContainer() {
        tapAndSettle("fridgeDoorZone");
        tapAndSettle("freezerDoorZone");
        dragContainerTo(h.centre("freezerInsideZone"));
        tapAndSettle("freezerInsideZone");
        ASSERT_EQ(state(), 4);
    }
    bool played(const std::string& file) {
        const auto& files = h.engine().sound().playedFiles();
        return std::find(files.begin(), files.end(), file) != files.end();
    }
};

// One tap of the refrigerator's walk-through and what it must leave behind.
struct FridgeRow {
    int before;
    const char* tapped; // node tapped; nullptr: the container is dragged into the freezer
    int after;
    const char* fridgeImage;
    const char* hint;
};

const FridgeRow kWalkThrough[] = {
    {0, "fridgeDoorZone", 1, "step17_refrigerator2.png", "Tap on the Freezer door to open"},
    {1, "freezerDoorZone", 2, "step17_refrigerator3.png", "Drag the container into \nthe refrigerator"},
    {2, nullptr, 3, "step17_refrigerator3.png", "Tap on the freezer door to close"},
    {3, "freezerInsideZone", 4, "step17_refrigerator4.png", "Tap on the refrigerator door \nto close"},
    {4, "fridgeOpenDoorZone", 4, "step17_refrigerator5.png", " "},
    {5, "fridgeDoorZone", 6, "step17_refrigerator2.png", "Tap on the Freezer door \nto open"},
    {6, "freezerDoorZone", 7, "step17_refrigerator3.png", "Tap on the container to \ntake out"},
    {7, "containerInFreezer", 8, "step17_refrigerator5.png", "Tap on the container \nto open"},
};

TEST_P(RefrigeratorTest, NineStatesInOrderWithTheirPicturesAndHints) {
    EXPECT_EQ(h.text("hint"), "Tap on the refrigerator door \nto open");
    EXPECT_TRUE(near(pos("openContainer"), design(785, 233)));
    EXPECT_EQ(image("containerInFreezer"), "step17_" + stem() + ".png");

    for (const FridgeRow& row : kWalkThrough) {
        SCOPED_TRACE("fridgeState " + std::to_string(row.before));
        ASSERT_EQ(state(), row.before);
        if (row.before <= 1) {
            h.tapNode("openContainer"); // the container only counts once the freezer is open
            ASSERT_EQ(state(), row.before);
        }
        if (row.tapped)
            tapAndSettle(row.tapped);
        else
            dragContainerTo(h.centre("freezerInsideZone"));
        EXPECT_EQ(state(), row.after);
        EXPECT_EQ(image("refrigerator"), row.fridgeImage);
        EXPECT_EQ(h.text("hint"), row.hint);
        if (row.before == 4) {
            // Both doors closed: the freezing runs on the oven clock for 7 s.
            ASSERT_TRUE(waitFor([&] { return state() == 5; }, 7.5));
            EXPECT_EQ(h.text("hint"), "Tap on the refrigerator door \nto open");
            EXPECT_TRUE(gateOpen());
            h.step();
        }
    }
    // Back on the table with its lid on, frozen.
    EXPECT_EQ(image("openContainer"), "step17_" + stem() + "_box.png");
    EXPECT_TRUE(near(pos("openContainer"), design(261, 233)));
    EXPECT_TRUE(near(pos("containerLid"), design(264, 238)));
    EXPECT_EQ(z("containerLid"), 1);
    EXPECT_FLOAT_EQ(node("containerLid")->rotation(), 0.0f);
    EXPECT_TRUE(offScreen(pos("containerInFreezer")));

    tapAndSettle("containerLid");
    EXPECT_EQ(h.num("stage"), 18);
    EXPECT_TRUE(near(pos("containerLid"), design(420, 63)));
    EXPECT_EQ(z("containerLid"), 0);
}

TEST_P(RefrigeratorTest, TheContainerLandsInsideTheFreezerWhereverItMeetsTheZone) {
    tapAndSettle("fridgeDoorZone");
    tapAndSettle("freezerDoorZone");
    const engine::Rect zone = node("freezerInsideZone")->box();
    const engine::Point aims[] = {
        {zone.centerX(), zone.centerY()},
        {zone.left(), zone.top()},
        {zone.right(), zone.bottom()},
    };
    for (const engine::Point& aim : aims) {
        SCOPED_TRACE("aimed at (" + std::to_string(aim.x) + ", " + std::to_string(aim.y) + ")");
        ASSERT_EQ(state(), 2);
        const engine::Point from = h.centre("openContainer");
        h.down(from.x, from.y);
        carry(from, aim, 30);
        EXPECT_EQ(state(), 3) << "the container goes in during the drag";
        EXPECT_TRUE(near(pos("containerInFreezer"), design(114, 488)));
        EXPECT_TRUE(offScreen(pos("openContainer")));
        h.up(aim.x, aim.y);
        EXPECT_TRUE(near(pos("containerInFreezer"), design(114, 488)));
        // Put the scene back to an open freezer with the container on the table for the next aim.
        scene()->station<making::RefrigeratorStation>().fridgeState =
            making::RefrigeratorStation::Fridge::FreezerOpen;
        sprite("openContainer")->setPosition(design(785, 233));
        h.node("containerInFreezer")->setPosition(design(114, 488));
    }
}

TEST_P(RefrigeratorTest, AContainerLetGoOutsideTheFreezerGoesBackToTheTable) {
    tapAndSettle("fridgeDoorZone");
    tapAndSettle("freezerDoorZone");
    dragContainerTo({600, 650});
    EXPECT_EQ(state(), 2);
    EXPECT_TRUE(near(pos("openContainer"), design(785, 233)));
}

TEST_P(RefrigeratorTest, TheFreezingWaitsOnTheClockAndATapDuringItsLastSecondDoesNotStartItAgain) {
    closeDoorsOnTheContainer();
    const auto start = h.runner().frameCount();
    tapAndSettle("fridgeOpenDoorZone");
    EXPECT_FALSE(gateOpen());
    EXPECT_TRUE(near(pos("clockFace"), design(668, 265)));
    EXPECT_TRUE(near(pos("clockHand"), design(669, 227)));
    EXPECT_TRUE(played("watch2.mp3"));

    ASSERT_TRUE(waitFor([&] { return gateOpen(); }, 6.5));
    EXPECT_EQ(h.runner().frameCount() - start, 360u) << "touch comes back after 6 s";
    EXPECT_TRUE(played("watch1.mp3"));
    EXPECT_EQ(state(), 4);
    h.wait(0.5);
    tapAndSettle("fridgeOpenDoorZone"); // the open door's zone is still there
    EXPECT_TRUE(gateOpen()) << "the wait is not started a second time";

    ASSERT_TRUE(waitFor([&] { return state() == 5; }, 1.0));
    EXPECT_EQ(h.runner().frameCount() - start, 420u) << "the freezing ends 7 s after the doors closed";
    EXPECT_TRUE(offScreen(pos("clockFace")));
    tapAndSettle("fridgeDoorZone");
    tapAndSettle("freezerDoorZone");
    ASSERT_EQ(state(), 7);
    h.wait(8.0);
    EXPECT_EQ(state(), 7) << "no late end of a second wait closes the refrigerator again";
    EXPECT_EQ(h.text("hint"), "Tap on the container to \ntake out");
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, RefrigeratorTest, ::testing::Values(5, 7), late::flavourName);

} // namespace
