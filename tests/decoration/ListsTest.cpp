// The six item lists: the grids, what each opener and page does with the shared buttons, the cup pictures,
// toppings that replace each other and the no-topping button, and the tap permission of the category buttons.
#include "DecorationDriver.h"

#include <cctype>

using deco_test::DecorationTest;
using deco_test::kListClosed;
using deco_test::kParked;
using deco_test::kToppingRemoved;
using deco_test::near;
using deco_test::offScreen;
using engine::Point;

namespace {

// Design point -> where the scene puts it in a 1024 by 768 window (the layout scales are 1).
constexpr Point d(float x, float y) {
    return {x, y};
}

} // namespace

// ---- grids
// -------------------------------------------------------------------------------------------------

struct GridCase {
    const char* list;
    int page;
    // Items are numbered through both pages, so page 2 of cream starts at item 21, not at 1.
    int item;
    Point expected;
};

inline void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.list << " item " << c.item << " on page " << c.page;
}

class GridTest : public DecorationTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, PutsTheItemOnItsGridPointAndOnlyThatPageOnScreen) {
    const GridCase& c = GetParam();
    start(5);
    open(c.list, c.page);
    // Stops here if the page was not reached, since a position checked on the wrong page would
    // only give a misleading failure.
    ASSERT_EQ(h.num("page"), c.page);
    EXPECT_TRUE(near(pos(std::string(c.list) + "Item" + std::to_string(c.item)), c.expected));
}

// Each page is covered by its first and last item plus some from the middle. Items run left to
// right and then down: cup item 7 is the third in the second row of four, at (600, 560), and cream
// item 33 is the thirteenth of page 2, so the third in the third row of five, at (516, 400).
INSTANTIATE_TEST_SUITE_P(
    Items, GridTest,
    ::testing::Values(
        // cup: 4 columns, the last row only two
        GridCase{"cup", 1, 1, d(260, 680)}, GridCase{"cup", 1, 4, d(770, 680)},
        GridCase{"cup", 1, 7, d(600, 560)}, GridCase{"cup", 1, 16, d(770, 320)},
        GridCase{"cup", 1, 17, d(260, 200)}, GridCase{"cup", 1, 18, d(430, 200)},
        // cream: the same 5 by 4 grid on both pages
        GridCase{"cream", 1, 1, d(226, 680)}, GridCase{"cream", 1, 9, d(657, 540)},
        GridCase{"cream", 1, 20, d(792, 260)}, GridCase{"cream", 2, 21, d(226, 680)},
        GridCase{"cream", 2, 33, d(516, 400)}, GridCase{"cream", 2, 40, d(792, 260)},
        // chocolate: 5 by 5 and item 26 alone
        GridCase{"chocolate", 1, 1, d(227, 698)}, GridCase{"chocolate", 1, 10, d(767, 604)},
        GridCase{"chocolate", 1, 14, d(630, 521)}, GridCase{"chocolate", 1, 25, d(767, 327)},
        GridCase{"chocolate", 1, 26, d(227, 218)},
        // candy: rows of 5, 5, 5, 6, 6, 5 with their own columns
        GridCase{"candy", 1, 1, d(250, 705)}, GridCase{"candy", 1, 5, d(775, 705)},
        GridCase{"candy", 1, 6, d(228, 615)}, GridCase{"candy", 1, 8, d(545, 615)},
        GridCase{"candy", 1, 11, d(215, 506)}, GridCase{"candy", 1, 16, d(217, 397)},
        GridCase{"candy", 1, 21, d(756, 397)}, GridCase{"candy", 1, 22, d(217, 302)},
        GridCase{"candy", 1, 27, d(756, 302)}, GridCase{"candy", 1, 28, d(217, 190)},
        GridCase{"candy", 1, 32, d(651, 190)},
        // chocolate balls: 6 by 4 on page 1, rows of 5, 5, 4, 2 on page 2
        GridCase{"chocolateBall", 1, 1, d(223, 702)}, GridCase{"chocolateBall", 1, 6, d(800, 702)},
        GridCase{"chocolateBall", 1, 16, d(572, 461)}, GridCase{"chocolateBall", 1, 24, d(800, 331)},
        GridCase{"chocolateBall", 2, 25, d(223, 697)}, GridCase{"chocolateBall", 2, 29, d(766, 697)},
        GridCase{"chocolateBall", 2, 31, d(352, 590)}, GridCase{"chocolateBall", 2, 35, d(223, 461)},
        GridCase{"chocolateBall", 2, 37, d(580, 461)}, GridCase{"chocolateBall", 2, 38, d(750, 461)},
        GridCase{"chocolateBall", 2, 39, d(240, 331)}, GridCase{"chocolateBall", 2, 40, d(362, 331)},
        // chocolate candy: the same 4 by 5 grid on both pages
        GridCase{"chocolateCandy", 1, 1, d(251, 697)}, GridCase{"chocolateCandy", 1, 10, d(425, 479)},
        GridCase{"chocolateCandy", 1, 20, d(766, 234)}, GridCase{"chocolateCandy", 2, 21, d(251, 697)},
        GridCase{"chocolateCandy", 2, 40, d(766, 234)}),
    [](const auto& testInfo) {
        // The page can be left out of the name, because an item number occurs only once in its
        // list.
        return std::string(testInfo.param.list) + "Item" + std::to_string(testInfo.param.item);
    });

// ---- openers and pages: the shared buttons
// --------------------------------------------------------------------

struct OpenerCase {
    const char* list;
    int page;
    // Category numbers follow the button row: candy 1, chocolate 2, chocolateBall 3,
    // chocolateCandy 4, cream 5, cup 6.
    int category;
    // True for categories 1 to 4. Cream and cup leave the ball selection on, which is why placed
    // balls can still be picked while those lists are open.
    bool clearsBallSelect;
    int itemsShown;
    // Exact places, also for hidden buttons: the scene uses several far-off points, and the value
    // tells which one the opener chose or whether it left the button alone.
    Point next, prev, none, del;
};

inline void PrintTo(const OpenerCase& c, std::ostream* os) {
    *os << c.list << " page " << c.page;
}

class OpenerTest : public DecorationTest, public ::testing::WithParamInterface<OpenerCase> {};

// Opens one page from a scene that already has a selected ball, then compares everything an opener
// moves: the board, the shared buttons, the parts of the dressed scoop and the items of all six
// lists.
TEST_P(OpenerTest, PlacesTheBoardItsItemsAndTheButtonsOfThePage) {
    const OpenerCase& c = GetParam();
    start(5);
    // A selected ball puts the delete button on screen, so "left unchanged" can be told from "parked".
    addBall(1);
    // Tapping the ball selects it, which brings the delete button to (65, 625). The two
    // chocolateBall pages expect it to stay there; the other openers must move it away.
    h.tapNode("ball0");
    ASSERT_TRUE(near(pos("deleteButton"), {65, 625}));

    open(c.list, c.page);
    EXPECT_EQ(h.num("currentCategory"), c.category);
    // While a list is open both numbers agree. They part when it closes: openList falls to 0 and
    // currentCategory keeps its value.
    EXPECT_EQ(h.num("openList"), c.category);
    // Adding the ball has already switched the flag on, so 1 means that the opener left it alone
    // and 0 that it switched it off.
    EXPECT_EQ(h.num("ballSelectEnabled"), c.clearsBallSelect ? 0 : 1);
    EXPECT_TRUE(near(pos("menuButton"), {963, 722}));
    EXPECT_TRUE(near(pos("listBoard"), {505, 417}));
    EXPECT_TRUE(near(pos("closeButton"), {863, 732}));
    EXPECT_TRUE(near(pos("nextButton"), c.next)) << "next";
    EXPECT_TRUE(near(pos("prevButton"), c.prev)) << "prev";
    EXPECT_TRUE(near(pos("noneButton"), c.none)) << "none";
    EXPECT_TRUE(near(pos("deleteButton"), c.del)) << "delete";

    // The dressed scoop leaves, except the placed balls (and the chocolate-candy topping).
    for (const char* gone :
         {"cupBack", "cupFront", "scoop", "candyTopping", "chocolateTopping", "creamTopping"})
        EXPECT_TRUE(near(pos(gone), kParked)) << gone;
    // The ball was tapped but not dragged, so it must still be in the first slot.
    EXPECT_TRUE(near(pos("ball0"), {370, 544}));

    // Only this page's items are on screen; every other item of every list is off it.
    int shown = 0;
    // Goes through all children of the scene instead of just this list's items, so an item left
    // behind by another list or page is caught too.
    for (engine::Node* child : scene()->children()) {
        const std::string& name = child->name();
        if (name.find("Item") == std::string::npos) continue;
        // The 4 is the length of "Item", so the index points at the first character of the number:
        // for "cupItem7" it is 3 + 4 = 7, the '7'. The index is read only when the prefix matches,
        // so it cannot run past the end of a shorter name.
        const bool mine = name.rfind(std::string(c.list) + "Item", 0) == 0 &&
                          std::isdigit(static_cast<unsigned char>(name[std::string(c.list).size() + 4]));
        if (!offScreen(child->position())) {
            EXPECT_TRUE(mine) << name << " is on screen";
            ++shown;
        }
    }
    // Completes the check in the loop: that one rejects foreign items, while the count notices
    // missing ones and items of the list's other page. The two chocolateBall pages, for example,
    // must show 24 and 16 of the 40.
    EXPECT_EQ(shown, c.itemsShown);
}

// Six lists, three of them with a second page, give nine cases. The no-topping button is on screen
// for candy and chocolate, but for chocolateCandy and cream only on page 2; chocolateBall and cup
// do not show it.
INSTANTIATE_TEST_SUITE_P(
    Openers, OpenerTest,
    ::testing::Values(
        OpenerCase{"candy", 1, 1, true, 32, kListClosed, kListClosed, d(756, 190), {10000, 10000}},
        OpenerCase{"chocolate", 1, 2, true, 26, kListClosed, kListClosed, d(358, 218), {10000, 10000}},
        OpenerCase{"chocolateBall", 1, 3, true, 24, d(939, 419), kParked, kListClosed, d(65, 625)},
        OpenerCase{"chocolateBall", 2, 3, true, 16, {10000, 10000}, d(72, 419), kListClosed, d(65, 625)},
        OpenerCase{"chocolateCandy", 1, 4, true, 20, d(939, 419), kParked, kListClosed, kParked},
        OpenerCase{"chocolateCandy", 2, 4, true, 20, {10000, 10000}, d(72, 419), d(512, 181), kParked},
        OpenerCase{"cream", 1, 5, false, 20, d(939, 419), kParked, kListClosed, kParked},
        OpenerCase{"cream", 2, 5, false, 20, {10000, 10000}, d(72, 419), d(520, 172), kParked},
        OpenerCase{"cup", 1, 6, false, 18, kListClosed, kListClosed, kListClosed, kParked}),
    [](const auto& testInfo) {
        // The page belongs in the name here, since the lists with two pages appear twice.
        return std::string(testInfo.param.list) + "Page" + std::to_string(testInfo.param.page);
    });

TEST_F(DecorationTest, PrevButtonGoesBackToPageOne) {
    start(5);
    // These are the lists with two pages. Each is opened while the one before is still open on
    // page 1, so a category button must also work straight from another list.
    for (const char* list : {"cream", "chocolateBall", "chocolateCandy"}) {
        SCOPED_TRACE(list);
        open(list, 2);
        ASSERT_EQ(h.num("page"), 2);
        h.tapNode("prevButton");
        EXPECT_EQ(h.num("page"), 1);
        // All three lists have 40 items, so item 1 stands for page 1 and item 40 for page 2.
        EXPECT_FALSE(offScreen(pos(std::string(list) + "Item1")));
        EXPECT_TRUE(offScreen(pos(std::string(list) + "Item40")));
        // Page 2 moved the next button away, so going back has to put it in place again.
        EXPECT_TRUE(near(pos("nextButton"), {939, 419}));
    }
}

TEST_F(DecorationTest, CloseButtonBringsBackTheDressedScoop) {
    start(5);
    // Page 2 is used because it has the prev and no-topping buttons on screen, so closing has to
    // clear those away too.
    open("cream", 2);
    h.tapNode("closeButton");
    EXPECT_EQ(h.num("openList"), 0);
    EXPECT_EQ(h.num("currentCategory"), 5) << "the category opened last is kept";
    for (const char* closed : {"listBoard", "noneButton", "nextButton", "prevButton", "creamItem21"})
        EXPECT_TRUE(near(pos(closed), kListClosed)) << closed;
    // The close button goes to a different far-off point than the board and the list's other
    // buttons.
    EXPECT_TRUE(near(pos("closeButton"), kParked));
    EXPECT_TRUE(near(pos("cupFront"), {472, 350}));
    EXPECT_TRUE(near(pos("scoop"), {474, 456}));
    // Cream does not touch this flag and a fresh scene starts with 0, so the 1 comes from the
    // scoop's return.
    EXPECT_EQ(h.num("ballSelectEnabled"), 1);
}

// ---- the cup
// -------------------------------------------------------------------------------------------------

struct CupCase {
    int item;
    const char* back;
    const char* front;
};

inline void PrintTo(const CupCase& c, std::ostream* os) {
    *os << "cup " << c.item;
}

class CupTest : public DecorationTest, public ::testing::WithParamInterface<CupCase> {};

// A tap on a cup both makes the choice and closes the list, so the test checks the new pictures
// and the whole return to the dressed scoop without using the close button.
TEST_P(CupTest, GivesBothHalvesThePicturesOfTheCupChosen) {
    const CupCase& c = GetParam();
    start(5);
    open("cup");
    h.tapNode("cupItem" + std::to_string(c.item));
    // The cup is drawn as two sprites with a picture each, and both must change together or the
    // halves would not match.
    EXPECT_EQ(image("cupBack"), c.back);
    EXPECT_EQ(image("cupFront"), c.front);
    EXPECT_EQ(h.num("cup"), c.item);
    EXPECT_EQ(h.num("openList"), 0);
    EXPECT_TRUE(near(pos("listBoard"), kListClosed));
    EXPECT_TRUE(near(pos("cupItem1"), kListClosed));
    EXPECT_TRUE(near(pos("cupBack"), {472, 350}));
    EXPECT_TRUE(near(pos("scoop"), {474, 456}));
    EXPECT_TRUE(near(pos("closeButton"), kParked));
}

// Both ends of the list, and 9 and 10 on either side of the step to two digits, where the back
// picture's name grows longer.
INSTANTIATE_TEST_SUITE_P(Cups, CupTest,
                         ::testing::Values(CupCase{1, "cap01.png", "cap1.png"},
                                           CupCase{9, "cap09.png", "cap9.png"},
                                           // two digits: still "cap0" before the number
                                           CupCase{10, "cap010.png", "cap10.png"},
                                           CupCase{18, "cap018.png", "cap18.png"}),
                         [](const auto& testInfo) { return "Cup" + std::to_string(testInfo.param.item); });

// ---- toppings
// ----------------------------------------------------------------------------------------------

struct ToppingCase {
    const char* list;
    const char* topping; // the topping sprite
    const char* picture; // chosen picture, the item number appended
    const char* chosen;  // published key of the item chosen
    const char* flag;    // published chosen flag
    // 1 for cream, chocolate and candy; 0 for chocolateCandy, whose flag has been cleared again by
    // the time tapNode() returns.
    int flagAfterTouch;  // the flag once the choosing touch has ended
    Point place;
    // For cream and chocolateCandy the two items lie on different pages, so the replacement is
    // also checked across pages.
    int first, second; // the two items chosen one after the other
    int nonePage;      // the page that shows the no-topping button
};

inline void PrintTo(const ToppingCase& c, std::ostream* os) {
    *os << c.list;
}

class ToppingTest : public DecorationTest, public ::testing::WithParamInterface<ToppingCase> {};

// Runs a topping through its whole life: chosen, replaced by a second choice with no removal in
// between, taken away, and still gone after another list has been opened and closed.
TEST_P(ToppingTest, ANewChoiceReplacesTheToppingAndNoneTakesItAway) {
    const ToppingCase& c = GetParam();
    start(5);
    const std::string list = c.list;
    for (int item : {c.first, c.second}) {
        SCOPED_TRACE("item " + std::to_string(item));
        // Lists with 20 items a page need page 2 for items past 20, such as cream 27. Chocolate
        // and candy have a single page, so chocolate 26 and candy 32 are on page 1.
        open(list, item > 20 && list != "chocolate" && list != "candy" ? 2 : 1);
        h.tapNode(list + "Item" + std::to_string(item));
        // The same sprite changes its picture: after the second cream choice it shows
        // "cream27.png" in place of "cream3.png".
        EXPECT_EQ(image(c.topping), std::string(c.picture) + std::to_string(item) + ".png");
        EXPECT_TRUE(near(pos(c.topping), c.place));
        EXPECT_EQ(h.num(c.chosen), item);
        EXPECT_EQ(h.num(c.flag), c.flagAfterTouch);
        EXPECT_EQ(h.num("openList"), 0);
        EXPECT_TRUE(near(pos("scoop"), {474, 456}));
    }

    open(list, c.nonePage);
    // tapNode() aims at the button's own position, so the button has to be on screen before the
    // tap means anything.
    ASSERT_FALSE(offScreen(pos("noneButton")));
    h.tapNode("noneButton");
    // A place of its own, different from kParked, where opening a list puts the toppings that are
    // still chosen.
    EXPECT_TRUE(near(pos(c.topping), kToppingRemoved));
    EXPECT_EQ(h.num(c.flag), 0);
    EXPECT_EQ(h.num(c.chosen), 0);
    EXPECT_EQ(h.num("openList"), 0);
    EXPECT_TRUE(near(pos("listBoard"), kListClosed));
    EXPECT_TRUE(near(pos("cupFront"), {472, 350}));

    // Taken away, it stays away when the scoop comes back again.
    open("cup");
    // Closing a list puts the chosen toppings back on the scoop, so this is where a removed one
    // could return by mistake.
    h.tapNode("closeButton");
    // Either far-off place will do here, as opening the cup list may have moved the sprite again;
    // the message prints the position because offScreen() returns a plain bool.
    EXPECT_TRUE(offScreen(pos(c.topping))) << "at (" << pos(c.topping).x << ", " << pos(c.topping).y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Toppings, ToppingTest,
    ::testing::Values(
        ToppingCase{"cream", "creamTopping", "cream", "cream", "creamChosen", 1, d(462, 639), 3, 27, 2},
        ToppingCase{"chocolate", "chocolateTopping", "chocolate", "chocolate", "chocolateChosen", 1,
                    d(473, 466), 26, 2, 1},
        ToppingCase{"candy", "candyTopping", "candy", "candy", "candyChosen", 1, d(471, 608), 32, 5, 1},
        // The chocolate-candy flag only lives during the choosing touch.
        ToppingCase{"chocolateCandy", "chocolateCandyTopping", "chocolate_candy", "chocolateCandy",
                    "chocolateCandyChosen", 0, d(472, 463), 40, 1, 2}),
    [](const auto& testInfo) { return std::string(testInfo.param.list); });

// Every opener parks the cream, chocolate and candy toppings, so the ones chosen first are hidden
// and brought back while the later ones are picked. At the end all three must be in place with
// their own pictures.
TEST_F(DecorationTest, ToppingsOfDifferentCategoriesAddUp) {
    start(7);
    open("cream");
    h.tapNode("creamItem2");
    open("chocolate");
    h.tapNode("chocolateItem3");
    open("candy");
    h.tapNode("candyItem4");
    EXPECT_TRUE(near(pos("creamTopping"), {462, 639}));
    EXPECT_TRUE(near(pos("chocolateTopping"), {473, 466}));
    EXPECT_TRUE(near(pos("candyTopping"), {471, 608}));
    EXPECT_EQ(image("creamTopping"), "cream2.png");
    EXPECT_EQ(image("chocolateTopping"), "chocolate3.png");
    EXPECT_EQ(image("candyTopping"), "candy4.png");
}

TEST_F(DecorationTest, OpeningAListLeavesTheChocolateCandyToppingWhereItIs) {
    start(5);
    // The cream topping serves as the contrast: openers park it, so each round shows one topping
    // leaving while the other stays.
    open("cream");
    h.tapNode("creamItem1");
    open("chocolateCandy");
    h.tapNode("chocolateCandyItem5");
    // The list of the topping itself is included, since its opener does not move the sprite
    // either.
    for (const char* list : {"cream", "cup", "chocolateCandy"}) {
        SCOPED_TRACE(list);
        open(list);
        EXPECT_TRUE(near(pos("chocolateCandyTopping"), {472, 463}));
        EXPECT_TRUE(near(pos("creamTopping"), kParked));
        h.tapNode("closeButton");
        EXPECT_TRUE(near(pos("creamTopping"), {462, 639})) << "the cream comes back with the scoop";
        EXPECT_TRUE(near(pos("chocolateCandyTopping"), {472, 463}));
    }
}

// ---- tap permission ---------------------------------------------------------------------------------------

TEST_F(DecorationTest, CategoryButtonsActOnlyWithTapPermission) {
    start(5);
    // Withdrawn only after start(), so the scene itself comes up as usual. TearDown() sets it back
    // to 1, so a failure halfway does not carry over into other tests.
    temp = 0;
    for (const char* list : {"candy", "chocolate", "chocolateBall", "chocolateCandy", "cream", "cup"}) {
        h.tapNode(std::string(list) + "Button");
        EXPECT_EQ(h.num("openList"), 0) << list;
        EXPECT_EQ(h.num("currentCategory"), 0) << list;
    }
    // The menu button comes with the first opener that runs, so its absence confirms that none of
    // the six did.
    EXPECT_EQ(h.num("menuButtonShown"), 0);
    EXPECT_TRUE(near(pos("scoop"), {474, 456}));

    // The page-2 functions do not ask.
    scene()->showCreamAction1();
    // The direct call worked with temp still 0: it set both the list and the page, without page 1
    // having been opened first.
    EXPECT_EQ(h.num("openList"), 5);
    EXPECT_EQ(h.num("page"), 2);

    temp = 1;
    // The same kind of tap that did nothing above now switches from the cream list to the cup
    // list, so the permission alone made the difference.
    h.tapNode("cupButton");
    EXPECT_EQ(h.num("openList"), 6);
}
