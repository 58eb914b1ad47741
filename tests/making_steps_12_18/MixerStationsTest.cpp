// The electric mixer of steps 12 and 14: one interaction with two rows of numbers. Shelf tap, carry and
// drop on contact, the jump back without the switch, the taps that do nothing, the 6 s run with the mixer
// stopping before the next step in the same frame, the flip-books, and the mixer back on the shelf.
#include "LateSteps.h"

#include <algorithm>

using late::design;
using late::LateStepsTest;
using late::near;
using late::offScreen;

namespace {

struct MixerCase {
    const char* name;
    late::Show show;
    int stage;
    const char* stateKey;
    const char* openingHint;
    const char* dragHint;
    const char* switchOnHint;
    engine::Point switchOnTable;
    engine::Point switchInBowl;
    // The node that draws the running mixer's body, which the switch must stay in front of.
    const char* mixerBody;
    // The next step has begun (its show operation ran).
    bool (*nextShown)(harness::GameHarness&);
};

// Failure messages name the station instead of dumping its bytes.
void PrintTo(const MixerCase& c, std::ostream* os) {
    *os << c.name;
}

class MixerStationTest : public LateStepsTest, public ::testing::WithParamInterface<MixerCase> {
protected:
    void SetUp() override {
        LateStepsTest::SetUp();
        startAt(5, GetParam().show);
        h.wait(0.05); // the delayed opening hint of step 12
    }
    int state() { return static_cast<int>(h.num(GetParam().stateKey)); }
    // Taps the mixer on the shelf and waits until it stands on the table with the gate open.
    void bringDown() {
        h.tapNode("electricMixer");
        ASSERT_EQ(state(), 1);
        ASSERT_TRUE(waitFor([&] { return gateOpen() && stillAll(); }));
    }
    // Carries the mixer from the table into the bowl with one touch, lifted at the end.
    void carryIntoBowl() {
        const engine::Point from = h.centre("electricMixer");
        h.down(from.x, from.y);
        carry(from, h.centre("whiskZone"));
        h.up(h.centre("whiskZone").x, h.centre("whiskZone").y);
        ASSERT_EQ(state(), 2);
    }
    void dropInBowl() {
        bringDown();
        carryIntoBowl();
    }
    bool live(const std::string& file) {
        const auto& fx = h.engine().sound().liveEffects();
        return std::any_of(fx.begin(), fx.end(), [&](const engine::LiveEffect& e) { return e.file == file; });
    }
};

TEST_P(MixerStationTest, ShelfTapBringsTheMixerDownAndTheDropHappensOnContact) {
    const MixerCase& c = GetParam();
    EXPECT_EQ(h.text("hint"), c.openingHint);
    EXPECT_EQ(state(), 0);

    bringDown();
    EXPECT_EQ(h.text("hint"), c.dragHint);
    EXPECT_TRUE(near(pos("electricMixer"), design(771, 303)));
    EXPECT_TRUE(near(pos("mixerSwitch"), design(c.switchOnTable.x, c.switchOnTable.y)));
    EXPECT_FLOAT_EQ(scale("electricMixer"), 1.0f);
    EXPECT_FLOAT_EQ(scale("mixerSwitch"), 1.0f);

    // One touch on the mixer, moved towards the bowl and not lifted.
    const engine::Point from = h.centre("electricMixer");
    const engine::Point to = h.centre("whiskZone");
    h.down(from.x, from.y);
    EXPECT_EQ(h.num("dragItem"), c.stage);
    int movesToContact = 0;
    for (int i = 1; i <= 40 && state() == 1; ++i, ++movesToContact) {
        h.step();
        h.move(from.x + (to.x - from.x) * static_cast<float>(i) / 40.0f,
               from.y + (to.y - from.y) * static_cast<float>(i) / 40.0f);
        if (state() == 1) {
            EXPECT_TRUE(offScreen(pos("mixerSwitch"))) << "the switch is hidden while carried";
        }
    }
    EXPECT_EQ(state(), 2) << "the mixer must drop while the finger is still down";
    EXPECT_LT(movesToContact, 40)
        << "the drop must come on contact, before the finger reaches the zone's centre";
    EXPECT_EQ(h.text("hint"), c.switchOnHint);
    EXPECT_TRUE(offScreen(pos("electricMixer")));
    EXPECT_TRUE(near(pos("mixerSwitch"), design(c.switchInBowl.x, c.switchInBowl.y)));
    EXPECT_TRUE(node("mixerSwitch")->isVisible());
    EXPECT_EQ(z("mixerSwitch"), 2);
    EXPECT_EQ(image("mixerSwitch"), "OFF.png");
    EXPECT_FLOAT_EQ(node("arrow")->rotation(), 135.0f) << "the arrow points at the switch";
    h.up(to.x, to.y);
    EXPECT_EQ(state(), 2);
}

TEST_P(MixerStationTest, AMixerLetGoShortOfTheBowlJumpsBackWithoutItsSwitch) {
    bringDown();
    const engine::Point from = h.centre("electricMixer");
    const engine::Point away = from + engine::Point{0, 120};
    h.down(from.x, from.y);
    carry(from, away);
    EXPECT_TRUE(near(pos("electricMixer"), away, 0.5f)) << "the mixer follows the finger";
    h.up(away.x, away.y);
    EXPECT_TRUE(near(pos("electricMixer"), design(771, 303)));
    EXPECT_TRUE(offScreen(pos("mixerSwitch"))) << "the switch stays away until the mixer is in the bowl";
    EXPECT_EQ(state(), 1);

    // The grab is remembered: a touch that starts away from the mixer still carries it into the bowl.
    const engine::Point elsewhere{900, 650};
    h.down(elsewhere.x, elsewhere.y);
    carry(elsewhere, h.centre("whiskZone"), 30);
    EXPECT_EQ(state(), 2);
    EXPECT_TRUE(near(pos("mixerSwitch"), design(GetParam().switchInBowl.x, GetParam().switchInBowl.y)));
}

TEST_P(MixerStationTest, TapsOffTheActiveObjectDoNothing) {
    h.tap(500, 150); // bare table
    EXPECT_EQ(state(), 0);

    bringDown();
    h.tapNode("electricMixer"); // a grab without a move carries nothing
    EXPECT_EQ(state(), 1);
    EXPECT_TRUE(near(pos("electricMixer"), design(771, 303)));

    carryIntoBowl();
    const engine::Point table = design(771, 303);
    h.tap(table.x, table.y); // where the mixer stood
    EXPECT_EQ(state(), 2);
    EXPECT_TRUE(gateOpen());
    h.tapNode("mixerSwitch");
    EXPECT_EQ(state(), 3);
    EXPECT_FALSE(gateOpen()) << "the run cannot be interrupted";
}

TEST_P(MixerStationTest, RunLastsSixSecondsAndTheMixerStopsBeforeTheNextStepInTheSameFrame) {
    const MixerCase& c = GetParam();
    dropInBowl();
    h.step();
    const auto start = h.runner().frameCount();
    const engine::Point sw = h.centre("mixerSwitch");
    h.down(sw.x, sw.y);
    h.up(sw.x, sw.y);
    EXPECT_EQ(image("mixerSwitch"), "ON.png");
    EXPECT_GT(h.node("mixerSwitch")->z(), h.node(c.mixerBody)->z())
        << "the switch that was just turned on is drawn behind the mixer's body";
    EXPECT_TRUE(near(pos("clockFace"), design(668, 265)));
    EXPECT_TRUE(near(pos("clockHand"), design(669, 227)));
    EXPECT_TRUE(live("mixer grinder.mp3"));

    ASSERT_TRUE(waitFor([&] { return c.nextShown(h); }, 8.0));
    const auto frames = h.runner().frameCount() - start;
    EXPECT_EQ(frames, 360u) << "the run lasts 6 s";
    // completeStep opened the gate, then the next step's show closed it again within this frame.
    EXPECT_FALSE(gateOpen());
    EXPECT_EQ(image("mixerSwitch"), "OFF.png");
    EXPECT_TRUE(offScreen(pos("clockFace")));
    EXPECT_TRUE(offScreen(pos("clockHand")));
    // Mixer and switch back on the shelf at 0.4.
    EXPECT_TRUE(near(pos("electricMixer"), design(767, 470)));
    EXPECT_TRUE(near(pos("mixerSwitch"), design(766, 468)));
    EXPECT_FLOAT_EQ(scale("electricMixer"), 0.4f);
    EXPECT_FLOAT_EQ(scale("mixerSwitch"), 0.4f);
    // Step 12 silences its mixer when it stops; step 14 lets the sound run out.
    EXPECT_EQ(live("mixer grinder.mp3"), c.stage == 14);
}

const MixerCase kStations[] = {
    {"step12",
     making::stage::kWhippedCream,
     12,
     "creamMixerState",
     "Tap on the Electric mixture",
     "Drag the mixture to \nwhipped cream",
     "Turn the mixture on",
     {770, 301},
     {341, 421},
     "creamBowl",
     [](harness::GameHarness& g) { return g.node("creamBowl")->imageFile() == "step12_cream_mixer1.png"; }},
    {"step14",
     making::stage::kElectricMixer,
     14,
     "mixerState",
     "Tap on the Electric mixture",
     "Drag the mixture to \nprepared mixture",
     "Turn on the mixture",
     {769, 300},
     {306, 438},
     "mixerInBowl",
     [](harness::GameHarness& g) { return g.num("stage") == 15; }},
};

INSTANTIATE_TEST_SUITE_P(Stations, MixerStationTest, ::testing::ValuesIn(kStations),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- what each run shows ------------------------------------------------------------------------------

class MixerRunPicturesTest : public LateStepsTest {
protected:
    // Brings the station's mixer into the bowl and taps the switch; `stateKey` is its sub-state.
    void startRun(int flavour, late::Show show) {
        startAt(flavour, show);
        h.tapNode("electricMixer");
        ASSERT_TRUE(waitFor([&] { return gateOpen() && stillAll(); }));
        const engine::Point from = h.centre("electricMixer");
        h.down(from.x, from.y);
        carry(from, h.centre("whiskZone"));
        h.up(from.x, from.y);
        h.step();
        const engine::Point sw = h.centre("mixerSwitch");
        h.down(sw.x, sw.y);
        h.up(sw.x, sw.y);
    }
    // Pictures of each named sprite, one entry per change, and the frame of the last change.
    struct Run {
        std::vector<std::string> files;
        int lastChange = 0;
    };
    std::vector<Run> record(const std::vector<std::string>& names, double seconds) {
        std::vector<Run> runs(names.size());
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int f = 1; f <= frames; ++f) {
            h.step();
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string now = image(names[i]);
                if (runs[i].files.empty() || runs[i].files.back() != now) {
                    runs[i].files.push_back(now);
                    runs[i].lastChange = f;
                }
            }
        }
        return runs;
    }
};

TEST_F(MixerRunPicturesTest, WhippingShowsCreamFramesTwoToTwentySixAtPointTwoThree) {
    startRun(5, making::stage::kWhippedCream);
    const auto runs = record({"creamBowl"}, 5.9);
    EXPECT_EQ(runs[0].files, making::frameRange("step12_cream_mixer", 2, 26));
    EXPECT_NEAR(runs[0].lastChange, 332, 1) << "frame 25 of 25 appears after 24 x 0.23 s";
}

class MixingPicturesTest : public MixerRunPicturesTest, public ::testing::WithParamInterface<int> {};

TEST_P(MixingPicturesTest, MixingShowsFramesFifteenToNineteenTwiceAndTheMixerFiveTimesOver) {
    const int flavour = GetParam();
    const std::string stem =
        std::string("step14_") + (flavour == 5 ? "choclate" : "fuzzypeach") + "_mixer_flavour";
    startRun(flavour, making::stage::kElectricMixer);
    const auto runs = record({"flavourMix", "mixerInBowl"}, 5.9);

    std::vector<std::string> mixing = making::frameRange(stem, 1, 19);
    for (const auto& f : making::frameRange(stem, 15, 20))
        mixing.push_back(f);
    EXPECT_EQ(runs[0].files, mixing);
    EXPECT_NEAR(runs[0].lastChange, 288, 1) << "the mixing ends after 5.0 s, before step 15 parks it";

    std::vector<std::string> mixer;
    for (int round = 0; round < 5; ++round)
        for (const auto& f : making::frameRange("step14_mixer", 1, 5))
            mixer.push_back(f);
    // The mixer's first picture is already its creation image, so the run starts with frame 1 unchanged.
    EXPECT_EQ(runs[1].files, mixer);
    EXPECT_NEAR(runs[1].lastChange, 288, 1);
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, MixingPicturesTest, ::testing::Values(5, 7), late::flavourName);

TEST_F(LateStepsTest, AfterStepFourteenMixerAndSwitchStandOnTheShelfAtZZero) {
    startAt(7, making::stage::kElectricMixer);
    h.tapNode("electricMixer");
    ASSERT_TRUE(waitFor([&] { return gateOpen() && stillAll(); }));
    const engine::Point from = h.centre("electricMixer");
    h.down(from.x, from.y);
    carry(from, h.centre("whiskZone"));
    h.up(from.x, from.y);
    h.step();
    h.tapNode("mixerSwitch");
    ASSERT_TRUE(waitFor([&] { return h.num("stage") == 15; }, 8.0));
    EXPECT_EQ(z("electricMixer"), 0);
    EXPECT_EQ(z("mixerSwitch"), 0);
    for (const char* parked : {"mixerBowlRim", "mixerInBowl", "mixtureBowl14", "flavourMix", "whiskZone"})
        EXPECT_TRUE(offScreen(pos(parked))) << parked;
}

} // namespace
