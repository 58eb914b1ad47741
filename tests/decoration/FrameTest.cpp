// The decoration scene's frame: the scoop by flavour, the window-size layout with the 0.9 layer and 1.15
// backgrounds, the category row, the items made once, the menu button and the Back key.
#include "DecorationDriver.h"

#include <algorithm>
#include <cctype>

using deco_test::DecorationTest;
using deco_test::near;
using deco_test::offScreen;
using deco_test::scaled;
using engine::Point;

// ---- the scoop by flavour
// -----------------------------------------------------------------------------------

struct ScoopCase {
    int flavour;
    const char* image;
};

// GoogleTest finds this overload through the parameter's type, so a failing case reads "flavour 5"
// instead of a dump of the struct's bytes.
inline void PrintTo(const ScoopCase& c, std::ostream* os) {
    *os << "flavour " << c.flavour;
}

class ScoopTest : public DecorationTest, public ::testing::WithParamInterface<ScoopCase> {};

// The picture is checked twice, on the sprite itself and in the state published under
// "scoopImage", so the two cannot drift apart unnoticed.
TEST_P(ScoopTest, ShowsTheFlavourOfTheGame) {
    start(GetParam().flavour);
    EXPECT_EQ(image("scoop"), GetParam().image);
    EXPECT_EQ(h.text("scoopImage"), GetParam().image);
    EXPECT_TRUE(near(pos("scoop"), {474, 456}));
}

INSTANTIATE_TEST_SUITE_P(Flavours, ScoopTest,
                         ::testing::Values(ScoopCase{5, "iceball_chocolate.png"},
                                           ScoopCase{7, "iceball_fuzzypeach.png"},
                                           // No choice recorded: the scoop keeps the picture it is made with.
                                           ScoopCase{0, "iceball_chocolate.png"}),
                         [](const auto& testInfo) {
                             // Only letters, digits and underscores may stand in a test name, and
                             // each name must be unique in the suite; the flavour number gives
                             // both.
                             return "Flavour" + std::to_string(testInfo.param.flavour);
                         });

// ---- layout by window size
// -------------------------------------------------------------------------------------

struct WindowCase {
    float width, height;
};

inline void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class LayoutTest : public DecorationTest, public ::testing::WithParamInterface<WindowCase> {};

// The scene is checked in two stages. Positions and scales inside the layer follow the window on
// each axis by itself, and the 0.9 shrink then applies to the layer as a whole, so it shows in
// world() but not in pos().
TEST_P(LayoutTest, StretchesByTheWindowThenShrinksTheWholeSceneAboutItsCentre) {
    const WindowCase w = GetParam();
    // The window size has to be set before start(), because the scene is laid out while it is
    // being created.
    h.runner().setDesignSize({w.width, w.height});
    start(5);
    IceCreamMakerClass2* s = scene();
    ASSERT_NE(s, nullptr);
    // For 1280 by 720 this gives sx = 1.25, sy = 0.9375 and mean = 1.09375. In the 1024 by 768
    // window all three are 1.
    const float sx = w.width / 1024.0f, sy = w.height / 768.0f, mean = (sx + sy) / 2.0f;
    // Turns a design point into layer coordinates: (472, 350) becomes (590, 328.125) in the 1280
    // by 720 window.
    auto at = [&](float x, float y) { return Point{x * sx, y * sy}; };

    EXPECT_FLOAT_EQ(s->layoutScaleX, sx);
    EXPECT_FLOAT_EQ(s->layoutScaleY, sy);
    EXPECT_TRUE(near(pos("cupFront"), at(472, 350)));
    EXPECT_TRUE(near(pos("cupBack"), at(472, 350)));
    EXPECT_TRUE(near(pos("background2"), at(513, 133)));
    EXPECT_TRUE(near(pos("categoryPanel"), at(512, 73)));
    EXPECT_TRUE(scaled(h.node("cupFront"), sx, sy));
    EXPECT_TRUE(scaled(h.node("scoop"), sx, sy));
    // The backgrounds keep a fixed 1.15 in either window, although their positions do follow the
    // window scale.
    EXPECT_TRUE(scaled(h.node("background1"), 1.15f, 1.15f));
    EXPECT_TRUE(scaled(h.node("background2"), 1.15f, 1.15f));

    // The whole layer at 0.9 about the middle of the window.
    EXPECT_TRUE(scaled(s, 0.9f, 0.9f));
    const Point middle{w.width / 2, w.height / 2};
    // Scaling about the middle pulls a point towards it. At 1024 by 768 the scoop lies (-38, 72)
    // from (512, 384), and 0.9 of that puts it at (477.8, 448.8) on the screen.
    EXPECT_TRUE(near(world(at(474, 456)), middle + (at(474, 456) - middle) * 0.9f, 0.1f));

    // The category row: at (W / 2, 70) unscaled, one row, 20 * W / 768 between the buttons.
    EXPECT_TRUE(near(pos("categoryMenu"), {w.width / 2, 70}));
    // The buttons from left to right; this is also the order of the category numbers 1 to 6 that
    // the lists publish.
    const char* order[] = {"candyButton",          "chocolateButton", "chocolateBallButton",
                           "chocolateCandyButton", "creamButton",     "cupButton"};
    // The width is divided by the design height, so the padding is about 26.67 at width 1024 and
    // 33.33 at width 1280, not 20.
    const float padding = 20.0f * w.width / 768.0f;
    for (int i = 0; i < 6; ++i) {
        engine::Node* b = h.node(order[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(scaled(b, sx, sy));
        EXPECT_FLOAT_EQ(b->y(), 0.0f) << order[i];
        if (i > 0) {
            // The gap runs from edge to edge, not between centres, so buttons of different widths
            // still have to be evenly spaced.
            const float gap = b->box().left() - h.node(order[i - 1])->box().right();
            EXPECT_NEAR(gap, padding, 0.01f) << "between " << order[i - 1] << " and " << order[i];
        }
    }

    // Items: layout scales, then the list's own scale; placed at window-scaled grid points.
    EXPECT_TRUE(scaled(h.node("creamItem1"), sx, sy));
    // These items take one scale on both axes, built from the mean, and so keep their shape in a
    // stretched window: 0.7 * 1.09375 = 0.765625 at 1280 by 720. The cream items above use sx and
    // sy and are stretched with it.
    EXPECT_TRUE(scaled(h.node("cupItem1"), 0.7f * mean, 0.7f * mean));
    EXPECT_TRUE(scaled(h.node("chocolateItem26"), 0.7f * mean, 0.7f * mean));
    EXPECT_TRUE(scaled(h.node("candyItem1"), 0.5f * mean, 0.5f * mean));
    EXPECT_TRUE(scaled(h.node("chocolateCandyItem40"), 0.5f * mean, 0.5f * mean));
    // Items 35 and 36 are neighbours in the same list but are scaled by different rules, so both
    // sides of the change are checked.
    EXPECT_TRUE(scaled(h.node("chocolateBallItem35"), sx, sy));
    EXPECT_TRUE(scaled(h.node("chocolateBallItem36"), 0.5f * mean, 0.5f * mean));
    open("cup");
    // An item is on its grid point only while its list is open, which is why the positions are
    // checked after open() and the scales before it.
    EXPECT_TRUE(near(pos("cupItem1"), at(260, 680)));
    EXPECT_TRUE(near(pos("listBoard"), at(505, 417)));
    EXPECT_TRUE(near(pos("menuButton"), at(963, 722)));
}

// At 1024 by 768 the scales are 1 and the plain design numbers show. 1280 by 720 has a different
// factor on each axis, so a mix-up of sx, sy and mean cannot pass there.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest, ::testing::Values(WindowCase{1024, 768}, WindowCase{1280, 720}),
                         [](const auto& testInfo) {
                             // The cast drops the decimals: to_string of a float would bring a dot
                             // into the test name, which is not allowed.
                             return std::to_string(static_cast<int>(testInfo.param.width)) + "x" +
                                    std::to_string(static_cast<int>(testInfo.param.height));
                         });

// ---- the start state and the items made once --------------------------------------------------------------

TEST_F(DecorationTest, StartsWithTheDressedScoopInCupOneAndNothingOpen) {
    start(5);
    EXPECT_EQ(image("cupBack"), "cap01.png");
    EXPECT_EQ(image("cupFront"), "cap1.png");
    EXPECT_TRUE(near(pos("cupBack"), {472, 350}));
    EXPECT_EQ(h.node("cupBack")->z(), 0);
    EXPECT_EQ(h.node("cupFront")->z(), 1);
    // The parked nodes do not all share one far-off place, so offScreen() only asks for a
    // coordinate beyond 5000.
    for (const char* parked :
         {"candyTopping", "chocolateTopping", "chocolateCandyTopping", "creamTopping", "lastBall",
          "deleteButton", "listBoard", "closeButton", "nextButton", "prevButton", "noneButton", "menuButton"})
        EXPECT_TRUE(offScreen(pos(parked))) << parked;
    EXPECT_EQ(h.num("openList"), 0);
    EXPECT_EQ(h.num("currentCategory"), 0);
    EXPECT_EQ(h.num("ballCount"), 0);
    // Slots count from 1, and this is the slot the next ball will take; after the first ball it
    // reads 2.
    EXPECT_EQ(h.num("nextBallSlot"), 1);
    // Balls become selectable when the scoop comes back from a list, so the flag is still off in a
    // fresh scene.
    EXPECT_EQ(h.num("ballSelectEnabled"), 0);
    // The host hears that the home screen is not in front.
    EXPECT_EQ(host.count("AppActivity", "mainScreenFalse"), 1);
}

TEST_F(DecorationTest, MakesThe196ItemsOnceAndOnlyMovesThem) {
    start(5);
    IceCreamMakerClass2* s = scene();
    ASSERT_NE(s, nullptr);
    const struct {
        const char* list;
        int count;
    } lists[] = {{"cup", 18},   {"cream", 40},         {"chocolate", 26},
                 {"candy", 32}, {"chocolateBall", 40}, {"chocolateCandy", 40}};
    int total = 0;
    for (const auto& l : lists) {
        const std::string stem = std::string(l.list) + "Item";
        int n = 0;
        // A child counts when its name starts with the stem and a digit follows. Since the stem
        // includes "Item", "chocolateItem" does not pick up the items of chocolateBall or
        // chocolateCandy.
        for (engine::Node* child : s->children())
            if (child->name().rfind(stem, 0) == 0 && child->name().size() > stem.size() &&
                std::isdigit(static_cast<unsigned char>(child->name()[stem.size()])))
                ++n;
        EXPECT_EQ(n, l.count) << l.list;
        total += n;
        // The count together with the highest number shows that the numbering reaches the end of
        // the list.
        EXPECT_NE(s->find(stem + std::to_string(l.count)), nullptr) << l.list;
    }
    EXPECT_EQ(total, 196);

    const std::size_t children = s->children().size();
    for (const char* list : {"cup", "cream", "chocolate", "candy", "chocolateBall", "chocolateCandy"}) {
        open(list);
        // Lists 3, 4 and 5 (chocolateBall, chocolateCandy and cream) have a second page; the
        // others keep their next and prev buttons off screen, so there is nothing to tap.
        if (h.num("openList") == 3 || h.num("openList") == 4 || h.num("openList") == 5) {
            h.tapNode("nextButton");
            h.tapNode("prevButton");
        }
        h.tapNode("closeButton");
    }
    EXPECT_EQ(s->children().size(), children) << "opening and closing lists must not make nodes";
    addBall(3);
    EXPECT_EQ(s->children().size(), children + 1) << "each ball is one new sprite";
}

// ---- the menu button
// -------------------------------------------------------------------------------------------

TEST_F(DecorationTest, MenuButtonIsAbsentUntilAListOpens) {
    start(5);
    // The tap goes to the point where the button will stand, because the node itself is still
    // parked and tapNode() would aim far off screen.
    tapAt({963, 722});
    // Longer than the tenth of a second a scene change takes, so a wrongly started one would be
    // visible below.
    h.wait(0.3);
    EXPECT_EQ(host.count("QelActivity", "showInterstitialAd"), 0);
    EXPECT_EQ(h.sceneClass(), "IceCreamMakerClass2");
    EXPECT_EQ(h.num("menuButtonShown"), 0);

    open("cup");
    EXPECT_TRUE(near(pos("menuButton"), {963, 722}));
    h.tapNode("closeButton");
    EXPECT_TRUE(near(pos("menuButton"), {963, 722})) << "the dressed scoop keeps the menu button";
}

struct MenuCase {
    const char* name;
    bool hostHasAdvertisements;
};

inline void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuButtonTest : public DecorationTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuButtonTest, AsksForTheAdvertisementFirstThenStartsANewMakingScene) {
    // Without the class the host still records the call but returns false for it; the scene change
    // must follow either way.
    host.hasAdvertisements = GetParam().hostHasAdvertisements;
    // A flavour other than 0 is needed here, or the reset to 0 checked at the end would prove
    // nothing.
    start(7);
    open("cream");
    h.tapNode("creamItem4");
    // Drops the calls made while the scene started, so that calls.front() below is the first call
    // caused by the menu button.
    host.calls.clear();
    h.tapNode("menuButton");

    // This has to be an ASSERT: front() on an empty list of calls is undefined behaviour.
    ASSERT_EQ(host.count("QelActivity", "showInterstitialAd"), 1);
    const auto& ad = host.calls.front();
    EXPECT_EQ(ad.method, "showInterstitialAd");
    EXPECT_EQ(ad.sceneAtCall, "IceCreamMakerClass2") << "the advertisement comes before the scene change";
    EXPECT_FALSE(ad.duringFade);

    h.wait(0.3);
    ASSERT_EQ(h.sceneClass(), "IceCreamMakerClass1");
    EXPECT_EQ(h.num("stage"), 0) << "the new game starts at the flavour choice";
    EXPECT_EQ(h.num("flavour"), 0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, MenuButtonTest,
                         ::testing::Values(MenuCase{"WithAdvertisements", true},
                                           MenuCase{"WithoutAdvertisementClass", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DecorationTest, MenuButtonTakesTheNewGameThroughATenthOfASecondFade) {
    start(5);
    open("cup");
    h.tapNode("menuButton");
    // One frame lets the scene change begin; 0.12 s more then covers the 0.1 s fade with a little
    // to spare.
    h.step();
    EXPECT_TRUE(h.runner().isFading());
    h.wait(0.12);
    EXPECT_FALSE(h.runner().isFading());
    EXPECT_EQ(h.sceneClass(), "IceCreamMakerClass1");
}

// ---- the Back key
// ---------------------------------------------------------------------------------------------

TEST_F(DecorationTest, BackKeyDoesNothingBeforeOrAfterItsListenerIsOn) {
    start(5);
    // With page 2 of a list open, a Back key that closed the list, turned the page or left the
    // scene would show in the checks below.
    open("cream", 2);
    IceCreamMakerClass2* s = scene();
    // One moment on each side of the first second, after which keyBack reads 1.
    for (double when : {0.5, 1.2}) {
        SCOPED_TRACE("Back at " + std::to_string(when) + " s");
        // Waits only for what is left until `when`, since opening the list and the first round
        // have already used up scene time.
        h.wait(when - h.runner().sceneTime());
        EXPECT_EQ(h.num("keyBack"), when > 1.0 ? 1 : 0);
        h.runner().keyUp(engine::Key::Back);
        h.wait(0.2);
        // Comparing the pointers shows that it is still the same scene object, not a new one of
        // the same class.
        EXPECT_EQ(scene(), s);
        EXPECT_EQ(h.num("openList"), 5);
        EXPECT_EQ(h.num("page"), 2);
        EXPECT_EQ(host.count("AppActivity", "getInstance"), 0);
    }
}
