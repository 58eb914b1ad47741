// Chocolate balls: the three slots in turn, tags and pictures, newest-first selection, dragging while the
// finger stays down, deletion that keeps slot and count, selection by open list, and the order of the tap
// tests (which ones end the touch and which let it go on to the balls).
#include "DecorationDriver.h"

#include <utility>
#include <vector>

using deco_test::DecorationTest;
using deco_test::kParked;
using deco_test::near;
using deco_test::offScreen;
using engine::Point;

namespace {
constexpr int kTag0 = 10000;
// A spot of the layer that no list item, button or topping covers.
constexpr Point kEmpty{130, 300};
} // namespace

TEST_F(DecorationTest, BallsTakeTheThreeSlotsInTurnWithTagsAndPicturesByItem) {
    start(5);
    const struct {
        int item;
        Point slot;
        int nextSlot;
    } picks[] = {{5, {370, 544}, 2}, {30, {461, 589}, 3}, {12, {561, 566}, 1}, {38, {370, 544}, 2}};
    int n = 0;
    for (const auto& p : picks) {
        SCOPED_TRACE("ball " + std::to_string(n) + " from item " + std::to_string(p.item));
        addBall(p.item);
        const std::string name = "ball" + std::to_string(n);
        engine::Node* ball = h.node(name);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->tag(), kTag0 + n);
        EXPECT_EQ(ball->imageFile(), "chocolate_balls" + std::to_string(p.item) + ".png");
        EXPECT_TRUE(near(ball->position(), p.slot));
        EXPECT_EQ(ball->z(), 1);
        EXPECT_EQ(h.num("ballCount"), n + 1);
        EXPECT_EQ(h.num("nextBallSlot"), p.nextSlot);
        EXPECT_EQ(h.num("lastBallTag"), kTag0 + n);
        // The list closes and the dressed scoop is back.
        EXPECT_EQ(h.num("openList"), 0);
        EXPECT_TRUE(offScreen(pos("chocolateBallItem1")));
        EXPECT_TRUE(near(pos("scoop"), {474, 456}));
        EXPECT_EQ(h.num("ballSelectEnabled"), 1);
        ++n;
    }
}

TEST_F(DecorationTest, WhereBallsOverlapTheNewestIsSelected) {
    start(5);
    for (int item : {1, 2, 3, 4})
        addBall(item);
    // Balls 0 and 3 share the first slot.
    const Point finger = world({370, 544});
    h.down(finger.x, finger.y);
    EXPECT_EQ(h.num("selectedBall"), kTag0 + 3);
    EXPECT_EQ(h.num("draggedBall"), kTag0 + 3);
    EXPECT_TRUE(near(pos("deleteButton"), {65, 625}));
    h.up(finger.x, finger.y);
    EXPECT_EQ(h.num("draggedBall"), 0);
    EXPECT_EQ(h.num("selectedBall"), kTag0 + 3) << "the selection outlives the touch";
}

TEST_F(DecorationTest, ASelectedBallFollowsTheFingerUntilItIsLifted) {
    start(5);
    addBall(1);
    addBall(2);
    const Point grab = h.centre("ball1");
    h.down(grab.x, grab.y);
    for (Point layerPoint : {Point{500, 500}, Point{300, 200}, Point{800, 650}}) {
        const Point finger = world(layerPoint);
        h.step();
        h.move(finger.x, finger.y);
        EXPECT_TRUE(near(h.centre("ball1"), finger, 0.1f)) << "the ball's centre is under the finger";
    }
    const Point last = h.centre("ball1");
    h.up(last.x, last.y);
    EXPECT_EQ(h.num("draggedBall"), 0);
    EXPECT_TRUE(near(pos("ball0"), {370, 544})) << "the other ball stays";

    // A later touch that starts elsewhere moves nothing.
    const Point elsewhere = world(kEmpty);
    h.down(elsewhere.x, elsewhere.y);
    h.step();
    h.move(elsewhere.x + 50, elsewhere.y + 50);
    h.up(elsewhere.x + 50, elsewhere.y + 50);
    EXPECT_TRUE(near(h.centre("ball1"), last, 0.1f));
}

TEST_F(DecorationTest, DeletingABallKeepsItsSlotAndItsPlaceInTheCount) {
    start(5);
    addBall(1);
    addBall(2);
    h.tapNode("ball1");
    ASSERT_EQ(h.num("selectedBall"), kTag0 + 1);
    h.tapNode("deleteButton");
    EXPECT_TRUE(near(pos("ball1"), kParked));
    EXPECT_TRUE(near(pos("deleteButton"), kParked));
    EXPECT_EQ(h.num("ballCount"), 2);
    EXPECT_EQ(h.num("ballsDeleted"), 1);
    EXPECT_TRUE(near(pos("ball0"), {370, 544}));

    // The place where it stood selects nothing now.
    tapAt({461, 589});
    EXPECT_EQ(h.num("deleteButtonShown"), 0);

    addBall(3);
    engine::Node* next = h.node("ball2");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->tag(), kTag0 + 2);
    EXPECT_TRUE(near(next->position(), {561, 566})) << "the third slot, not the freed second";
    EXPECT_EQ(h.num("ballCount"), 3);
}

TEST_F(DecorationTest, DeleteButtonOnlyRemovesTheSelectedBall) {
    start(5);
    addBall(1);
    addBall(2);
    h.tapNode("ball0");
    open("chocolateBall");
    // The ball list leaves the delete button in place and it still works there.
    ASSERT_TRUE(near(pos("deleteButton"), {65, 625}));
    h.tapNode("deleteButton");
    EXPECT_TRUE(near(pos("ball0"), kParked));
    EXPECT_TRUE(near(pos("ball1"), {461, 589}));
    EXPECT_EQ(h.num("openList"), 3) << "deleting does not close the list";
}

// ---- selection depends on the list that is open
// --------------------------------------------------------------

struct SelectCase {
    const char* list;
    bool selectable;
};

inline void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << c.list << " list open";
}

class BallSelectTest : public DecorationTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(BallSelectTest, APlacedBallCanBeSelectedOnlyWithTheCreamOrCupListOpen) {
    const SelectCase& c = GetParam();
    start(5);
    addBall(1);
    addBall(2);
    dragBallTo(0, kEmpty);
    h.tapNode("ball1");
    ASSERT_EQ(h.num("selectedBall"), kTag0 + 1);

    open(c.list);
    tapAt(kEmpty);
    EXPECT_EQ(h.num("selectedBall"), c.selectable ? kTag0 : kTag0 + 1);
    EXPECT_EQ(h.num("openList"), h.num("currentCategory")) << "the list stays open";
    if (c.selectable) {
        EXPECT_TRUE(near(pos("deleteButton"), {65, 625}));
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, BallSelectTest,
                         ::testing::Values(SelectCase{"candy", false}, SelectCase{"chocolate", false},
                                           SelectCase{"chocolateBall", false},
                                           SelectCase{"chocolateCandy", false}, SelectCase{"cream", true},
                                           SelectCase{"cup", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.list); });

// ---- the order of the tap tests --------------------------------------------------------------------------

// Ball 0 waits under a button or item; ball 1 is selected. The tap then shows whether the test that handled
// it ended the touch (ball 1 stays selected) or let it go on to the ball selection (ball 0 is selected).
struct OrderCase {
    const char* name;
    Point ballSpot;
    const char* list; // opened before the tap ("" for none)
    const char* tapped;
    int selected;
    std::vector<std::pair<const char*, double>> expect;
};

inline void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class TapOrderTest : public DecorationTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TapOrderTest, HandlesTheTapThenEndsOrGoesOn) {
    const OrderCase& c = GetParam();
    start(5);
    addBall(1);
    addBall(2);
    dragBallTo(0, c.ballSpot);
    h.tapNode("ball1");
    ASSERT_EQ(h.num("selectedBall"), kTag0 + 1);
    if (*c.list) open(c.list);

    h.tapNode(c.tapped);
    EXPECT_EQ(h.num("selectedBall"), c.selected);
    for (const auto& [key, value] : c.expect)
        EXPECT_EQ(h.num(key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Taps, TapOrderTest,
    ::testing::Values(
        OrderCase{"CloseGoesOn", {863, 732}, "chocolate", "closeButton", kTag0, {{"openList", 0}}},
        OrderCase{
            "NoneGoesOn", {756, 190}, "candy", "noneButton", kTag0, {{"openList", 0}, {"candyChosen", 0}}},
        OrderCase{"CandyItemEnds", {250, 705}, "candy", "candyItem1", kTag0 + 1, {{"candy", 1}}},
        OrderCase{"CreamItemEnds", {226, 680}, "cream", "creamItem1", kTag0 + 1, {{"cream", 1}}},
        OrderCase{"CupItemEnds", {260, 680}, "cup", "cupItem1", kTag0 + 1, {{"cup", 1}}},
        OrderCase{"DeleteThenSelect",
                  {65, 625},
                  "",
                  "deleteButton",
                  kTag0,
                  {{"ballsDeleted", 1}, {"deleteButtonShown", 1}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
