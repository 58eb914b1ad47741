// Steps 5 to 11 played by the autoplayer for both flavours, with the flavour's pictures and hints checked on
// the way, and the timelines of the milk pour, the oven's arrival and the two pours of steps 8 and 9.
#include "Driver.h"

#include <ostream>

using steps5to11::design;
using steps5to11::near;
using steps5to11::offScreen;
using steps5to11::Steps5To11Test;

namespace {

// What differs between the flavours in these steps.
struct FlavourCase {
    // Flavour number passed to reach and startAtStep5 and turned into a test name by flavourName;
    // 5 is chocolate and 7 is peach.
    int id;
    const char* doorOpenHint;
    const char* ovenBowl;
    const char* bowlInOven;
    const char* mixtureHint;
    const char* mixtureFirst;
    const char* mixtureLast;
    const char* extractHint;
    const char* extractBowl;
    const char* openBottle;
    const char* capHint;
    const char* extractLast;
    const char* saltBowl;
    const char* whiskFirst;
    const char* whiskLast;
};

// The values are matched to the fields by position, and all but the first are strings, so two
// swapped entries still compile and only show up as failed checks. Hints and file names are
// compared letter for letter, so line breaks and the mixed spellings "chocolate" and "choclate"
// must stay as they are.
const FlavourCase kChocolate{5,
                             "Drag the chocolate milk mixture \nbowl into the oven",
                             "step6_chocolate.png",
                             "step6_oven_chocolate.png",
                             "Drag the chocolate mixture to bowl",
                             "step8_choclate1.png",
                             "step8_choclate20.png",
                             "Drag the chocolate extract bottle",
                             "step9_chocolate.png",
                             "step9_choclate_02.png",
                             "Drag chocolate extract to the bowl",
                             "step9_choclate19.png",
                             "step9_mix_chocolate.png",
                             "step11_chocolate_mixer1.png",
                             "step11_chocolate_mixer13.png"};
const FlavourCase kPeach{7,
                         "Drag the peach milk mixture \nbowl into the oven",
                         "step6_fuzzypeach.png",
                         "step6_oven_fuzzypeach.png",
                         "Drag the peach mixture to bowl",
                         "step8_fuzzypeach1.png",
                         "step8_fuzzypeach20.png",
                         "Drag the peach extract bottle",
                         "step9_fuzzypeach.png",
                         "step9_fuzzypeach_02.png",
                         "Drag peach extract to the bowl",
                         "step9_fuzzypeach19.png",
                         "step9_mix_fuzzypeach.png",
                         "step11_fuzzypeach_mixer1.png",
                         "step11_fuzzypeach_mixer13.png"};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter,
// which would otherwise appear as raw bytes.
void PrintTo(const FlavourCase& f, std::ostream* os) {
    *os << steps5to11::flavourName(f.id);
}

class WalkTest : public Steps5To11Test, public ::testing::WithParamInterface<FlavourCase> {
protected:
    // Waits for `key` to reach `value` with the gate open, then taps `node` with the stopwatch started.
    void tapWhen(const char* key, int value, const char* node) {
        // A failed ASSERT leaves only this helper, so the calling test carries on without the tap
        // and its later checks fail too.
        ASSERT_TRUE(waitFor([&] { return h.num(key) == value && h.num("touchGate") == 1 && still(node); }));
        // Started before the tap, so the times given to until() count from the touch itself.
        mark();
        h.tapNode(node);
    }
};

} // namespace

// One continuous play-through: each playOn picks up where the last one stopped, so the blocks
// depend on their order, and each check sees the scene at the moment its condition first held.
TEST_P(WalkTest, TheAutoplayerPlaysStepsFiveToElevenWithTheFlavoursPicturesAndHints) {
    const FlavourCase& f = GetParam();
    reach(f.id, [&] { return h.num("stage") == 7; });
    EXPECT_EQ(image("ovenBowl"), f.ovenBowl);
    EXPECT_EQ(image("bowlInOven"), f.bowlInOven);
    playOn([&] { return h.num("ovenState") == 1; });
    EXPECT_EQ(h.text("hint"), f.doorOpenHint);

    playOn([&] { return h.num("stage") == 8; });
    EXPECT_EQ(h.text("hint"), f.mixtureHint);
    EXPECT_EQ(image("mixturePour"), f.mixtureFirst);
    // Bowls 2 and 3 are expected at the same spot, with bowl 1 a little left of them; the node
    // name is added to a failure to tell them apart.
    for (auto [n, at] :
         {std::pair{"bakedBowl2", engine::Point{221, 232}}, std::pair{"bakedBowl1", engine::Point{211, 243}},
          std::pair{"bakedBowl3", engine::Point{221, 232}}})
        EXPECT_TRUE(near(pos(n), design(at.x, at.y))) << n;

    playOn([&] { return h.num("stage") == 9; });
    EXPECT_EQ(h.text("hint"), f.extractHint);
    EXPECT_EQ(image("extractBowl"), f.extractBowl);
    // The pour sprite must still show its twentieth picture once step 9 has begun.
    EXPECT_EQ(image("mixturePour"), f.mixtureLast);
    playOn([&] { return h.num("extractState") == 1; });
    EXPECT_EQ(image("extractBottle"), f.openBottle);
    playOn([&] { return h.num("extractState") == 2; });
    EXPECT_EQ(h.text("hint"), f.capHint);

    playOn([&] { return h.num("stage") == 10; });
    EXPECT_EQ(image("extractBowl"), f.saltBowl);
    EXPECT_TRUE(offScreen(pos("extractBottle")));
    // This node name is the same for both flavours, so the peach run checks it as well.
    EXPECT_TRUE(near(pos("step9Chocolate01"), design(651, 435))) << "a closed bottle is back on the shelf";

    playOn([&] { return h.num("stage") == 11; });
    EXPECT_EQ(image("whiskBowl"), f.whiskFirst);
    EXPECT_TRUE(near(pos("saltBottle"), design(588, 438))) << "a salt is back on the shelf";
    EXPECT_TRUE(offScreen(pos("saltShaker")));
    playOn([&] { return h.num("whiskState") == 1; });
    // whiskState can reach 1 while touches are still blocked, so the final whisk picture is
    // checked only after the gate opens.
    ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1; }));
    EXPECT_EQ(image("whiskBowl"), f.whiskLast);

    playOn([&] { return h.num("stage") == 12; });
    EXPECT_EQ(h.num("whiskState"), 2);
}

TEST_P(WalkTest, MilkPourAndTheOvensArrival) {
    const FlavourCase& f = GetParam();
    startAtStep5(f.id);
    EXPECT_EQ(h.text("hint"), "Drag condensed milk into the bowl");
    EXPECT_TRUE(near(pos("condensedMilkBowl"), design(778, 220)));
    h.dragNode("condensedMilkBowl", "refrigeratorTrans4");
    // Checked straight after the drag, without waiting: the drop alone must make the milk ready,
    // and the pour needs a separate tap.
    ASSERT_EQ(h.num("milkReady"), 1);
    tapWhen("milkReady", 1, "condensedMilkBowl");
    // A cleared hint is a single space, not an empty string.
    EXPECT_EQ(h.text("hint"), " ");
    EXPECT_EQ(h.num("touchGate"), 0);
    EXPECT_TRUE(near(pos("condensedMilkBowl"), design(264, 337)));
    // The checks at 0.85 s and 0.95 s enclose the start of the pouring sound, allowing about 0.05
    // s either side of 0.9 s.
    until(0.85);
    EXPECT_EQ(played("woter.mp3"), 0);
    until(0.95);
    EXPECT_EQ(played("woter.mp3"), 1);
    // Stage 6 at 2.15 s and stage 7 at 2.25 s place the change near 2.2 s after the tap.
    until(2.15);
    EXPECT_EQ(image("condensedMilkBowl"), "cream_mixig22.png");
    EXPECT_EQ(h.num("stage"), 6);

    until(2.25);
    EXPECT_EQ(h.num("stage"), 7);
    EXPECT_EQ(h.text("hint"), "Tap the oven door to open");
    EXPECT_TRUE(offScreen(pos("condensedMilkBowl")));
    EXPECT_TRUE(near(pos("ovenBowl"), design(221, 234)));
    EXPECT_FLOAT_EQ(h.node("arrow")->rotation(), 180.0f);
    EXPECT_TRUE(near(pos("arrow"), design(717, 46)));
    EXPECT_EQ(h.num("touchGate"), 0);
    // Counted from the stage change at about 2.2 s: 0.45 s later, at 2.65 s, the gate must be open
    // and the oven, its door zone and its button in their final places.
    until(2.2 + 0.45);
    EXPECT_EQ(h.num("touchGate"), 1);
    EXPECT_TRUE(near(pos("oven"), design(760, 258)));
    EXPECT_TRUE(near(pos("ovenDoorZone"), design(721, 115)));
    EXPECT_TRUE(near(pos("ovenButton"), design(954, 208)));
    EXPECT_TRUE(h.node("arrow")->isVisible());
}

TEST_P(WalkTest, MixtureAndExtractPours) {
    const FlavourCase& f = GetParam();
    reach(f.id, [&] { return h.num("mixtureReady") == 1; });
    tapWhen("mixtureReady", 1, "mixtureBowl");
    EXPECT_TRUE(offScreen(pos("mixtureBowl")));
    EXPECT_TRUE(near(pos("mixturePour"), design(227, 344)));
    EXPECT_EQ(h.num("touchGate"), 0);
    skipMove();
    until(1.3);
    // The milk pour uses the same sound file, so a count over the whole run could include it; only
    // starts in the last second are counted here. The next check narrows the window to 0.1 s,
    // which puts the start between 1.3 s and 1.4 s.
    EXPECT_EQ(startedWithin("woter.mp3", 1.0), 0);
    until(1.4);
    EXPECT_EQ(startedWithin("woter.mp3", 0.1), 1);
    // Together with the check at 3.05 s this places the start of step 9 about 3 s after the tap.
    until(2.95);
    EXPECT_EQ(h.num("stage"), 8);
    until(3.05);
    EXPECT_EQ(h.num("stage"), 9);
    EXPECT_EQ(h.num("touchGate"), 1) << "step 9 opens the gate at once";

    playOn([&] { return h.num("extractState") == 3; });
    // This tap restarts the stopwatch, so 2.8 s and 2.9 s below count from the extract pour and
    // not from the mixture pour.
    tapWhen("extractState", 3, "extractBottle");
    skipMove();
    EXPECT_EQ(h.text("hint"), " ");
    // The rim is raised to z 3 for the pour and must be back at 1 when step 10 begins.
    EXPECT_EQ(h.node("bowlRim")->z(), 3);
    EXPECT_TRUE(near(pos("extractBottle"), design(299, 383)));
    until(2.8);
    EXPECT_EQ(image("extractBottle"), f.extractLast);
    EXPECT_EQ(h.num("stage"), 9);
    until(2.9);
    EXPECT_EQ(h.num("stage"), 10);
    EXPECT_EQ(h.text("hint"), "Tap on salt");
    EXPECT_EQ(h.node("bowlRim")->z(), 1);
}

// Runs each of the three tests once per flavour, six in all, with the flavour's name as the suffix
// in place of an index.
INSTANTIATE_TEST_SUITE_P(Flavours, WalkTest, ::testing::Values(kChocolate, kPeach), [](const auto& testInfo) {
    return std::string(steps5to11::flavourName(testInfo.param.id));
});
