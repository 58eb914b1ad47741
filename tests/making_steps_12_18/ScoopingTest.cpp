// Step 18, scooping and the hand-over: the scooping starts on contact during the drag, only a move hands the
// loaded scoop over, the drop is decided at touch-down by where the loaded scoop is, and the finish button
// (also hit by the dropping tap itself) replaces the making scene with the decoration scene.
#include "LateSteps.h"

#include "decoration/IceCreamMakerClass2.h"

#include <algorithm>

using late::design;
using late::LateStepsTest;
using late::near;
using late::offScreen;

namespace {

class ScoopingTest : public LateStepsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        LateStepsTest::SetUp();
        const int flavour = GetParam();
        if (flavour == 5)
            scene()->showChooseFlavour5();
        else
            scene()->showChooseFlavour7();
        h.wait(2.5);
        // Where step 17 leaves the frozen container.
        sprite("openContainer")->setPosition(design(261, 233));
        sprite("openContainer")->setImage("step17_" + stem() + "_box.png");
        kitchen()->show(making::stage::kScooping);
        ASSERT_TRUE(waitFor([&] { return gateOpen() && stillAll(); }));
    }
    std::string stem() const { return GetParam() == 5 ? "chocolate" : "fuzzypeach"; }
    int state() { return static_cast<int>(h.num("scoopState")); }
    // Drags the scoop onto the container and waits for the scooping to end (scoopState 1, gate open).
    void scoop() {
        const engine::Point from = h.centre("scoopSpoon");
        h.down(from.x, from.y);
        carry(from, h.centre("openContainer"), 30);
        h.up(from.x, from.y); // the gate is closed: this lift reaches no step
        ASSERT_EQ(state(), 1);
        ASSERT_TRUE(waitFor([&] { return gateOpen(); }, 1.0));
    }
    // After scoop(): a move takes the loaded scoop (scoopState 2) and, once the gate is back, a drag carries
    // it to `to` and lifts it there.
    void carryLoadedScoopTo(engine::Point to) {
        h.down(500, 600);
        h.step();
        h.move(505, 600);
        ASSERT_EQ(state(), 2);
        ASSERT_TRUE(waitFor([&] { return gateOpen(); }, 1.0));
        h.down(500, 600);
        carry({500, 600}, to, 20);
        h.up(to.x, to.y);
    }
    bool played(const std::string& file) {
        const auto& files = h.engine().sound().playedFiles();
        return std::find(files.begin(), files.end(), file) != files.end();
    }
};

TEST_P(ScoopingTest, TheScoopingStartsOnContactDuringTheDragAndTheServingBowlSlidesIn) {
    EXPECT_EQ(h.text("hint"), "Drag the the scoop to \nthe container");
    EXPECT_TRUE(near(pos("scoopSpoon"), design(821, 190)));
    EXPECT_EQ(z("arrow"), 0);

    const engine::Point from = h.centre("scoopSpoon");
    h.down(from.x, from.y);
    EXPECT_EQ(h.num("dragItem"), 18);
    const engine::Point to = h.centre("openContainer");
    for (int i = 1; i <= 30 && state() == 0; ++i) {
        h.step();
        h.move(from.x + (to.x - from.x) * static_cast<float>(i) / 30.0f,
               from.y + (to.y - from.y) * static_cast<float>(i) / 30.0f);
    }
    EXPECT_EQ(state(), 1) << "no need to let go over the container";
    EXPECT_EQ(h.num("dragItem"), 19);
    EXPECT_FALSE(gateOpen());
    EXPECT_TRUE(offScreen(pos("openContainer")));
    EXPECT_TRUE(offScreen(pos("scoopSpoon")));
    EXPECT_EQ(h.text("hint"), " ");

    EXPECT_EQ(pictures("scoopedContainer", 0.85), making::frameRange("step18_" + stem(), 1, 4));
    EXPECT_TRUE(near(pos("servingBowl"), design(721, 234)));
    EXPECT_TRUE(near(pos("servingBowlFront"), design(721, 234)));
    ASSERT_TRUE(waitFor([&] { return gateOpen(); }, 0.2));
    EXPECT_EQ(h.text("hint"), "Drag the scoop to the bowl");
}

TEST_P(ScoopingTest, ATapWithoutMovementDoesNotHandTheLoadedScoopOver) {
    scoop();
    h.tapNode("servingBowl");
    EXPECT_EQ(state(), 1);
    h.tapNode("scoopedContainer");
    EXPECT_EQ(state(), 1);

    h.down(500, 600);
    h.step();
    h.move(510, 600);
    EXPECT_EQ(state(), 2);
    EXPECT_FALSE(gateOpen()) << "the gate closes for 0.6 s";
    EXPECT_TRUE(offScreen(pos("loadedScoop"))) << "the loaded scoop waits for the next move";
    ASSERT_TRUE(waitFor([&] { return gateOpen(); }, 0.7));

    h.down(500, 600);
    h.step();
    h.move(520, 580);
    EXPECT_TRUE(near(pos("loadedScoop"), {520, 580}, 0.5f));
    EXPECT_EQ(image("loadedScoop"), "step18_" + stem() + "14.png");
    EXPECT_EQ(image("scoopedContainer"), "step18_" + stem() + "5.png");
    EXPECT_EQ(z("loadedScoop"), 1);
    h.up(520, 580);
    EXPECT_EQ(h.text("hint"), "Tap on the scoop");
}

TEST_P(ScoopingTest, TheDropIsDecidedByTheLoadedScoopNotByTheFinger) {
    scoop();
    // Let go away from the bowl: a tap on the bowl does not drop it.
    carryLoadedScoopTo({450, 600});
    h.tapNode("servingBowl");
    EXPECT_EQ(state(), 2);

    // Left over the bowl, a tap far away drops the ice ball.
    const engine::Point bowl = h.centre("servingBowl");
    h.down(450, 600);
    carry({450, 600}, bowl, 20);
    h.up(bowl.x, bowl.y);
    h.step();
    h.tap(150, 650);
    EXPECT_EQ(state(), 3);
    EXPECT_TRUE(played("tach.mp3"));
    EXPECT_TRUE(near(pos("iceBall"), design(726, 281)));
    EXPECT_EQ(image("iceBall"), "iceball_" + stem() + ".png");
    EXPECT_TRUE(near(pos("finishButton"), design(829, 161)));
    for (const char* parked : {"scoopedContainer", "loadedScoop", "scoopSpoon", "containerLid"})
        EXPECT_TRUE(offScreen(pos(parked))) << parked;
    EXPECT_EQ(h.text("hint"), " ");
    EXPECT_EQ(h.sceneClass(), "IceCreamMakerClass1");
}

// The hand-over, by a tap of its own after the drop or by the dropping tap itself.
class FinishButtonTest : public ScoopingTest {
protected:
    void handOver(bool dropFirst) {
        scoop();
        carryLoadedScoopTo(h.centre("servingBowl"));
        h.step();
        if (dropFirst) {
            h.tap(150, 650);
            ASSERT_EQ(state(), 3);
            EXPECT_EQ(h.sceneClass(), "IceCreamMakerClass1");
        }
        const engine::Point finish = design(829, 161);
        h.down(finish.x, finish.y);
        h.step();
        EXPECT_EQ(h.sceneClass(), "IceCreamMakerClass2") << "no transition, no delay";
        EXPECT_EQ(flavour_global, GetParam()) << "the decoration scene learns the flavour from the global";
        h.up(finish.x, finish.y);
    }
};

TEST_P(FinishButtonTest, TheFinishButtonOpensTheDecorationScene) {
    handOver(true);
}

TEST_P(FinishButtonTest, TheTapThatDropsTheIceBallAlsoCountsOnTheFinishButton) {
    handOver(false);
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, ScoopingTest, ::testing::Values(5, 7), late::flavourName);
INSTANTIATE_TEST_SUITE_P(BothFlavours, FinishButtonTest, ::testing::Values(5, 7), late::flavourName);

} // namespace
