// Step 13 (the whipped cream poured into the mixture) and steps 15 and 16 (the container): drops that snap
// on contact, misses that go home, the grab that later touches keep, the pour flip-books and their timers,
// the lid tap that only counts once the pour is over.
#include "LateSteps.h"

using late::design;
using late::LateStepsTest;
using late::near;
using late::offScreen;

namespace {

// ---- step 13 -------------------------------------------------------------------------------------------

class CreamPourTest : public LateStepsTest {
protected:
    void SetUp() override {
        LateStepsTest::SetUp();
        startAt(5, making::stage::kCreamFold);
        ASSERT_EQ(h.num("stage"), 13);
    }
};

TEST_F(CreamPourTest, TheBowlSnapsOverTheMixtureOnContactAndATapPours) {
    EXPECT_EQ(h.text("hint"), "Drag the whipped cream into \nthe prepared mixture bowl");
    EXPECT_TRUE(near(pos("creamBowl"), design(830, 360)));
    EXPECT_TRUE(near(pos("whiskBowl"), design(222, 294))) << "the mixture bowl is down from the shelf";

    const engine::Point from = h.centre("creamBowl");
    h.down(from.x, from.y);
    EXPECT_EQ(h.num("dragItem"), 13);
    carry(from, h.centre("refrigeratorTrans4"), 30);
    EXPECT_EQ(h.num("creamOverBowl"), 1) << "snapped before the finger lifts";
    EXPECT_TRUE(near(pos("creamBowl"), design(364, 590)));
    EXPECT_EQ(z("creamBowl"), 0);
    EXPECT_EQ(h.text("hint"), "Tap to pour");
    h.up(from.x, from.y);
    EXPECT_TRUE(near(pos("creamBowl"), design(364, 590))) << "released over the zone it stays";

    h.step();
    const auto start = h.runner().frameCount();
    const engine::Point bowl = h.centre("creamBowl");
    h.down(bowl.x, bowl.y);
    h.up(bowl.x, bowl.y);
    EXPECT_FALSE(gateOpen());
    EXPECT_EQ(h.text("hint"), " ");
    EXPECT_TRUE(near(pos("creamBowl"), design(253, 359)));
    EXPECT_TRUE(near(pos("creamPourRim"), design(220, 227)));
    EXPECT_EQ(pictures("creamBowl", 3.25), making::frameRange("step13_cream", 1, 22));
    ASSERT_TRUE(waitFor([&] { return h.num("stage") == 14; }, 1.0));
    EXPECT_EQ(h.runner().frameCount() - start, 198u) << "step 14 begins 3.3 s after the pour tap";
}

TEST_F(CreamPourTest, ABowlLetGoAwayGoesHomeAndLaterTouchesStillCarryIt) {
    const engine::Point from = h.centre("creamBowl");
    h.down(from.x, from.y);
    carry(from, from + engine::Point{0, -120});
    h.up(from.x, from.y - 120);
    EXPECT_TRUE(near(pos("creamBowl"), design(830, 360)));
    EXPECT_EQ(h.num("creamOverBowl"), 0);

    // A touch that starts nowhere near the bowl moves it: the grab is remembered.
    h.down(600, 150);
    carry({600, 150}, {650, 160});
    EXPECT_TRUE(near(pos("creamBowl"), {650, 160}, 0.5f));
    h.up(650, 160);

    // A plain tap on the bowl before it lies over the mixture does not pour.
    h.tapNode("creamBowl");
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(h.num("stage"), 13);
}

// ---- steps 15 and 16 -------------------------------------------------------------------------------------

class ContainerTest : public LateStepsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        LateStepsTest::SetUp();
        startAt(GetParam(), making::stage::kContainer);
    }
    std::string stem() const { return GetParam() == 5 ? "choclate" : "fuzzypeach"; }
    int state() { return static_cast<int>(h.num("containerState")); }
    // The lid lies mostly left of the screen: tap its on-screen end.
    void tapLid() {
        const engine::Rect box = node("containerLid")->box();
        h.tap(box.right() - 30, box.centerY());
    }
};

TEST_P(ContainerTest, FiveSubStatesInOrderWithTheLidAcceptedOnlyAfterThePour) {
    EXPECT_EQ(h.num("stage"), 15);
    EXPECT_EQ(image("mixedBowl"), "step14_" + stem() + "_mixer_flavour20.png");
    EXPECT_TRUE(near(pos("mixedBowl"), design(785, 219)));
    EXPECT_TRUE(near(pos("closedContainer"), design(262, 236)));
    EXPECT_EQ(h.text("hint"), "Tap on the container to open");

    h.tapNode("mixedBowl"); // the bowl waits until the container is open
    EXPECT_EQ(state(), 0);
    h.tapNode("closedContainer");
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(h.text("hint"), "Drag the cream mixture bowl \nto the container");
    EXPECT_TRUE(offScreen(pos("closedContainer")));
    EXPECT_TRUE(near(pos("containerLid"), design(420, 117)));
    EXPECT_TRUE(near(pos("openContainer"), design(261, 233)));

    // One touch arms the bowl and carries it; it snaps over the container on contact.
    const engine::Point from = h.centre("mixedBowl");
    h.down(from.x, from.y);
    EXPECT_EQ(state(), 2);
    carry(from, h.centre("refrigeratorTrans4"), 30);
    EXPECT_EQ(state(), 3);
    EXPECT_TRUE(near(pos("mixedBowl"), design(427, 471)));
    EXPECT_EQ(z("mixedBowl"), 0);
    EXPECT_EQ(h.text("hint"), "Tap to pour");
    h.up(from.x, from.y);
    EXPECT_TRUE(near(pos("mixedBowl"), design(427, 471)));

    h.step();
    const auto start = h.runner().frameCount();
    const engine::Point bowl = h.centre("mixedBowl");
    h.down(bowl.x, bowl.y);
    h.up(bowl.x, bowl.y);
    EXPECT_EQ(state(), 4);
    EXPECT_FALSE(gateOpen());
    EXPECT_TRUE(offScreen(pos("mixedBowl")));
    EXPECT_TRUE(offScreen(pos("openContainer")));
    EXPECT_TRUE(near(pos("containerPour"), design(363, 377)));

    h.wait(3.0);
    tapLid(); // still pouring: the gate is closed
    EXPECT_FALSE(offScreen(pos("containerLid")));

    ASSERT_TRUE(waitFor([&] { return gateOpen(); }, 1.0));
    EXPECT_EQ(h.runner().frameCount() - start, 189u) << "the gate opens 3.15 s after the pour tap";
    EXPECT_EQ(image("containerPour"), "step15_" + stem() + "_box16.png")
        << "the pour is cut on its 16th frame";
    EXPECT_TRUE(offScreen(pos("containerPour")));
    EXPECT_EQ(image("openContainer"), "step16_" + stem() + "_box1.png");
    EXPECT_TRUE(near(pos("openContainer"), design(261, 233)));
    EXPECT_EQ(h.text("hint"), "Tap on the container cap \nto close");
    EXPECT_TRUE(near(pos("arrow"), design(520, 157))) << "the arrow points at the lid";

    tapLid();
    EXPECT_TRUE(offScreen(pos("containerLid")));
    EXPECT_EQ(image("openContainer"), "step16_" + stem() + "_box2.png");
    EXPECT_EQ(h.num("stage"), 15) << "step 16 has no stage of its own";
    h.wait(0.45);
    EXPECT_EQ(h.num("stage"), 15);
    h.wait(0.1);
    EXPECT_EQ(h.num("stage"), 17);
}

TEST_P(ContainerTest, ABowlLetGoAwayFromTheContainerGoesBack) {
    h.tapNode("closedContainer");
    const engine::Point from = h.centre("mixedBowl");
    h.down(from.x, from.y);
    carry(from, from + engine::Point{-150, 80});
    EXPECT_TRUE(near(pos("mixedBowl"), from + engine::Point{-150, 80}, 0.5f));
    EXPECT_EQ(z("mixedBowl"), 1);
    h.up(from.x - 150, from.y + 80);
    EXPECT_TRUE(near(pos("mixedBowl"), design(785, 219)));
    EXPECT_EQ(state(), 2);
    h.tapNode("mixedBowl"); // not over the container: no pour
    EXPECT_EQ(state(), 2);
    EXPECT_TRUE(gateOpen());
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, ContainerTest, ::testing::Values(5, 7), late::flavourName);

} // namespace
