// What the pictures show: no drawing is cut by its canvas, the bowl's front wall lets its content show,
// each object is drawn once, every frame of a flavour keeps that flavour's colours, an object keeps its size
// when its sprite swaps pictures, and the decoration backgrounds fill the window.
#include "asset_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <string_view>

using namespace assettest;

namespace {

// Pictures that may run off their canvas: full-screen backgrounds, and the backgrounds of the board and
// panels that fill their frames.
const std::set<std::string> kMayTouchTheBorder = {
    "Splash.png", "main_bg_ipad.png", "mainbg1.png", "mainbg2.png", "mainbg_part2.png",
};

// Opaque pixels (alpha above `threshold`) on each edge of a picture.
struct Edges {
    int left = 0, right = 0, top = 0, bottom = 0;
    int total() const { return left + right + top + bottom; }
};

Edges opaqueEdges(const Picture& pic, unsigned threshold = 0) {
    Edges e;
    for (int y = 0; y < pic.height; ++y) {
        e.left += pic.alphaAt(0, y) > threshold;
        e.right += pic.alphaAt(pic.width - 1, y) > threshold;
    }
    for (int x = 0; x < pic.width; ++x) {
        e.top += pic.alphaAt(x, 0) > threshold;
        e.bottom += pic.alphaAt(x, pic.height - 1) > threshold;
    }
    return e;
}

Picture load(const std::string& file) {
    Picture pic;
    EXPECT_TRUE(loadPicture(file, pic)) << file << " cannot be decoded";
    return pic;
}

std::string frame(const std::string& stem, int n) {
    return stem + std::to_string(n) + ".png";
}

} // namespace

// Every drawing lies wholly inside its canvas; only the listed backgrounds reach the edges.
TEST(AssetPictures, NoDrawingIsCutByItsCanvas) {
    for (const auto& r : manifest()) {
        if (r.isSound()) continue;
        Picture pic = load(r.file);
        if (pic.rgba.empty()) continue;
        Edges e = opaqueEdges(pic);
        if (kMayTouchTheBorder.count(r.file)) {
            EXPECT_GT(e.total(), 0) << r.file << " is listed as a background but does not fill its canvas";
            continue;
        }
        EXPECT_EQ(e.total(), 0) << r.file << " (" << r.width << "x" << r.height << ") is cut by its canvas: "
                                << "opaque pixels on the left " << e.left << ", right " << e.right << ", top "
                                << e.top << ", bottom " << e.bottom;
    }
}

namespace {

// A picture placed in the design space with its centre at (cx, cy), unscaled.
struct Placement {
    std::string file;
    double cx, cy;
};

// Alpha of the picture's pixel under design point (x, y); 0 outside the canvas.
unsigned alphaAtDesign(const Picture& pic, const Placement& at, double x, double y) {
    int px = int(std::floor(x - (at.cx - pic.width / 2.0))),
        py = int(std::floor((at.cy + pic.height / 2.0) - y));
    if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) return 0;
    return pic.alphaAt(px, py);
}

// Opaque pixels (alpha above 128) of a picture.
size_t opaqueCount(const Picture& pic) {
    size_t n = 0;
    for (size_t i = 3; i < pic.rgba.size(); i += 4)
        n += pic.rgba[i] > 128;
    return n;
}

// Opaque pixels whose colour, and that of the pixels right of and below them, lies within `tolerance` (sum
// of the channel differences) of `rgb`: areas of that colour, not the blend along an outline.
size_t pixelsNear(const Picture& pic, unsigned rgb, int tolerance) {
    const int want[3] = {int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff)};
    auto near = [&](int x, int y) {
        const unsigned char* c = &pic.rgba[(size_t(y) * pic.width + x) * 4];
        return c[3] >= 200 &&
               std::abs(c[0] - want[0]) + std::abs(c[1] - want[1]) + std::abs(c[2] - want[2]) <= tolerance;
    };
    size_t n = 0;
    for (int y = 0; y + 1 < pic.height; ++y)
        for (int x = 0; x + 1 < pic.width; ++x)
            n += near(x, y) && near(x + 1, y) && near(x, y + 1);
    return n;
}

} // namespace

// Step 4: the pieces dropped into the big bowl lie behind its front wall; the wall is clear glass there
// and its lip stays solid.
TEST(AssetPictures, PiecesShowThroughTheBowlsFrontWall) {
    const Placement front{"empty_chocolate_bowls_pics4.png", 221, 234};
    // where the game puts the dropped pieces
    const std::pair<double, double> places[] = {{300, 234}, {164, 244}, {260, 248}, {117, 248}, {234, 249},
                                                {150, 261}, {285, 261}, {220, 270}, {200, 250}};
    Picture pic = load(front.file);
    ASSERT_FALSE(pic.rgba.empty());
    for (auto [x, y] : places) {
        // the piece's middle, 40 x 24: most of it must be seen through the wall
        int clear = 0, all = 0;
        for (double dy = -12; dy <= 12; dy += 2)
            for (double dx = -20; dx <= 20; dx += 2, ++all)
                clear += alphaAtDesign(pic, front, x + dx, y + dy) <= 128;
        EXPECT_GE(clear * 10, all * 7) << "a piece at (" << x << "," << y << ") is hidden: only " << clear
                                       << " of " << all << " of its points are seen through the front wall";
    }
    // the lip along the front of the rim (rim centre y 284, 36 high) is drawn solid
    unsigned lip = alphaAtDesign(pic, front, 221, 284 - 36);
    EXPECT_GE(lip, 200u) << "the bowl's front lip is not solid (alpha " << lip << ")";
}

// Steps 9 to 11: the big bowl's front wall stands over a bowl picture whose sprite stands a few units
// higher or lower; both draw the bowl's bottom at the same height, so the player sees one bowl, not two
// outlines. Each row: the bowl picture where the game shows it, and where the front wall stands then.
TEST(AssetPictures, TheFrontWallLinesUpWithTheBowlUnderIt) {
    struct Pair {
        Placement bowl;
        double wallY;
        double tolerance = 1.0; // design units between the two bottoms
    };
    // In step 9 the wall stands at y 230 until the bottle is opened, then at 233, over one bowl picture: the
    // bowl is drawn midway (1.5 units from each, up to 2 as the pixels fall), so neither place shows a
    // second outline.
    const Pair pairs[] = {
        {{"empty_chocolate_bowls_pics3.png", 221, 234}, 234}, // step 4
        {{"step9_chocolate.png", 221, 232}, 230, 2.0},        // step 9, the bottle still closed
        {{"step9_chocolate.png", 221, 232}, 233, 2.0},        // step 9, opened and pouring
        {{"step9_fuzzypeach.png", 221, 232}, 230, 2.0},
        {{"step9_fuzzypeach.png", 221, 232}, 233, 2.0},
        {{"step9_mix_chocolate.png", 221, 228}, 233}, // step 10
        {{"step9_mix_fuzzypeach.png", 221, 228}, 233},
        {{"step11_chocolate_mixer1.png", 222, 294}, 230}, // step 11
        {{"step11_fuzzypeach_mixer7.png", 222, 294}, 230},
    };
    // the lowest drawn point of the bowl below its middle (x 221), in design y
    auto bottom = [](const Picture& pic, const Placement& at) {
        for (double y = 100; y < 260; y += 0.5)
            if (alphaAtDesign(pic, at, 221, y) > 128) return y;
        return -1.0;
    };
    const Picture wall = load("empty_chocolate_bowls_pics4.png");
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.bowl.file + " under the wall at y " + std::to_string(pair.wallY));
        const Picture bowl = load(pair.bowl.file);
        const double under = bottom(bowl, pair.bowl);
        const double over = bottom(wall, {"empty_chocolate_bowls_pics4.png", 221, pair.wallY});
        ASSERT_GT(under, 0) << "no bowl drawn below x 221";
        EXPECT_NEAR(under, over, pair.tolerance)
            << "the bowl's bottom is drawn at y " << under << ", its front wall's at y " << over;
    }
}

// Steps 17 and 18: the lid is its own sprite, so neither the frozen tub nor the scooping frames paint one;
// the scoop is its own sprite until it reaches the tub, so the first scooping frame paints none.
TEST(AssetPictures, LidAndScoopAreDrawnOnce) {
    // lid-pink pixels in the band above the tub's rim where a lid lies (design y 270 to 285, x 130 to 390),
    // for a picture centred at (cx, cy)
    auto lidPixels = [](const std::string& file, double cx, double cy) {
        const int kLidPinks[][3] = {{208, 131, 163}, {245, 154, 192}, {248, 184, 211}};
        Picture pic = load(file);
        size_t n = 0;
        for (double y = 270; y <= 285; y += 1)
            for (double x = 130; x <= 390; x += 2) {
                int px = int(x - (cx - pic.width / 2.0)), py = int((cy + pic.height / 2.0) - y);
                if (px < 0 || py < 0 || px >= pic.width || py >= pic.height || pic.alphaAt(px, py) < 200)
                    continue;
                const unsigned char* c = &pic.rgba[(size_t(py) * pic.width + px) * 4];
                for (const auto& k : kLidPinks)
                    if (std::abs(c[0] - k[0]) + std::abs(c[1] - k[1]) + std::abs(c[2] - k[2]) <= 40) {
                        ++n;
                        break;
                    }
            }
        return n;
    };
    EXPECT_GT(lidPixels("close_box.png", 262, 236), 500u) << "a closed tub shows its lid in the band";
    EXPECT_GT(lidPixels("open_box1.png", 264, 238), 500u) << "the lid sprite lies in the band on the tub";
    for (const char* f : {"step17_chocolate_box.png", "step17_fuzzypeach_box.png"})
        EXPECT_EQ(lidPixels(f, 261, 233), 0u) << f << " paints a lid under the lid sprite";
    const unsigned kScoopHandle = 0x3f8fd9; // the scoop's blue handle
    for (const char* stem : {"step18_chocolate", "step18_fuzzypeach"}) {
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(lidPixels(frame(stem, n), 269, 376), 0u) << frame(stem, n) << " paints a lid";
        Picture first = load(frame(stem, 1)), digging = load(frame(stem, 3)), done = load(frame(stem, 5));
        EXPECT_EQ(pixelsNear(first, kScoopHandle, 60), 0u) << frame(stem, 1) << " paints a second scoop";
        EXPECT_EQ(pixelsNear(done, kScoopHandle, 60), 0u) << frame(stem, 5) << " paints a second scoop";
        EXPECT_GT(pixelsNear(digging, kScoopHandle, 60), 200u) << frame(stem, 3) << " shows no scoop digging";
    }
}

// Every picture of the peach flavour, and the one picture both flavours share, is free of chocolate brown.
TEST(AssetPictures, PeachPicturesShowNoChocolate) {
    const unsigned kChocolates[] = {0x6e3b1f, 0x9a5b34, 0xb07a52}; // chocolate, light and milk chocolate
    const int kTolerance = 24;
    size_t checked = 0;
    for (const auto& r : manifest()) {
        if (r.isSound()) continue;
        bool peach = r.arg("f") == "peach" || r.file.find("peach") != std::string::npos;
        if (!peach && r.file != "step14_cream_mixer.png") continue;
        Picture pic = load(r.file);
        size_t opaque = opaqueCount(pic), brown = 0;
        for (unsigned c : kChocolates)
            brown += pixelsNear(pic, c, kTolerance);
        ++checked;
        EXPECT_LE(brown, opaque / 500)
            << r.file << " shows chocolate brown: " << brown << " of " << opaque << " opaque pixels";
    }
    EXPECT_GT(checked, 100u) << "the peach pictures were not found";
}

// A sprite that swaps pictures keeps its object's size: each pour frame of the pack, the extract bottle, the
// salt and the condensed milk covers about as many pixels as the picture at rest.
TEST(AssetPictures, PouringKeepsTheObjectsSize) {
    struct Case {
        const char* rest;
        std::vector<std::string> frames;
        double low, high; // allowed ratio of a frame's opaque pixels to the rest picture's
    };
    auto run = [](const std::string& stem, int from, int to) {
        std::vector<std::string> v;
        for (int n = from; n <= to; ++n)
            v.push_back(frame(stem, n));
        return v;
    };
    const Case cases[] = {
        {"pack5.png", run("choclate_flavour", 1, 24), 0.8, 1.6},
        {"pack7.png", run("fuzzypeach_flavour", 1, 24), 0.8, 1.6},
        {"step9_choclate_02.png", run("step9_choclate", 1, 19), 0.8, 1.4},
        {"step9_fuzzypeach_02.png", run("step9_fuzzypeach", 1, 19), 0.8, 1.4},
        {"salt_botel.png", run("salt", 1, 7), 0.8, 1.5},
        {"salt_botel.png", run("salt", 9, 14), 0.8, 1.5},
        {"cream_mixig_bowls.png", run("cream_mixig", 1, 22), 0.75, 1.6},
    };
    for (const auto& c : cases) {
        double rest = double(opaqueCount(load(c.rest)));
        ASSERT_GT(rest, 0) << c.rest;
        for (const auto& f : c.frames) {
            double ratio = double(opaqueCount(load(f))) / rest;
            EXPECT_TRUE(ratio >= c.low && ratio <= c.high)
                << f << " covers " << ratio << " times the pixels of " << c.rest << ", expected " << c.low
                << " to " << c.high;
        }
    }
}

// The decoration scene shrinks its layer to 0.9 about the window's centre and draws its two backgrounds
// (the wall at (512, 504), the counter at (513, 133)) at 1.15: together they still cover every pixel of the
// 1024 x 768 window.
TEST(AssetPictures, DecorationBackgroundsCoverTheWindow) {
    constexpr double kLayer = 0.9, kBackground = 1.15, kW = 1024, kH = 768;
    const Placement wall{"mainbg1.png", 512, 504}, counter{"mainbg_part2.png", 513, 133};
    Picture wallPic = load(wall.file), counterPic = load(counter.file);
    ASSERT_FALSE(wallPic.rgba.empty() || counterPic.rgba.empty());
    // the design point of a background's picture under window pixel (x, y)
    auto under = [&](const Placement& at, double x, double y) {
        double lx = kW / 2 + (x - kW / 2) / kLayer, ly = kH / 2 + (y - kH / 2) / kLayer;
        return std::pair<double, double>{at.cx + (lx - at.cx) / kBackground,
                                         at.cy + (ly - at.cy) / kBackground};
    };
    int uncovered = 0;
    std::ostringstream first;
    for (double y = 0.5; y < kH; y += 1)
        for (double x : {0.5, 100.5, kW / 2, 900.5, kW - 0.5}) {
            auto [wx, wy] = under(wall, x, y);
            auto [cx, cy] = under(counter, x, y);
            bool covered = alphaAtDesign(wallPic, wall, wx, wy) == 255 ||
                           alphaAtDesign(counterPic, counter, cx, cy) == 255;
            if (!covered && uncovered++ == 0) first << "(" << x << "," << y << ")";
        }
    EXPECT_EQ(uncovered, 0) << "window pixels not covered by a background, the first at " << first.str();
}

namespace {

// Design units between the lowest drawn point of `top` and the highest drawn point of `under` in the same
// column, the smallest over the columns both draw in (negative: they overlap by that much); a large number
// when no column holds both.
double verticalGap(const Placement& top, const Placement& under) {
    const Picture a = load(top.file), b = load(under.file);
    double best = 1e9;
    for (double x = top.cx - a.width / 2.0 + 0.5; x < top.cx + a.width / 2.0; x += 1) {
        double low = 1e9, high = -1e9;
        for (double y = top.cy - a.height / 2.0 + 0.5; y < top.cy + a.height / 2.0; y += 1)
            if (alphaAtDesign(a, top, x, y) > 128) low = std::min(low, y);
        for (double y = under.cy - b.height / 2.0 + 0.5; y < under.cy + b.height / 2.0; y += 1)
            if (alphaAtDesign(b, under, x, y) > 128) high = std::max(high, y);
        if (low < 1e9 && high > -1e9) best = std::min(best, low - high);
    }
    return best;
}

} // namespace

// A cap or a lid put on its bottle or tub sits on it: its drawing touches what it closes, neither floating
// above it nor sunk into it. Each row: the cap and the bottle where the game shows them together.
TEST(AssetPictures, CapsAndLidsSitOnWhatTheyClose) {
    struct Case {
        Placement cap, bottle;
        double sunk; // how far the cap may reach down over the bottle's top, in design units
    };
    const Case cases[] = {
        {{"step9_extract_botel3.png", 647, 290}, {"step9_choclate_02.png", 649, 236}, 4},   // step 9
        {{"step9_extract_botel3.png", 647, 290}, {"step9_fuzzypeach_02.png", 649, 236}, 4}, // step 9
        // step 17: the lid's skirt hangs down over the tub's rim
        {{"open_box1.png", 264, 238}, {"step17_chocolate_box.png", 261, 233}, 30},
        {{"open_box1.png", 264, 238}, {"step17_fuzzypeach_box.png", 261, 233}, 30},
    };
    for (const Case& c : cases) {
        const double gap = verticalGap(c.cap, c.bottle);
        EXPECT_TRUE(gap <= 1 && gap >= -c.sunk)
            << c.cap.file << " at y " << c.cap.cy << " over " << c.bottle.file << " at y " << c.bottle.cy
            << ": gap " << gap << ", expected 1 to " << -c.sunk << " (touching)";
    }
}

namespace {

// A picture placed in the making scene: centre (cx, cy), uniform scale.
// (The file is a plain string constant: gcc 12 at -O3 takes the std::string of a table of these for
// uninitialised.)
struct Scaled {
    const char* file;
    double cx, cy, scale = 1.0;
};

// Alpha of a scaled picture under design point (x, y); 0 outside its canvas.
unsigned alphaAtScaled(const Picture& pic, const Scaled& at, double x, double y) {
    return alphaAtDesign(pic, {at.file, 0, 0}, (x - at.cx) / at.scale, (y - at.cy) / at.scale);
}

// The kitchen wall's three hanging ladles (its recipe hangs a ball of radius 14 at y 628 on a stick from y
// 640 to 700, every 60 units from x 790).
bool onALadle(double x, double y) {
    for (double lx : {790.0, 850.0, 910.0})
        if (std::hypot(x - lx, y - 628) <= 16 || (std::abs(x - lx) <= 3 && y >= 628 && y <= 700)) return true;
    return false;
}

constexpr double kArrowHalf = 45, kBounce = 30;

// How close the tip of a downward arrow resting at (ax, ay) comes to the opaque pixels of `target`.
double tipDistance(const Picture& target, const Scaled& at, double ax, double ay) {
    double nearest = 1e9;
    for (double y = ay - kArrowHalf - 60; y <= ay; y += 1)
        for (double x = ax - 60; x <= ax + 60; x += 1)
            if (alphaAtScaled(target, at, x, y) > 128)
                nearest = std::min(nearest, std::hypot(x - ax, y - (ay - kArrowHalf)));
    return nearest;
}

// How many of the arrow's drawn points fall where `covers` says, over its whole bounce from (ax, ay).
template <class Covers> int coveredPoints(const Picture& arrow, double ax, double ay, const Covers& covers) {
    int n = 0;
    for (double hop = 0; hop <= kBounce; hop += 5)
        for (double y = ay - kArrowHalf; y <= ay + kArrowHalf; y += 1)
            for (double x = ax - 30; x <= ax + 30; x += 1)
                n += alphaAtDesign(arrow, {"arrow2.png", ax, ay}, x, y) > 128 && covers(x, y + hop);
    return n;
}

} // namespace

// The bouncing pointer arrow stands where the player looks for the object it names: its tip comes close to
// that object's drawing, and over its whole bounce it covers nothing else the player could take it for (the
// small objects on the shelf, the hanging ladles).
TEST(AssetPictures, ArrowsPointAtTheirObjectAndCoverNoOther) {
    constexpr double kTipReach = 25;
    const std::vector<Scaled> shelf = {{"step12_cream_mixer28.png", 767, 470, 0.4},
                                       {"step9_choclate_01.png", 651, 435, 0.4},
                                       {"salt_botel.png", 588, 438, 0.4},
                                       {"close_box.png", 921, 444, 0.3}};
    struct Case {
        const char* what;
        double ax, ay;   // the arrow at rest, pointing down
        Scaled target;   // what it points at
        bool onTheShelf; // the target is one of the shelf objects (which the arrow may then touch)
    };
    const Case cases[] = {
        {"step 1: the pack", 821, 345, {"pack5.png", 821, 234}, false},
        {"step 6: the open oven door", 700, 457, {"step6_oven2.png", 760, 258}, false},
        {"steps 12 and 14: the mixer on the shelf",
         742,
         562,
         {"step12_cream_mixer28.png", 767, 470, 0.4},
         true},
        {"step 9: the extract bottle on the shelf", 643, 522, {"step9_choclate_01.png", 651, 435, 0.4}, true},
        {"step 13: the whipped cream set aside", 786, 350, {"step12_cream_mixer1.png", 830, 360}, false},
        {"step 17: the container", 785, 345, {"step16_choclate_box2.png", 785, 233}, false},
    };
    const Picture arrow = load("arrow2.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double nearest = tipDistance(load(c.target.file), c.target, c.ax, c.ay);
        EXPECT_LE(nearest, kTipReach) << "the arrow's tip stops " << nearest << " units from the drawing";
        for (const Scaled& other : shelf) {
            if (c.onTheShelf && std::string_view(other.file) == c.target.file) continue;
            const Picture pic = load(other.file);
            const int n = coveredPoints(
                arrow, c.ax, c.ay, [&](double x, double y) { return alphaAtScaled(pic, other, x, y) > 128; });
            EXPECT_EQ(n, 0) << "the arrow covers " << n << " points of " << other.file;
        }
        const int ladle = coveredPoints(arrow, c.ax, c.ay, onALadle);
        EXPECT_EQ(ladle, 0) << "the arrow covers " << ladle << " points of the hanging ladles";
    }
}

// An object snapped over the table's bowl leaves the bowl put aside on the shelf in sight: it covers at most
// a small share of that bowl's drawing. Each row: the snapped picture and the bowl aside at that moment.
TEST(AssetPictures, SnappedObjectsLeaveTheBowlAsideInSight) {
    constexpr double kMostCovered = 0.05;
    const Scaled chocolateAside{"choclate_water_mixer15.png", 490, 490, 0.4},
        peachAside{"fuzzypeach_water_mixer15.png", 490, 490, 0.4},
        whiskedAside{"step11_chocolate_mixer13.png", 490, 490, 0.4};
    struct Case {
        const char* what;
        Scaled snapped, aside;
    };
    const Case cases[] = {
        {"step 5, chocolate: the milk bowl ready to pour",
         {"cream_mixig_bowls.png", 369, 463},
         chocolateAside},
        {"step 5, peach: the milk bowl ready to pour", {"cream_mixig_bowls.png", 369, 463}, peachAside},
        {"step 12: the mixer standing in the cream", {"step12_cream_mixer2.png", 313, 355}, whiskedAside},
        {"step 12: the mixer's switch", {"OFF.png", 341, 421}, whiskedAside},
    };
    for (const Case& c : cases) {
        const Picture snapped = load(c.snapped.file), aside = load(c.aside.file);
        int drawn = 0, covered = 0;
        for (double y = c.aside.cy - 100; y <= c.aside.cy + 100; y += 1)
            for (double x = c.aside.cx - 100; x <= c.aside.cx + 100; x += 1) {
                if (alphaAtScaled(aside, c.aside, x, y) <= 128) continue;
                ++drawn;
                covered += alphaAtScaled(snapped, c.snapped, x, y) > 128;
            }
        ASSERT_GT(drawn, 0) << c.what << ": " << c.aside.file << " draws nothing";
        EXPECT_LE(covered, drawn * kMostCovered) << c.what << " covers " << covered << " of the " << drawn
                                                 << " drawn points of " << c.aside.file << " on the shelf";
    }
}

// Frost lies on the frozen tub's wall, not on the ice cream heaped over its rim where the scoop digs and
// the loaded scoop is carried: no frost-white pixel above the rim. Each row: the tub's picture where the game
// shows it, and the rim's height there (design units).
TEST(AssetPictures, FrostStaysOffTheIceCream) {
    struct Case {
        Placement tub;
        double rimY;
    };
    const Case cases[] = {
        {{"step17_chocolate_box.png", 261, 233}, 251}, {{"step17_fuzzypeach_box.png", 261, 233}, 251},
        {{"step18_chocolate1.png", 269, 376}, 251},    {{"step18_fuzzypeach1.png", 269, 376}, 251},
        {{"step18_chocolate3.png", 269, 376}, 251},    {{"step18_fuzzypeach3.png", 269, 376}, 251},
        {{"step18_chocolate5.png", 269, 376}, 251},    {{"step18_fuzzypeach5.png", 269, 376}, 251},
    };
    // frost is a bluish white; neither flavour's ice cream nor the scoop shows one
    auto frosty = [](const unsigned char* c) {
        return c[3] > 128 && c[0] > 215 && c[1] > 230 && c[2] > c[0];
    };
    for (const Case& c : cases) {
        const Picture pic = load(c.tub.file);
        int found = 0;
        for (int py = 0; py < pic.height; ++py) {
            const double y = c.tub.cy + pic.height / 2.0 - py - 0.5;
            if (y <= c.rimY) continue;
            for (int px = 0; px < pic.width; ++px)
                found += frosty(&pic.rgba[(size_t(py) * pic.width + px) * 4]);
        }
        EXPECT_EQ(found, 0) << c.tub.file << " paints " << found << " frost pixels above the rim at y "
                            << c.rimY;
    }
}

namespace {

// Size of the 4-connected area of pixels that `takes` accepts around (x0, y0), marking them in `seen`.
template <class Takes>
int floodArea(const Picture& pic, std::vector<char>& seen, int x0, int y0, const Takes& takes) {
    std::vector<std::pair<int, int>> todo{{x0, y0}};
    seen[size_t(y0) * pic.width + x0] = 1;
    int size = 0;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        ++size;
        const std::pair<int, int> next[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (auto [nx, ny] : next) {
            if (nx < 0 || ny < 0 || nx >= pic.width || ny >= pic.height) continue;
            char& s = seen[size_t(ny) * pic.width + nx];
            if (!s && takes(nx, ny)) {
                s = 1;
                todo.push_back({nx, ny});
            }
        }
    }
    return size;
}

// Separate areas (4-connected, more than `least` pixels) of the picture's opaque pixels that `pick` takes.
template <class Pick> int areasOf(const Picture& pic, Pick pick, int least = 3) {
    std::vector<char> seen(size_t(pic.width) * pic.height, 0);
    auto takes = [&](int x, int y) {
        const unsigned char* c = &pic.rgba[(size_t(y) * pic.width + x) * 4];
        return c[3] > 128 && pick(c);
    };
    int areas = 0;
    for (int y0 = 0; y0 < pic.height; ++y0)
        for (int x0 = 0; x0 < pic.width; ++x0) {
            if (seen[size_t(y0) * pic.width + x0] || !takes(x0, y0)) continue;
            areas += floodArea(pic, seen, x0, y0, takes) > least;
        }
    return areas;
}

} // namespace

// Step 2: the powder lies in the glass bowl as one heap; nothing of it shows as a second sliver along the
// bowl's front rim.
TEST(AssetPictures, PowderLiesInTheBowlAsOneHeap) {
    // powder is warm (more red than blue); the glass, its rim and its gloss are blue or white
    auto warm = [](const unsigned char* c) { return c[0] > c[2] + 30; };
    for (const char* f : {"step2_bowl1.png", "step2_bowl5.png", "step2_bowl7.png"})
        EXPECT_EQ(areasOf(load(f), warm), 1) << f << " shows its powder in more than one place";
}

namespace {

// Design-space height of the lowest opaque row of a picture centred at (cx, cy) with uniform `scale`.
double opaqueBottom(const Picture& pic, double cy, double scale) {
    for (int y = pic.height - 1; y >= 0; --y)
        for (int x = 0; x < pic.width; ++x)
            if (pic.alphaAt(x, y) > 128) return cy + (pic.height / 2.0 - (y + 1)) * scale;
    return cy;
}

// Design-space height of the highest opaque row of a picture centred at (cx, cy) with uniform `scale`.
double opaqueTop(const Picture& pic, double cy, double scale) {
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (pic.alphaAt(x, y) > 128) return cy + (pic.height / 2.0 - y) * scale;
    return cy;
}

} // namespace

// The small objects standing on the kitchen shelf rest on it: the lowest drawn row of each touches the
// shelf's top (its board ends at y 416 under a 3-unit outline), neither floating above it nor sunk into it.
TEST(AssetPictures, ObjectsOnTheShelfRestOnIt) {
    constexpr double kShelfTop = 417.5, kTouching = 3;
    const Scaled resting[] = {
        {"salt_botel.png", 588, 438, 0.4},
        {"step9_choclate_01.png", 651, 435, 0.4},
        {"step9_fuzzypeach_01.png", 651, 435, 0.4},
        {"close_box.png", 921, 444, 0.3},
    };
    for (const Scaled& s : resting) {
        const double bottom = opaqueBottom(load(s.file), s.cy, s.scale);
        EXPECT_NEAR(bottom, kShelfTop, kTouching) << s.file << " at y " << s.cy << ": its drawing ends at y "
                                                  << bottom << ", the shelf's top is at " << kShelfTop;
    }
}

// Each list's first row keeps a margin below the board's top frame: the highest drawn row of every item
// in it lies at least a few units under the frame's inner edge (the board "sideview.png" at (505, 417)).
TEST(AssetPictures, TheFirstRowOfEachListKeepsClearOfTheBoardsFrame) {
    constexpr double kBoardY = 417, kMargin = 6;
    const Picture board = load("sideview.png");
    // The frame's inner edge: the first row, from the top, showing the board's middle colour.
    const int mid = board.width / 2;
    const auto colour = [&](int y) {
        const unsigned char* p = &board.rgba[(size_t(y) * board.width + mid) * 4];
        return std::array<unsigned char, 4>{p[0], p[1], p[2], p[3]};
    };
    int inner = 0;
    while (inner < board.height / 2 && colour(inner) != colour(board.height / 2))
        ++inner;
    const double frameEdge = kBoardY + board.height / 2.0 - inner;
    struct FirstRow {
        const char* list;
        const char* stem; // item pictures: stem + N + ".png"
        double y, scale;
        std::vector<int> items; // the items of the list's first row (on each page)
    };
    const FirstRow rows[] = {
        {"cup", "cup_sideview", 680, 0.7, {1, 2, 3, 4}},
        {"cream", "cream_sideview", 680, 1.0, {1, 2, 3, 4, 5, 21, 22, 23, 24, 25}},
        {"chocolate", "chocolate_sideview", 698, 0.7, {1, 2, 3, 4, 5}},
        {"candy", "candy_sideview", 705, 0.5, {1, 2, 3, 4, 5}},
        {"chocolate balls, page 1", "chocolateballs_sideview", 702, 1.0, {1, 2, 3, 4, 5, 6}},
        {"chocolate balls, page 2", "chocolateballs_sideview", 697, 1.0, {25, 26, 27, 28, 29}},
        {"chocolate candy", "chocolate_candy_sideview", 697, 0.5, {1, 2, 3, 4, 21, 22, 23, 24}},
    };
    for (const FirstRow& r : rows) {
        SCOPED_TRACE(r.list);
        for (int n : r.items) {
            const double top = opaqueTop(load(frame(r.stem, n)), r.y, r.scale);
            EXPECT_LE(top + kMargin, frameEdge)
                << "item " << n << " reaches y " << top << ", the frame's inner edge is at " << frameEdge
                << " (wanted " << kMargin << " units between)";
        }
    }
}
