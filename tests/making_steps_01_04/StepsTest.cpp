// Steps 1 to 4 for both flavours: timelines from the choice and from each pour, drops that snap, misses that
// go home, the whisk, the fruit pieces and their counting, and the autoplayer playing them through.
#include "MakingDriver.h"

#include <algorithm>
#include <ostream>

using making_test::design;
using making_test::MakingTest;
using making_test::near;
using making_test::offScreen;

namespace {

// What differs between the flavours in these steps.
struct FlavourCase {
    // Used as a number in two ways: choose() taps the flavour 5 button for 5 and the flavour 7
    // button for other values, and pieceName() puts it into the first index of the piece nodes.
    int id;
    const char* pack;
    const char* extractImage;
    const char* step1Hint;
    const char* pourFrameAt2_25; // chocolate holds frame 22 twice, so it is one frame behind
    const char* powderBowl;
    const char* lastWaterFrame;
    const char* mixtureBowl;
    const char* lastWhiskFrame;
    // Length of the whisking animation on the bowl, not the time until the gate opens. The gate
    // opens at about 2.25 s for both flavours, so with 2.1 s the peach bowl stands still for a
    // moment first.
    double whiskSeconds;
    const char* step4Hint;
    const char* pieceImage0;
};

// The values are matched to the fields by position, and most of them are strings, so two swapped
// entries would still compile. A new field needs its value at the same place in both cases.
const FlavourCase kChocolate{5,
                             "pack5.png",
                             "step9_choclate_01.png",
                             "Drag the chocolate flavoured \npowder to the bowl",
                             "choclate_flavour22.png",
                             "step2_bowl5.png",
                             "choclate_water20.png",
                             "choclate_water_mixer1.png",
                             "choclate_water_mixer15.png",
                             2.25,
                             "Drag chocolate pieces \ninto the bowl\n",
                             "chocolate_pics1.png"};
const FlavourCase kPeach{7,
                         "pack7.png",
                         "step9_fuzzypeach_01.png",
                         "Drag the peach flavoured \npowder to the bowl",
                         "fuzzypeach_flavour23.png",
                         "step2_bowl7.png",
                         "fuzzypeach_water20.png",
                         "fuzzypeach_water_mixer.png",
                         "fuzzypeach_water_mixer15.png",
                         2.1,
                         "Drag peach pieces \ninto the bowl\n",
                         "fuzzypeach_pics1.png"};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as FlavourCase. Without it a failure would show the raw bytes of the
// struct.
void PrintTo(const FlavourCase& f, std::ostream* os) {
    *os << (f.id == 5 ? "chocolate" : "fuzzy peach");
}

// Builds the node name the harness looks up: flavour 5 and piece 3 give "fruitPieces[5][3]".
std::string pieceName(int flavour, int i) {
    return "fruitPieces[" + std::to_string(flavour) + "][" + std::to_string(i) + "]";
}

// Homes of the nine pieces in design units, in the order of the piece index. They must go through
// design() before being compared with a node: x 752 becomes 753.47 on screen.
constexpr engine::Point kHomes[] = {{752, 255}, {863, 244}, {740, 215}, {813, 218}, {812, 269},
                                    {789, 242}, {710, 234}, {747, 205}, {770, 225}};

class StepsTest : public MakingTest, public ::testing::WithParamInterface<FlavourCase> {
protected:
    // Counts exact matches in the list of played files, which grows over the whole test. An
    // expected 1 therefore also proves that the sound did not play earlier in the same test.
    long played(const std::string& file) {
        const auto& files = h.engine().sound().playedFiles();
        return std::count(files.begin(), files.end(), file);
    }
    // Presses at `from`, then moves a frame at a time towards `to` until `done` holds or the end is reached;
    // the finger stays down. True if `done` became true during the moves.
    bool dragUntil(engine::Point from, engine::Point to, const std::function<bool()>& done, int moves = 40) {
        // The press gets a frame of its own before the first move. After that `done` is asked
        // right after each move and before the next frame, so a true result returns in the very
        // frame of the contact and a following mark() counts from there. The caller has to release
        // the finger, whatever the result.
        h.down(from.x, from.y);
        h.step();
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            h.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            if (done()) return true;
            h.step();
        }
        // The condition is not asked again after the last frame, so something that comes true only
        // in that step still counts as not reached.
        return false;
    }
};

} // namespace

// ---- step 1
// -------------------------------------------------------------------------------------------------

TEST_P(StepsTest, Step1TimelineFromTheChoice) {
    const FlavourCase& f = GetParam();
    choose(f.id);
    mark();
    EXPECT_EQ(h.num("stage"), 1);
    EXPECT_EQ(h.num("touchGate"), 0);
    EXPECT_EQ(image("flavourPack"), f.pack);
    EXPECT_EQ(image("step9Chocolate01"), f.extractImage);
    EXPECT_EQ(image("extractBottle"), f.extractImage);
    EXPECT_TRUE(near(pos("menuButtonHolder"), design(963, 635)));
    struct Shelf {
        const char* node;
        engine::Point at;
        float scale; // 0: the node keeps the scale its station gave it
    };
    // Positions are in design units and are checked right after the choice, with no waiting. A
    // scale of 0 skips the scale check for that node.
    const Shelf shelf[] = {{"refrigeratorTrans4", {221, 360}, 0.0f}, {"extractBottle", {651, 435}, 0.0f},
                           {"saltShaker", {588, 438}, 0.0f},         {"electricMixer", {767, 470}, 0.4f},
                           {"mixerSwitch", {766, 468}, 0.4f},        {"closedContainer", {921, 444}, 0.3f}};
    for (const Shelf& s : shelf) {
        EXPECT_TRUE(near(pos(s.node), design(s.at.x, s.at.y))) << s.node;
        if (s.scale > 0) {
            EXPECT_FLOAT_EQ(h.node(s.node)->scaleX(), s.scale) << s.node;
        }
    }

    // The checks come in pairs just before and just after an event, because until() works in whole
    // frames. 1.95 s is frame 117 and 2.05 s is frame 123, so the stage has to change around frame
    // 120. The times must rise through the test, since until() cannot go back.
    until(0.15);
    EXPECT_TRUE(near(pos("emptyBowls"), design(1021, 234))) << "the bowl shows up after the first move";
    until(1.36);
    EXPECT_TRUE(near(pos("emptyBowls"), design(221, 234)));
    until(1.95);
    EXPECT_EQ(h.num("stage"), 1);
    until(2.05);
    // The stage number runs one ahead of the step number here: stage 2 is step 1, and stage 1 is
    // the time in which the bowl comes in. The gate opens later than the stage changes, so the two
    // are checked apart.
    EXPECT_EQ(h.num("stage"), 2);
    EXPECT_EQ(h.text("hint"), f.step1Hint);
    EXPECT_FALSE(h.node("arrow")->isVisible());
    until(2.38);
    EXPECT_EQ(h.num("touchGate"), 0);
    until(2.48);
    EXPECT_EQ(h.num("touchGate"), 1);
    EXPECT_TRUE(near(pos("flavourPack"), design(821, 234)));
    EXPECT_TRUE(h.node("arrow")->isVisible());
    EXPECT_NEAR(pos("arrow").x, design(821, 345).x, 0.05f);
    // The height has only a lower bound, so an arrow that is above its base of 345 in this frame
    // passes too, while x has to match.
    EXPECT_GE(pos("arrow").y, 345.0f - 0.05f);
}

TEST_P(StepsTest, Step1TapBeforeTheDropOnlyGrabsAndAMissGoesHome) {
    const FlavourCase& f = GetParam();
    // Returns once the stage has begun and the gate is open. play() asks the stop condition before
    // it makes a move, so the pack has not been touched yet.
    reachStage(f.id, 2);
    h.tapNode("flavourPack");
    EXPECT_EQ(h.num("packOverBowl"), 0);
    EXPECT_EQ(h.num("touchGate"), 1) << "no pour before the drop";
    EXPECT_EQ(h.text("hint"), f.step1Hint);
    EXPECT_EQ(h.num("dragItem"), 1);
    EXPECT_NEAR(pos("arrow").x, design(244, 408).x, 0.05f) << "the arrow moves over the bowl";
    EXPECT_TRUE(h.node("arrow")->isVisible());

    const engine::Point pack = h.centre("flavourPack");
    h.drag(pack.x, pack.y, 620, 660, 0.2);
    EXPECT_TRUE(near(pos("flavourPack"), design(821, 234))) << "a miss sends the pack home at once";
    EXPECT_EQ(h.num("packOverBowl"), 0);

    // A touch away from the pack changes nothing but the end-of-touch placement.
    h.tap(100, 650);
    EXPECT_TRUE(near(pos("flavourPack"), design(821, 234)));
}

TEST_P(StepsTest, Step1PackSnapsOverTheBowlDuringTheDragAndPours) {
    const FlavourCase& f = GetParam();
    reachStage(f.id, 2);
    // The finger heads for the centre of refrigeratorTrans4, but the snap is expected on the way,
    // while the finger is still down. The flag is what ends the drag, not the end of the path.
    const bool snapped = dragUntil(h.centre("flavourPack"), h.centre("refrigeratorTrans4"),
                                   [&] { return h.num("packOverBowl") == 1; });
    ASSERT_TRUE(snapped);
    EXPECT_TRUE(near(pos("flavourPack"), design(352, 430))) << "snapped while the finger is down";
    EXPECT_EQ(h.text("hint"), "Tap to pour");
    EXPECT_TRUE(offScreen(pos("arrow")));
    h.step();
    // Moving and then releasing far from the bowl shows that the snap has ended the drag: the pack
    // neither follows nor takes the way home that a missed drag takes.
    h.move(700, 650);
    EXPECT_TRUE(near(pos("flavourPack"), design(352, 430))) << "no longer follows the finger";
    h.up(700, 650);
    EXPECT_TRUE(near(pos("flavourPack"), design(352, 430)));

    // press() lets no frame pass, so mark() takes the frame of the tap itself and the times below
    // count from the start of the pour.
    press("flavourPack");
    mark();
    EXPECT_EQ(h.text("hint"), " ");
    EXPECT_EQ(h.num("touchGate"), 0);
    EXPECT_TRUE(near(pos("flavourPack"), design(335, 361)));
    EXPECT_EQ(played("cgocolate pics.mp3"), 1);
    until(2.25);
    EXPECT_EQ(image("flavourPack"), f.pourFrameAt2_25);
    // 2.35 s is frame 141 and 2.42 s is frame 145, which puts the change to stage 3 around frame
    // 144.
    until(2.35);
    EXPECT_EQ(h.num("stage"), 2);
    until(2.42);
    EXPECT_EQ(h.num("stage"), 3) << "step 2 comes 2.4 s after the tap, even with chocolate's longer pour";
    EXPECT_TRUE(offScreen(pos("flavourPack")));
    // Parking the pack is not enough. An animation still running on it would go on changing its
    // picture off screen, so the pour must have ended along with the stage.
    EXPECT_EQ(h.node("flavourPack")->runningActions(), 0u);

    // Step 2 comes in: the gate opens 0.82 s after it began.
    EXPECT_EQ(image("powderBowl"), f.powderBowl);
    EXPECT_TRUE(near(pos("powderBowl"), design(221, 234)));
    EXPECT_EQ(h.text("hint"), "Drag hot water to the bowl");
    until(2.4 + 0.78);
    EXPECT_EQ(h.num("touchGate"), 0);
    until(2.4 + 0.86);
    EXPECT_EQ(h.num("touchGate"), 1);
    EXPECT_TRUE(near(pos("hotWaterBowl"), design(778, 220)));
    EXPECT_TRUE(h.node("arrow")->isVisible());
    EXPECT_NEAR(pos("arrow").x, design(786, 366).x, 0.05f);
}

// ---- step 2
// -------------------------------------------------------------------------------------------------

TEST_P(StepsTest, Step2HotWaterMissesGoHomeAndASnapThenTapPours) {
    const FlavourCase& f = GetParam();
    reachStage(f.id, 3);
    h.tapNode("hotWaterBowl");
    EXPECT_EQ(h.num("dragItem"), 2);
    EXPECT_EQ(h.num("waterOverBowl"), 0) << "a tap before the drop only grabs";
    EXPECT_EQ(h.num("touchGate"), 1);

    const engine::Point water = h.centre("hotWaterBowl");
    h.drag(water.x, water.y, 900, 500, 0.2); // up and to the right, never over the bowl
    EXPECT_TRUE(near(pos("hotWaterBowl"), design(778, 220)));

    ASSERT_TRUE(dragUntil(h.centre("hotWaterBowl"), h.centre("refrigeratorTrans4"),
                          [&] { return h.num("waterOverBowl") == 1; }));
    EXPECT_TRUE(near(pos("hotWaterBowl"), design(398, 531)));
    EXPECT_EQ(h.text("hint"), "Tap to pour");
    h.step();
    // The release in the far corner must not count as a miss, because the bowl has already
    // snapped.
    h.up(0, 0);
    EXPECT_TRUE(near(pos("hotWaterBowl"), design(398, 531)));

    press("hotWaterBowl");
    mark();
    EXPECT_EQ(h.text("hint"), " ");
    EXPECT_EQ(h.num("touchGate"), 0);
    EXPECT_TRUE(offScreen(pos("hotWaterBowl")));
    EXPECT_TRUE(near(pos("powderBowl"), design(273, 404)));
    // The water sound comes with a delay and not with the tap: it is still missing at frame 51 and
    // has played by frame 57.
    until(0.85);
    EXPECT_EQ(played("woter.mp3"), 0);
    until(0.95);
    EXPECT_EQ(played("woter.mp3"), 1);
    until(1.95);
    EXPECT_EQ(h.num("stage"), 3);
    EXPECT_EQ(image("powderBowl"), f.lastWaterFrame);
    until(2.05);
    EXPECT_EQ(h.num("stage"), 4);
    EXPECT_TRUE(offScreen(pos("powderBowl")));
    EXPECT_EQ(image("mixtureBowl"), f.mixtureBowl);
    EXPECT_TRUE(near(pos("mixtureBowl"), design(223, 320)));
    EXPECT_TRUE(near(pos("whiskZone"), design(223, 262)));
    EXPECT_EQ(h.text("hint"), "Drag the whisk to mix");
    until(2.0 + 0.78);
    EXPECT_EQ(h.num("touchGate"), 0);
    until(2.0 + 0.86);
    EXPECT_EQ(h.num("touchGate"), 1);
    EXPECT_TRUE(near(pos("whisk"), design(756, 180)));
    EXPECT_NEAR(pos("arrow").x, design(788, 266).x, 0.05f);
}

TEST_P(StepsTest, Step2SilentWhenTheSoundIsOff) {
    const FlavourCase& f = GetParam();
    // Stops when the bowl hangs over the other one and the gate is open, which is just before the
    // autoplayer would make the tap that pours.
    reach(f.id, [&] { return h.num("waterOverBowl") == 1 && h.num("touchGate") == 1; });
    // The sound is switched off only now, so the steps before run as usual. The flag is a global
    // that outlives the test, hence the reset at the end.
    check = 0;
    press("hotWaterBowl");
    // One second is long enough to prove silence, since with the sound on the file has played by
    // 0.95 s.
    h.wait(1.0);
    EXPECT_EQ(played("woter.mp3"), 0);
    check = 1;
}

// ---- step 3
// -------------------------------------------------------------------------------------------------

TEST_P(StepsTest, Step3WhiskHidesWhileHeldAndGoesHomeStillTurned) {
    const FlavourCase& f = GetParam();
    reachStage(f.id, 4);
    // The centre is taken while the whisk is at home and reused for each grab below. Once pressed,
    // the node is parked off screen and its own centre would no longer be the place to touch.
    const engine::Point whisk = h.centre("whisk");
    h.down(whisk.x, whisk.y);
    EXPECT_TRUE(offScreen(pos("whisk"))) << "hidden until the finger moves";
    EXPECT_EQ(h.num("dragItem"), 3);
    EXPECT_NEAR(pos("arrow").x, design(244, 408).x, 0.05f);
    h.step();
    h.up(whisk.x, whisk.y);
    EXPECT_TRUE(near(pos("whisk"), design(756, 180)));
    EXPECT_FLOAT_EQ(h.node("whisk")->rotation(), 0.0f);

    h.drag(whisk.x, whisk.y, 620, 650, 0.2);
    EXPECT_TRUE(near(pos("whisk"), design(756, 180)));
    EXPECT_FLOAT_EQ(h.node("whisk")->rotation(), 315.0f) << "a missed drag leaves the whisk turned";
    EXPECT_EQ(h.num("whiskDone"), 0);

    h.down(whisk.x, whisk.y);
    EXPECT_FLOAT_EQ(h.node("whisk")->rotation(), 0.0f) << "the next grab sets it upright";
    h.step();
    h.move(600, 640);
    EXPECT_FLOAT_EQ(h.node("whisk")->rotation(), 315.0f);
    // A dragged node is compared with the raw finger position, without design(), because touches
    // are already in screen units.
    EXPECT_TRUE(near(pos("whisk"), {600, 640}, 0.5f));
    h.up(600, 640);
}

TEST_P(StepsTest, Step3WhiskingStartsOnContactAndTheBowlGoesToTheShelf) {
    const FlavourCase& f = GetParam();
    reachStage(f.id, 4);
    // whiskDone turns 1 at the contact, during the drag, and not when the whisking is over. The
    // mark right after it is therefore the start of the whisking.
    ASSERT_TRUE(dragUntil(h.centre("whisk"), h.centre("whiskZone"), [&] { return h.num("whiskDone") == 1; }));
    mark();
    EXPECT_EQ(h.num("touchGate"), 0);
    EXPECT_TRUE(offScreen(pos("whisk")));
    EXPECT_TRUE(offScreen(pos("whiskZone")));
    EXPECT_EQ(h.text("hint"), " ");
    EXPECT_EQ(played("mixar.mp3"), 1);
    // The rest of that touch changes nothing.
    h.step();
    h.move(600, 600);
    h.up(600, 600);
    EXPECT_TRUE(offScreen(pos("whisk")));

    until(1.0);
    press("mixtureBowl");
    EXPECT_EQ(h.num("stage"), 4) << "a tap during the whisking is ignored";
    EXPECT_TRUE(near(pos("mixtureBowl"), design(223, 320)));

    until(f.whiskSeconds - 0.05);
    EXPECT_EQ(h.node("mixtureBowl")->runningActions(), 1u);
    // Only the shorter whisking can be checked here. Peach gives 2.13 s, frame 128, still before
    // the gate check at 2.2 s. Chocolate would give 2.28 s, frame 137, and since until() cannot go
    // back, the gate would already be open at the next check.
    if (f.whiskSeconds + 0.03 < 2.2) {
        until(f.whiskSeconds + 0.03);
        EXPECT_EQ(h.node("mixtureBowl")->runningActions(), 0u) << "the shorter whisking is over";
    }
    until(2.2);
    EXPECT_EQ(h.num("touchGate"), 0) << "the gate opens at 2.25 s for both flavours";
    until(2.3);
    EXPECT_EQ(h.num("touchGate"), 1);
    EXPECT_EQ(h.node("mixtureBowl")->runningActions(), 0u);
    EXPECT_EQ(image("mixtureBowl"), f.lastWhiskFrame);
    EXPECT_EQ(h.text("hint"), "Tap on the bowl to put it aside");
    EXPECT_TRUE(h.node("arrow")->isVisible());
    EXPECT_NEAR(pos("arrow").x, design(244, 408).x, 0.05f);

    press("mixtureBowl");
    mark();
    EXPECT_EQ(h.num("touchGate"), 0);
    EXPECT_TRUE(offScreen(pos("emptyBowls")));
    EXPECT_TRUE(offScreen(pos("arrow")));
    // 0.46 s is frame 28 and 0.5 s is frame 30: the bowl has to be in its place at its small size
    // while the stage is still 4, and the next stage has to follow within two frames.
    until(0.46);
    EXPECT_TRUE(near(pos("mixtureBowl"), design(490, 490)));
    EXPECT_FLOAT_EQ(h.node("mixtureBowl")->scaleX(), 0.4f);
    EXPECT_EQ(h.num("stage"), 4);
    until(0.5);
    EXPECT_EQ(h.num("stage"), 5);
    EXPECT_EQ(h.num("touchGate"), 0) << "step 4 closes the gate again at once";
    EXPECT_TRUE(offScreen(pos("whisk")));
    EXPECT_FLOAT_EQ(h.node("whisk")->rotation(), 0.0f);
}

// ---- step 4
// -------------------------------------------------------------------------------------------------

TEST_P(StepsTest, Step4PlateSlidesInOverTwentyFramesThenTheGateOpens) {
    const FlavourCase& f = GetParam();
    // Waits for the stage alone. reachStage() would also wait for the gate, and by then the slide
    // checked below would be over.
    reach(f.id, [&] { return h.num("stage") == 5; });
    EXPECT_EQ(h.text("hint"), " ");
    EXPECT_EQ(h.num("piecesNeeded"), 1000000);
    ASSERT_TRUE(waitFor([&] { return h.text("hint") == f.step4Hint; }, 2.0));
    EXPECT_TRUE(near(pos("pieceBowl"), design(221, 234)));
    EXPECT_TRUE(near(pos("pieceBowlRim"), design(221, 234)));
    EXPECT_EQ(image(pieceName(f.id, 0)), f.pieceImage0);
    // The 500 is added after design(), so it is in screen units and not stretched. Piece 0 waits
    // at 753.47 + 500 = 1253.47. Writing design(1252, 255) would give 1254.45 and miss the
    // tolerance.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(near(pos(pieceName(f.id, i)), design(kHomes[i].x, kHomes[i].y) + engine::Point{500, 0}))
            << "piece " << i << " waits 500 units right of home";
    // The hint appears as the slide starts, so the frames counted from here to the open gate are
    // the length of the slide.
    mark();
    ASSERT_TRUE(waitFor([&] { return h.num("touchGate") == 1; }, 2.0));
    EXPECT_EQ(framesSinceMark(), 20);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(near(pos(pieceName(f.id, i)), design(kHomes[i].x, kHomes[i].y), 0.1f)) << "piece " << i;
    EXPECT_TRUE(near(pos("piecePlate"), design(789, 223), 0.1f));
    EXPECT_TRUE(near(pos("piecePlateFront"), design(789, 223), 0.1f));
    EXPECT_EQ(h.num("slideOffset"), 1);
    h.wait(0.5);
    EXPECT_TRUE(near(pos("piecePlate"), design(789, 223), 0.1f)) << "the slide has stopped";
    EXPECT_TRUE(offScreen(pos(pieceName(f.id == 5 ? 7 : 5, 0)))) << "the other flavour's pieces stay parked";
}

TEST_P(StepsTest, Step4DropsLandOnTheNextPlaceAndMissesGoHome) {
    const FlavourCase& f = GetParam();
    reachStage(f.id, 5);

    // This spot is away from the pieces, so the count is set by the touch itself and not by
    // grabbing something. Before the first touch it stands at 1000000.
    h.tap(500, 620);
    EXPECT_EQ(h.num("piecesNeeded"), 9) << "every touch sets the count";

    // Pieces 0, 5 and 8 overlap here: the highest index is taken.
    const engine::Point overlap = design(780, 235);
    h.tap(overlap.x, overlap.y);
    EXPECT_EQ(h.num("grabbedPiece"), 8);
    EXPECT_EQ(h.num("dragItem"), 5);
    EXPECT_NEAR(pos("arrow").x, design(244, 408).x, 0.05f);

    const std::string p3 = pieceName(f.id, 3);
    const engine::Point c3 = h.centre(p3);
    // The drag starts on piece 3, which takes over the grab from piece 8. The end point is away
    // from the bowl, so the drop is a miss.
    h.drag(c3.x, c3.y, 500, 620, 0.2);
    EXPECT_TRUE(near(pos(p3), design(813, 218))) << "a miss sends the piece to its own home";
    EXPECT_EQ(h.num("piecesPlaced"), 0);
    // The same piece stays grabbed: a touch that starts anywhere drags it again.
    h.down(450, 600);
    h.step();
    h.move(470, 610);
    EXPECT_TRUE(near(pos(p3), {470, 610}, 0.5f));
    h.up(470, 610);
    EXPECT_TRUE(near(pos(p3), design(813, 218)));

    const std::string p4 = pieceName(f.id, 4);
    // Places are handed out in the order of the drops, not by piece index: piece 4 takes the first
    // place here and piece 1 the second one further down.
    h.dragNode(p4, "pieceBowl", 0.2);
    EXPECT_TRUE(near(pos(p4), design(300, 234))) << "the first drop lands on the first place";
    EXPECT_EQ(h.num("piecesPlaced"), 1);
    EXPECT_EQ(h.num("nextSlot"), 1);
    // A drop in the bowl sets the grab to a value outside 0 to 8, so the next touch has no piece
    // to drag. A miss leaves the grab as it was, which is why piece 3 could be dragged from
    // elsewhere above.
    EXPECT_EQ(h.num("grabbedPiece"), 100000);
    EXPECT_EQ(played("tach.mp3"), 1);
    EXPECT_NEAR(pos("arrow").x, design(786, 366).x, 0.05f);

    // With no piece grabbed, a drag moves nothing.
    std::vector<engine::Point> before;
    for (int i = 0; i < 9; ++i)
        before.push_back(pos(pieceName(f.id, i)));
    // Starts away from the pieces and ends near the bowl, so a piece that was still grabbed would
    // move and show up in the comparison with the positions saved before.
    h.drag(500, 620, 300, 240, 0.2);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(near(pos(pieceName(f.id, i)), before[i])) << "piece " << i;

    // A piece in the bowl can be touched but neither moves nor counts again.
    const engine::Point in = pos(p4);
    h.drag(in.x, in.y, in.x + 10, in.y + 5, 0.2);
    // The placed piece does become the grabbed one, so the proof that it is fixed lies in its
    // position and in the two counters, which stay at 1.
    EXPECT_EQ(h.num("grabbedPiece"), 4);
    EXPECT_TRUE(near(pos(p4), design(300, 234)));
    EXPECT_EQ(h.num("piecesPlaced"), 1);
    EXPECT_EQ(h.num("nextSlot"), 1);

    const std::string p1 = pieceName(f.id, 1);
    h.dragNode(p1, "pieceBowl", 0.2);
    EXPECT_TRUE(near(pos(p1), design(164, 244))) << "the second drop lands on the second place";
    EXPECT_EQ(h.num("piecesPlaced"), 2);
}

TEST_P(StepsTest, AutoplayerFillsTheBowlAndTheCheckEndsTheStepOnce) {
    const FlavourCase& f = GetParam();
    // Stops as soon as the ninth piece is counted, while the stage's timer is still waiting for
    // its next run. That leaves time to look at the full bowl before the plate is taken away.
    reach(f.id, [&] { return h.num("piecesPlaced") == 9; });
    IceCreamMakerClass1* s = scene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(h.num("piecesNeeded"), 9);
    EXPECT_EQ(h.num("nextSlot"), 9);
    const engine::Rect bowl = h.node("pieceBowl")->box();
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(h.node(pieceName(f.id, i))->box().overlaps(bowl)) << "piece " << i;
    EXPECT_TRUE(s->hasTimer("step4check"));
    // The timer runs once a second, so the ninth drop can come at any point between two runs.
    // Waiting a full second covers the longest delay.
    h.wait(1.0);
    EXPECT_FALSE(s->hasTimer("step4check")) << "the one-second check stops after it started step 5";
    EXPECT_EQ(h.num("stage"), 6);
    EXPECT_TRUE(offScreen(pos("piecePlate"))) << "step 5 has taken the plate away";
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, StepsTest, ::testing::Values(kChocolate, kPeach),
                         [](const ::testing::TestParamInfo<FlavourCase>& testInfo) {
                             // These names become part of the test names, where GoogleTest allows
                             // only letters, digits and underscores and wants them to be unique.
                             // That rules out the text PrintTo gives for peach, which contains a
                             // space.
                             return testInfo.param.id == 5 ? std::string("chocolate") : std::string("peach");
                         });
