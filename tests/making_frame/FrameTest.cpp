// The making scene's frame: the chooser and its delay, the home and menu buttons, the hint texts by stage,
// the pointer arrow, the touch gate, the menu button during drags, the Back key and the grabbed object.
#include "MakingDriver.h"

#include "bridge/Host.h"

#include <algorithm>

using making_test::design;
using making_test::MakingTest;
using making_test::near;
using making_test::offScreen;

namespace {

// Looks through all calls recorded since the list was last cleared and needs class and method to
// match in the same call. It says nothing about order or count, so a test that cares when a call
// was made clears the list first.
bool hostWasAsked(const std::string& hostClass, const std::string& method) {
    const auto& calls = bridge::hostCalls();
    return std::any_of(calls.begin(), calls.end(), [&](const bridge::HostCall& c) {
        return c.hostClass == hostClass && c.method == method;
    });
}

} // namespace

// ---- the flavour chooser ----------------------------------------------------------------------------------

struct ChooserCase {
    // The button is a node name to tap; the flavour is the number that both the scene and the
    // global must hold after the tap.
    const char* button;
    int flavour;
};

class ChooserTest : public MakingTest, public ::testing::WithParamInterface<ChooserCase> {};

TEST_P(ChooserTest, IgnoresTapsForOnePointSixSecondsThenChooses) {
    const ChooserCase& c = GetParam();
    // The first tap comes at 1.5 s, just inside the delay, and the second at 1.7 s, just past it.
    // The early tap must leave the scene's flavour, its stage and the global at 0.
    h.wait(1.5);
    h.tapNode(c.button);
    EXPECT_EQ(h.num("flavour"), 0) << "a tap before 1.6 s must not choose";
    EXPECT_EQ(h.num("stage"), 0);
    EXPECT_EQ(flavour_global, 0);

    h.wait(0.2);
    h.tapNode(c.button);
    EXPECT_EQ(h.num("flavour"), c.flavour);
    EXPECT_EQ(flavour_global, c.flavour);
    EXPECT_EQ(h.num("stage"), 1);
    EXPECT_TRUE(offScreen(pos("flavourMenu")));
    EXPECT_TRUE(offScreen(pos("chooseFlavourTitle")));
    EXPECT_TRUE(offScreen(pos("homeButtonHolder"))) << "no home button after the choice";
    EXPECT_TRUE(near(pos("menuButtonHolder"), design(963, 635)));
}

TEST_P(ChooserTest, ASecondTapWhereTheButtonsWereChangesNothing) {
    const ChooserCase& c = GetParam();
    h.wait(1.7);
    // The other button's centre is read before the choice, because choosing moves the whole menu
    // off the screen. Read afterwards, it would no longer be the place where the button was seen.
    const engine::Point other = h.centre(c.flavour == 5 ? "flavour7Button" : "flavour5Button");
    h.tapNode(c.button);
    h.tap(other.x, other.y);
    EXPECT_EQ(h.num("flavour"), c.flavour);
    EXPECT_EQ(flavour_global, c.flavour);
}

// Each chooser test runs once per button, so the name of the tapped node and the expected flavour
// stay paired.
INSTANTIATE_TEST_SUITE_P(BothFlavours, ChooserTest,
                         ::testing::Values(ChooserCase{"flavour5Button", 5},
                                           ChooserCase{"flavour7Button", 7}));

TEST_F(MakingTest, ChooserWaitsForTapPermission) {
    temp = 0;
    // Waiting past the 1.6 s delay leaves the missing permission as the only thing that can hold
    // the tap back.
    h.wait(1.7);
    h.tapNode("flavour5Button");
    EXPECT_EQ(h.num("flavour"), 0);
    EXPECT_EQ(h.num("stage"), 0);
    temp = 1;
}

TEST_F(MakingTest, FrameStartsWithItsNodesInPlace) {
    EXPECT_EQ(h.num("stage"), 0);
    EXPECT_EQ(h.num("dragItem"), 0);
    EXPECT_EQ(h.num("touchGate"), 1);
    // The empty hint is a single space, not an empty string.
    EXPECT_EQ(h.text("hint"), " ");
    EXPECT_TRUE(near(pos("homeButtonHolder"), design(963, 680)));
    EXPECT_TRUE(offScreen(pos("menuButtonHolder")));
    EXPECT_TRUE(offScreen(pos("arrow")));
    EXPECT_TRUE(near(pos("hintLabel"), design(311, 693)));
    EXPECT_TRUE(near(pos("flavourMenu"), design(512, 384)));
    EXPECT_TRUE(near(pos("chooseFlavourTitle"), design(508, 695)));
    // The two buttons sit side by side, 100 design units apart, around the window centre.
    auto* five = h.node("flavour5Button");
    auto* seven = h.node("flavour7Button");
    ASSERT_TRUE(five && seven);
    // The gap is measured between the facing edges of the buttons, not between their centres. The
    // horizontal stretch turns 100 design units into about 100.2.
    const float gap = seven->box().left() - five->box().right();
    EXPECT_NEAR(gap, 100.0f * 1026.0f / 1024.0f, 0.5f);
    EXPECT_NEAR(h.centre("flavour5Button").y, 384.0f, 0.5f);
    // The host hears that the home screen is gone and hides its more-games button.
    EXPECT_TRUE(hostWasAsked("AppActivity", "mainScreenFalse"));
    EXPECT_TRUE(hostWasAsked("AppActivity", "hideMore"));
    auto* label = dynamic_cast<engine::Label*>(h.node("hintLabel"));
    // The cast gives null both for a missing node and for one that is not a label, so this must
    // hold before the label is used.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->overflow(), engine::Overflow::Shrink);
    EXPECT_EQ(label->wrapBox(), engine::Size(590, 115));
    const engine::Rect box = label->box();
    EXPECT_GE(box.left(), 0.0f) << "the hint's box starts off the left edge";
    EXPECT_LE(box.right(), 1026.0f);
    EXPECT_EQ(label->z(), 5);
}

// ---- home and menu buttons --------------------------------------------------------------------------------

TEST_F(MakingTest, HomeButtonWorksOnlyAfterTheDelayAndBeforeTheChoice) {
    h.wait(1.5);
    h.tapNode("homeButton");
    // The clock now stands at 1.8 s, past the delay. A tap made too early must therefore be
    // dropped, not kept and acted on later.
    h.wait(0.3);
    ASSERT_EQ(h.sceneClass(), "IceCreamMakerClass1") << "the home button must not act before 1.6 s";

    h.wait(0.2);
    h.tapNode("homeButton");
    h.wait(0.3);
    EXPECT_EQ(h.sceneClass(), "HelloWorld");
}

TEST_F(MakingTest, HomeButtonIsGoneAfterTheChoice) {
    choose(5);
    // The tap goes to the place where the home button stood, because the button itself has been
    // moved off the screen. Only x goes through the design helper; the stretch does not touch y.
    h.tap(design(963, 680).x, 680);
    h.wait(0.3);
    EXPECT_EQ(h.sceneClass(), "IceCreamMakerClass1");
    EXPECT_EQ(h.num("flavour"), 5);
}

TEST_F(MakingTest, MenuButtonAsksForAnAdvertisementThenStartsOverAtTheChooser) {
    reachStage(7, 3);
    // The old pointer is kept only to be compared with the new one. It must not be followed after
    // the tap, since the scene it points to has been replaced.
    IceCreamMakerClass1* before = scene();
    // Clearing the list first ties the advertisement request to this tap and not to an earlier
    // call.
    bridge::clearHostCalls();
    h.tapNode("menuButton");
    EXPECT_TRUE(hostWasAsked("QelActivity", "showInterstitialAd"));
    h.wait(0.3);
    ASSERT_EQ(h.sceneClass(), "IceCreamMakerClass1");
    EXPECT_NE(scene(), before) << "a brand-new scene";
    EXPECT_EQ(h.num("stage"), 0);
    EXPECT_EQ(h.num("flavour"), 0);
    EXPECT_EQ(h.num("dragItem"), 0);
    EXPECT_EQ(h.num("waterOverBowl"), 0);
    EXPECT_TRUE(near(pos("flavourMenu"), design(512, 384)));
    EXPECT_TRUE(offScreen(pos("menuButtonHolder")));
    // The new chooser has its own delay.
    h.tapNode("flavour5Button");
    EXPECT_EQ(h.num("flavour"), 0);
    h.wait(1.7);
    h.tapNode("flavour5Button");
    EXPECT_EQ(h.num("flavour"), 5);
}

// ---- hint texts by stage ----------------------------------------------------------------------------------

TEST_F(MakingTest, SetTextShowsTheTextOfTheCurrentStageOnly) {
    // The expected text may be null, which means that setText must leave the label alone in that
    // stage.
    struct Case {
        int stage;
        const char* expected; // nullptr: the text stays as it was
    };
    const Case cases[] = {
        {4, "Tap on the bowl to put it aside"},
        {11, "Tap on the bowl to put it aside"},
        {12, "Tap on the Electric mixture"},
        {15, "Tap on the container cap \nto close"},
        {18, "Drag the scoop to the bowl"},
        {0, nullptr},
        {5, nullptr},
        {16, nullptr},
        {17, nullptr},
    };
    making::Kitchen* s = kitchen();
    ASSERT_NE(s, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        // A marker text is put back before every case. Without it stage 11 would pass on the text
        // left by stage 4, as both expect the same words, and an untouched label could not be told
        // from a rewritten one.
        s->hintLabel->setText("earlier text");
        s->stage = c.stage;
        s->setText();
        EXPECT_EQ(h.text("hint"), c.expected ? c.expected : "earlier text");
    }
}

// ---- the pointer arrow ------------------------------------------------------------------------------------

TEST_F(MakingTest, ArrowBouncesInPlaceAndComesBackToItsPlace) {
    making::Kitchen* s = kitchen();
    ASSERT_NE(s, nullptr);
    // The arrow starts hidden so that the check below proves that starting the animation shows it.
    s->arrow->setVisible(false);
    s->arrow->setPosition(design(400, 300));
    s->arrowAnimation();
    EXPECT_TRUE(s->arrow->isVisible());
    mark();
    // Six jumps in 5 s take 5/6 s each, so the first peak comes after half of that, 5/12 s. The
    // arrow then stands 30 units above its start, at 330.
    until(5.0 / 12.0); // the top of the first of six jumps in 5 s
    EXPECT_NEAR(pos("arrow").y, 330.0f, 1.0f);
    EXPECT_NEAR(pos("arrow").x, design(400, 300).x, 0.01f);
    until(5.0);
    EXPECT_TRUE(near(pos("arrow"), design(400, 300), 0.1f));
    until(5.0 + 5.0 / 12.0); // the top of the first jump of the second round
    EXPECT_NEAR(pos("arrow").y, 330.0f, 1.0f);
    // One running action after the first round means the bounce repeats itself and does not pile
    // up new actions.
    EXPECT_EQ(s->arrow->runningActions(), 1u);
}

// ---- touch gate, menu button during drags, Back key, the grabbed object ----------------------------------

TEST_F(MakingTest, ClosedGateKeepsTouchesAwayFromTheStep) {
    choose(5);
    mark();
    until(2.35); // stage 2, the pack is still coming in, the gate not yet open
    // These two checks pin down the moment the test depends on. If the timers change, it stops
    // here and does not go on to pass or fail for another reason.
    ASSERT_EQ(h.num("stage"), 2);
    ASSERT_EQ(h.num("touchGate"), 0);
    const engine::Point pack = h.centre("flavourPack");
    h.down(pack.x, pack.y);
    h.step();
    h.move(400, 600);
    h.step();
    EXPECT_EQ(h.num("dragItem"), 0);
    EXPECT_EQ(h.num("menuButtonVisible"), 1) << "moves behind a closed gate reach no case";
    h.up(400, 600);
    // The arrow may be either off the screen or hidden. Its node is asked for visibility only when
    // its position is on the screen.
    EXPECT_TRUE(offScreen(pos("arrow")) || !h.node("arrow")->isVisible());
}

TEST_F(MakingTest, MenuButtonHidesDuringADragAndComesBackWhenTheFingerLifts) {
    reachStage(5, 2);
    const engine::Point pack = h.centre("flavourPack");
    h.down(pack.x, pack.y);
    h.step();
    // The button hides on the move, so a small shift of 20 units each way is enough; the pack does
    // not have to get near the bowl.
    h.move(pack.x - 20, pack.y + 20);
    h.step();
    EXPECT_EQ(h.num("menuButtonVisible"), 0);
    h.up(pack.x - 20, pack.y + 20);
    EXPECT_EQ(h.num("menuButtonVisible"), 1);
}

TEST_F(MakingTest, LiftingAFingerShowsTheMenuButtonInStagesWithoutCases) {
    making::Kitchen* s = kitchen();
    ASSERT_NE(s, nullptr);
    for (int stage : {0, 1, 16}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        s->stage = stage;
        // The button is hidden by hand because nothing in these stages hides it. It must then stay
        // hidden through the move and come back only when the finger lifts.
        s->menuButton->setVisible(false);
        h.down(100, 600);
        h.step();
        h.move(150, 620);
        EXPECT_EQ(h.num("menuButtonVisible"), 0)
            << "a stage without cases does not touch the button on moves";
        h.up(150, 620);
        EXPECT_EQ(h.num("menuButtonVisible"), 1);
        EXPECT_EQ(h.num("dragItem"), 0);
    }
}

TEST_F(MakingTest, BackKeyChangesNothing) {
    reachStage(7, 2);
    // The listener has to be on before the key is sent; otherwise the test would pass simply
    // because nobody was listening.
    ASSERT_EQ(h.num("keyBack"), 1) << "the Back listener is on after 1 s";
    IceCreamMakerClass1* before = scene();
    // This is a copy, not a reference, so the comparison at the end sets the state before the key
    // against the state after it, over every published value.
    const auto values = h.state().values();
    h.runner().keyUp(engine::Key::Back);
    h.step();
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(h.state().values(), values);
}

TEST_F(MakingTest, BackListenerIsOffForTheFirstSecond) {
    // The two waits put the checks at 0.9 s and 1.1 s, on either side of the one-second mark.
    h.wait(0.9);
    EXPECT_EQ(h.num("keyBack"), 0);
    h.wait(0.2);
    EXPECT_EQ(h.num("keyBack"), 1);
}

TEST_F(MakingTest, GrabbedObjectStaysGrabbedAfterTheFingerLifts) {
    reachStage(5, 2);
    // Grab the pack and let it go away from the bowl: it goes home at once.
    const engine::Point pack = h.centre("flavourPack");
    h.drag(pack.x, pack.y, 600, 650, 0.2);
    // No time passes between letting go and this check, so the pack has to jump home and not slide
    // there.
    EXPECT_TRUE(near(pos("flavourPack"), design(821, 234)));
    EXPECT_EQ(h.num("dragItem"), 1);
    // A later touch that starts anywhere drags the pack from wherever the finger is.
    h.down(100, 620);
    h.step();
    h.move(120, 640);
    EXPECT_TRUE(near(pos("flavourPack"), {120, 640}, 0.5f));
    h.up(120, 640);
    EXPECT_TRUE(near(pos("flavourPack"), design(821, 234)));
    EXPECT_EQ(h.num("dragItem"), 1);
}
