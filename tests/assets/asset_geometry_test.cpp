// The image sizes make the game play as designed: drag objects at rest do not touch their drop zones,
// snap positions overlap them, zones are reachable with the object's centre on screen, pointer arrows point
// at what the player must tap, buttons sit on screen, and the decoration lists fit their grids.
// Positions are the game's design coordinates; the making scene stretches x by 1026/1024.
#include "asset_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace assettest;

namespace {

// The right edge of the making scene therefore lies at kScreenW * kMaking = 1026, while y keeps
// its design value. A box and a point may only be compared when both carry the same stretch.
constexpr double kMaking = 1026.0 / 1024.0; // x stretch of the making scene
constexpr double kScreenW = 1024, kScreenH = 768;

// An aggregate, so table rows may stop after x and y and take scale 1 and no turn. It does not own
// the file name: the string behind the pointer must outlive the Placed.
struct Placed {
    const char* file;
    double x, y;
    double scale = 1.0;
    double deg = 0.0; // clockwise
    // The stretch defaults to the making scene, so callers for an unstretched scene must pass 1.0
    // themselves.
    Box box(double stretch = kMaking) const { return boxOf(file, x, y, scale, deg, stretch); }
};

// Only labels a failure message: coordinates are cut to whole numbers, so 312.5 prints as 312, and
// scale and turn are left out.
std::string name(const Placed& p) {
    return std::string(p.file) + " at (" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
}

// ----- drags -----------------------------------------------------------------------------------

struct DragCase {
    const char* step;
    // Its file, scale and turn also serve the reachability check, which ignores the home position.
    Placed rest;                // the object at home
    Placed zone;                // the drop zone
    // Empty for steps with no snap position to check; the overlap check is then skipped.
    std::optional<Placed> snap; // the object where it snaps (must overlap the zone)
};

// Where a step has one row per flavour, only the picture changes and the coordinates stay equal,
// because each picture brings its own size into the box. A moved object needs its new position in
// all the rows that share it.
const DragCase kDrags[] = {
    {"1 chocolate pack",
     {"pack5.png", 821, 234},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"pack5.png", 352, 430}},
    {"1 peach pack",
     {"pack7.png", 821, 234},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"pack7.png", 352, 430}},
    {"2 hot water",
     {"step2_bowls_water.png", 778, 220},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"step2_bowls_water.png", 398, 531}},
    {"3 whisk", {"step3_mixer.png", 756, 180}, {"bowl_trans.png", 223, 262}, std::nullopt},
    {"3 whisk left turned at home",
     {"step3_mixer.png", 756, 180, 1.0, 315},
     {"bowl_trans.png", 223, 262},
     std::nullopt},
    {"5 condensed milk",
     {"cream_mixig_bowls.png", 778, 220},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"cream_mixig_bowls.png", 369, 463}},
    {"6 bowl into the oven",
     {"step6_chocolate.png", 221, 234},
     {"oven_in_trans.png", 725, 230},
     std::nullopt},
    {"8 chocolate mixture",
     {"choclate_water_mixer15.png", 770, 261, 0.7},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"choclate_water_mixer15.png", 353, 475, 0.7}},
    {"8 peach mixture",
     {"fuzzypeach_water_mixer15.png", 770, 261, 0.7},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"fuzzypeach_water_mixer15.png", 353, 475, 0.7}},
    {"9 extract bottle",
     {"step9_choclate_02.png", 649, 236},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"step9_choclate_02.png", 327, 449}},
    {"10 salt",
     {"salt_botel.png", 649, 236},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"salt_botel.png", 333, 468}},
    {"11 whisk", {"step3_mixer.png", 756, 180}, {"bowl_trans.png", 223, 262}, std::nullopt},
    {"12 electric mixer", {"step12_cream_mixer28.png", 771, 303}, {"bowl_trans.png", 262, 257}, std::nullopt},
    {"13 whipped cream",
     {"step12_cream_mixer1.png", 830, 360},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"step12_cream_mixer1.png", 364, 590}},
    {"14 electric mixer", {"step12_cream_mixer28.png", 771, 303}, {"bowl_trans.png", 232, 266}, std::nullopt},
    {"15 chocolate mixed bowl",
     {"step14_choclate_mixer_flavour20.png", 785, 219},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"step14_choclate_mixer_flavour20.png", 427, 471}},
    {"15 peach mixed bowl",
     {"step14_fuzzypeach_mixer_flavour20.png", 785, 219},
     {"refrigerator_trans4.png", 221, 360},
     Placed{"step14_fuzzypeach_mixer_flavour20.png", 427, 471}},
    {"17 container into the freezer",
     {"step16_choclate_box2.png", 785, 233},
     {"refrigerator_trans4.png", 224, 502},
     std::nullopt},
    {"18 scoop into the container",
     {"step17_spoon.png", 821, 190},
     {"step17_chocolate_box.png", 261, 233},
     std::nullopt},
    {"18 loaded scoop to the serving bowl",
     {"step18_chocolate14.png", 269, 376},
     {"step20_bowls1.png", 721, 234},
     std::nullopt},
};

// True if some centre position of the object inside the screen makes its box meet the zone's box.
bool reachable(const Placed& object, const Box& zone) {
    // The position does not matter here: the box is built at the origin only to read half the
    // width and height of the object after scale, turn and stretch.
    Box at0 = boxOf(object.file, 0, 0, object.scale, object.deg, kMaking);
    double hw = (at0.r - at0.l) / 2, hh = (at0.t - at0.b) / 2;
    // Clamping the zone's middle to the screen gives the allowed centre nearest to it on each
    // axis. If the boxes miss each other there, they miss from any other centre on screen, so one
    // test is enough. Example: a zone from x -80 to -20 has its middle at -50, clamped to 0; an
    // object with half width 60 then spans -60 to 60 and meets it, one with half width 10 does
    // not.
    double cx = std::clamp((zone.l + zone.r) / 2, 0.0, kScreenW * kMaking);
    double cy = std::clamp((zone.b + zone.t) / 2, 0.0, kScreenH);
    return Box{cx - hw, cy - hh, cx + hw, cy + hh}.intersects(zone);
}

} // namespace

// Runs the three checks on each row of kDrags, all in making-scene coordinates through the default
// stretch. They are EXPECTs, so one bad row does not hide the rows after it.
TEST(AssetGeometry, DragObjectsRestAwayFromTheirZonesAndSnapOntoThem) {
    for (const auto& c : kDrags) {
        Box zone = c.zone.box();
        Box rest = c.rest.box();
        EXPECT_FALSE(rest.intersects(zone))
            << "step " << c.step << ": " << name(c.rest) << " " << describe(rest) << " touches "
            << name(c.zone) << " " << describe(zone);
        // Zones may lie partly or wholly off screen as long as the object can still meet them
        // while its own centre stays on screen.
        EXPECT_TRUE(reachable(c.rest, zone))
            << "step " << c.step << ": " << name(c.zone) << " cannot be reached";
        if (c.snap) {
            Box snap = c.snap->box();
            EXPECT_TRUE(snap.intersects(zone))
                << "step " << c.step << ": snapped " << name(*c.snap) << " " << describe(snap) << " misses "
                << name(c.zone) << " " << describe(zone);
        }
    }
}

// Both flavours share one set of positions, so eighteen pictures are checked against the same bowl
// and plate.
TEST(AssetGeometry, FruitPiecesRestOnThePlateAndLandInTheBowl) {
    // Entry i belongs to the picture numbered i + 1, here and in places, so the order of the pairs
    // matters.
    const double homes[9][2] = {{752, 255}, {863, 244}, {740, 215}, {813, 218}, {812, 269},
                                {789, 242}, {710, 234}, {747, 205}, {770, 225}};
    // The same nine points, in the same order, stand in the PiecesShowThroughTheBowlsFrontWall
    // test in asset_pictures_test.cpp; change both together.
    const double places[9][2] = {{300, 234}, {164, 244}, {260, 248}, {117, 248}, {234, 249},
                                 {150, 261}, {285, 261}, {220, 270}, {200, 250}};
    Box bowl = boxOf("empty_chocolate_bowls_pics3.png", 221, 234, 1, 0, kMaking);
    Box plate = boxOf("empty_chocolate_bowls1.png", 789, 223, 1, 0, kMaking);
    for (const char* stem : {"chocolate_pics", "fuzzypeach_pics"}) {
        for (int i = 0; i < 9; ++i) {
            // Picture numbers start at 1 while the position tables start at 0.
            std::string file = stem + std::to_string(i + 1) + ".png";
            Box home = boxOf(file, homes[i][0], homes[i][1], 1, 0, kMaking);
            Box place = boxOf(file, places[i][0], places[i][1], 1, 0, kMaking);
            // A piece is kept clear of the bowl while it waits, and must meet the plate it waits
            // on.
            EXPECT_FALSE(home.intersects(bowl))
                << file << " at home " << describe(home) << " touches the bowl " << describe(bowl);
            EXPECT_TRUE(home.intersects(plate))
                << file << " at home " << describe(home) << " is off the plate";
            // Meeting the bowl's box is enough; the piece need not lie wholly inside it.
            EXPECT_TRUE(place.intersects(bowl)) << file << " on place " << i << " " << describe(place)
                                                << " is outside the bowl " << describe(bowl);
        }
    }
}

// ----- pointers -------------------------------------------------------------------------------

namespace {

struct PointCase {
    const char* what;
    // Scale and turn count here too, as for the objects shown at 0.4 on the shelf or the lid
    // turned by 180 degrees.
    Placed target;       // what the player must tap or reach
    // Design coordinates of the arrow's centre, not of its tip; arrowTip works out the tip and
    // applies the stretch.
    double ax, ay, adeg; // the arrow's position and clockwise rotation
};

// Where the arrow's tip is: "arrow2.png" points down; a clockwise turn of r degrees points it elsewhere.
std::pair<double, double> arrowTip(double ax, double ay, double deg) {
    // Without a manifest row for the arrow the half height becomes 0, so the tip falls on the
    // arrow's centre instead of a null pointer being read.
    const auto* a = row("arrow2.png");
    double half = a ? a->height / 2.0 : 0;
    double r = deg * M_PI / 180.0;
    // The unturned tip hangs half a height below the centre, and the turn swings that offset
    // round. With a half height of 45, 0 degrees gives (ax, ay - 45), 90 gives (ax - 45, ay), 180
    // gives (ax, ay + 45) and 270 gives (ax + 45, ay), before x is stretched. At 135 degrees the
    // tip lies up and to the left, about 32 units away on both axes.
    return {(ax - std::sin(r) * half) * kMaking, ay - std::cos(r) * half};
}

// Shortest distance from a point to the box, exactly 0 inside it or on its edge.
double distanceTo(const Box& b, double x, double y) {
    // At most one of the two differences on an axis is positive, and the 0.0 wins between the
    // edges. For a box from 0 to 10 on both axes, the point (13, 14) gives dx 3 and dy 4, so the
    // distance is 5.
    double dx = std::max({b.l - x, 0.0, x - b.r}), dy = std::max({b.b - y, 0.0, y - b.t});
    return std::hypot(dx, dy);
}

// The last three numbers of a row are the arrow's x, y and turn. The arrows for the pack, the open
// oven door, the mixer and extract bottle on the shelf, the whipped cream and the container to
// freeze appear again in the ArrowsPointAtTheirObjectAndCoverNoOther test in
// asset_pictures_test.cpp, so a moved arrow must be changed in both tables.
const PointCase kPointers[] = {
    {"pack", {"pack5.png", 821, 234}, 821, 345, 0},
    {"bowl while dragging", {"empty_chocolate_bowls_pics3.png", 221, 234}, 244, 408, 0},
    {"hot water", {"step2_bowls_water.png", 778, 220}, 786, 366, 0},
    {"whisk", {"step3_mixer.png", 756, 180}, 788, 266, 0},
    {"milk", {"cream_mixig_bowls.png", 778, 220}, 779, 335, 0},
    {"closed oven door", {"oven_trans.png", 721, 115}, 717, 46, 180},
    {"oven inside", {"oven_in_trans.png", 725, 230}, 784, 153, 135},
    {"open oven door", {"step6_oven_trans.png", 730, 355}, 700, 457, 0},
    {"oven switch", {"step6_button2.png", 954, 208}, 956, 278, 0},
    {"mixture bowl", {"choclate_water_mixer15.png", 770, 261, 0.7}, 781, 333, 0},
    {"extract bottle on the shelf", {"step9_choclate_01.png", 651, 435, 0.4}, 643, 522, 0},
    {"extract cap", {"step9_extract_botel3.png", 647, 290}, 568, 290, 270},
    {"extract bottle on the table", {"step9_choclate_02.png", 649, 236}, 646, 380, 0},
    {"salt on the shelf", {"salt_botel.png", 588, 438, 0.4}, 587, 511, 0},
    {"salt on the table", {"salt_botel.png", 649, 236}, 650, 355, 0},
    {"whisk, step 11", {"step3_mixer.png", 756, 180}, 788, 280, 0},
    {"mixer on the shelf", {"step12_cream_mixer28.png", 767, 470, 0.4}, 742, 562, 0},
    {"mixer on the table", {"step12_cream_mixer28.png", 771, 303}, 789, 478, 0},
    {"cream bowl", {"bowl_trans.png", 262, 257}, 260, 375, 0},
    {"mixer switch in the cream", {"OFF.png", 341, 421}, 389, 400, 135},
    {"whipped cream", {"step12_cream_mixer1.png", 830, 360}, 786, 350, 0},
    {"mixer, step 14", {"step12_cream_mixer28.png", 771, 303}, 794, 498, 0},
    {"mixer switch, step 14", {"OFF.png", 306, 438}, 389, 400, 135},
    {"closed container", {"close_box.png", 262, 236}, 307, 443, 0},
    {"mixed bowl", {"step14_choclate_mixer_flavour20.png", 785, 219}, 791, 394, 0},
    {"lid beside the container", {"open_box1.png", 420, 117, 1.0, 180}, 520, 157, 0},
    {"refrigerator door", {"refrigerator_trans1.png", 70, 433}, 98, 424, 135},
    {"freezer door", {"refrigerator_trans2.png", 132, 502}, 95, 481, 135},
    {"container to freeze", {"step16_choclate_box2.png", 785, 233}, 785, 345, 0},
    {"freezer inside", {"refrigerator_trans4.png", 224, 502}, 265, 497, 90},
    {"open refrigerator door", {"refrigerator_trans3.png", 357, 368}, 351, 555, 0},
    {"container in the freezer", {"step17_chocolate.png", 114, 488}, 141, 458, 135},
    {"frozen container's lid", {"open_box1.png", 264, 238}, 291, 448, 0},
    {"scoop", {"step17_spoon.png", 821, 190}, 814, 319, 0},
    {"container to scoop", {"step17_chocolate_box.png", 261, 233}, 311, 408, 0},
    {"serving bowl", {"step20_bowls1.png", 721, 234}, 739, 414, 0},
};

} // namespace

TEST(AssetGeometry, PointerArrowsPointAtWhatThePlayerMustTouch) {
    // Measured to the target's box only; the picture tests hold some of these arrows to a closer
    // limit, against the drawn pixels.
    constexpr double kReach = 80; // how far the tip may stop short of the target's box
    for (const auto& c : kPointers) {
        // Target and tip both carry the making stretch, which is what makes the distance between
        // them meaningful.
        Box target = c.target.box();
        auto [tx, ty] = arrowTip(c.ax, c.ay, c.adeg);
        double d = distanceTo(target, tx, ty);
        EXPECT_LE(d, kReach) << c.what << ": arrow tip (" << tx << "," << ty << ") is " << d << " from "
                             << name(c.target) << " " << describe(target);
        // The target may be partly off screen, but the tip may not. Comparing with exactly 0 is
        // sound because distanceTo takes its zero from a literal, not from a rounded difference.
        Box onScreen{0, 0, kScreenW * kMaking, kScreenH};
        EXPECT_TRUE(target.intersects(onScreen) && distanceTo(onScreen, tx, ty) == 0)
            << c.what << ": target or tip off screen";
    }
}

// ----- buttons ---------------------------------------------------------------------------------

TEST(AssetGeometry, ButtonsSitOnScreenWithoutCoveringEachOther) {
    // One moment of the game: the cover check compares only entries of the same row, so things
    // never shown together belong in different rows.
    struct Screen {
        const char* name;
        double stretch;
        std::vector<Placed> shownTogether;
    };
    // Computes the two flavour buttons' places from their picture widths: side by side, 100 units
    // apart, the pair centred on x 512. A new picture size therefore moves them without any edit
    // here.
    auto flavourButtons = [] {
        const auto* f5 = row("flavour5.png");
        const auto* f7 = row("flavour7.png");
        // A picture without a manifest row counts as 0 wide, so the layout still works out without
        // reading a null pointer.
        double w5 = f5 ? f5->width : 0, w7 = f7 ? f7->width : 0;
        // Left edge of the pair. With widths 200 and 300 the pair is 600 wide and starts at 212;
        // the centres come to 312 and 662, and the right edge to 812, as far from 512 as the left
        // one.
        double left = 512 - (w5 + 100 + w7) / 2;
        return std::vector<Placed>{{"flavour5.png", left + w5 / 2, 384},
                                   {"flavour7.png", left + w5 + 100 + w7 / 2, 384}};
    }();
    // The title and the home button join the computed buttons in one list, so they are checked
    // against the flavour buttons as well.
    std::vector<Placed> chooser = {{"home.png", 963, 680}, {"choose_flavors.png", 508, 695}};
    chooser.insert(chooser.end(), flavourButtons.begin(), flavourButtons.end());
    const Screen screens[] = {
        {"home",
         1.0,
         {{"main_title_ipad.png", 380, 320},
          {"main_play_ipad.png", 865, 167},
          {"setting.png", 80, 620, 0.8}}},
        {"flavour chooser", kMaking, chooser},
        {"making steps", kMaking, {{"menu.png", 963, 635}}},
        {"oven",
         kMaking,
         {{"menu.png", 963, 635}, {"step6_button2.png", 954, 208}, {"oven_trans.png", 721, 115}}},
        {"finish", kMaking, {{"menu.png", 963, 635}, {"step18_next-1.png", 829, 161}}},
        {"decoration list",
         1.0,
         {{"menu.png", 963, 722},
          {"close_button.png", 863, 732},
          {"next.png", 939, 419},
          {"delete.png", 65, 625}}},
        {"decoration list page 2", 1.0, {{"prev.png", 72, 419}, {"close_button.png", 863, 732}}},
    };
    // The width comes to 1026.76, a little past the making scene's right edge at 1026, and the
    // same box serves all the screens.
    Box screen{0, 0, kScreenW * 1.0027, kScreenH};
    for (const auto& s : screens) {
        for (size_t i = 0; i < s.shownTogether.size(); ++i) {
            Box a = s.shownTogether[i].box(s.stretch);
            // The file name alone picks the looser rule. A tap zone whose name lacks "_trans"
            // would have to lie wholly on screen.
            if (std::string(s.shownTogether[i].file).find("_trans") != std::string::npos) {
                // a transparent tap zone shows nothing: what counts is the finger-sized part on screen
                Box on{std::max(a.l, screen.l), std::max(a.b, screen.b), std::min(a.r, screen.r),
                       std::min(a.t, screen.t)};
                // A zone wholly off screen makes a difference negative and fails as well. Example:
                // a zone from x -60 to 40 keeps only 0 to 40 on screen, and 40 is less than 44.
                EXPECT_TRUE(on.r - on.l >= 44 && on.t - on.b >= 44)
                    << s.name << ": " << name(s.shownTogether[i]) << " " << describe(a)
                    << " is hardly on screen";
            } else {
                // A visible button must lie wholly inside the screen; touching the edge is
                // allowed.
                EXPECT_TRUE(a.l >= screen.l && a.r <= screen.r && a.b >= screen.b && a.t <= screen.t)
                    << s.name << ": " << name(s.shownTogether[i]) << " " << describe(a)
                    << " leaves the screen";
            }
            // Starting at i + 1 compares each pair once and never a button with itself. Tap zones
            // take part too, so the oven zone must not reach under the oven's switch.
            for (size_t j = i + 1; j < s.shownTogether.size(); ++j) {
                Box b = s.shownTogether[j].box(s.stretch);
                EXPECT_FALSE(a.intersects(b))
                    << s.name << ": " << name(s.shownTogether[i]) << " " << describe(a) << " covers "
                    << name(s.shownTogether[j]) << " " << describe(b);
            }
        }
    }
}

// ----- decoration lists ---------------------------------------------------------------------

namespace {

struct GridCase {
    const char* list;
    const char* stem;
    // Both ends are included: 21 to 40 means twenty pictures, named stem + number + ".png".
    int first, last;
    std::vector<std::pair<double, double>> positions; // item first..last in order
    // Read with the same index as positions but without a length check of its own, so it needs one
    // entry per item.
    std::vector<double> scales;                       // per item
    std::vector<Placed> buttons;                      // shown with this page
};

// Fills the grid row by row, x running fastest, and stops at count. With xs {10, 20}, ys {5, 3}
// and count 3 the result is (10,5), (20,5), (10,3). Too few rows or columns give a shorter list,
// which the length check in the test then reports.
std::vector<std::pair<double, double>> grid(const std::vector<double>& xs, const std::vector<double>& ys,
                                            int count) {
    std::vector<std::pair<double, double>> out;
    for (double y : ys)
        for (double x : xs)
            if (int(out.size()) < count) out.push_back({x, y});
    return out;
}

// Builds one case per list page. Pages with the same layout share one position list, and the
// scales are those the items are shown at.
std::vector<GridCase> gridCases() {
    std::vector<Placed> common = {{"close_button.png", 863, 732}, {"menu.png", 963, 722}};
    // Takes the page's own buttons by value, so it can append the common ones and hand the list
    // back without touching common.
    auto with = [&](std::vector<Placed> extra) {
        extra.insert(extra.end(), common.begin(), common.end());
        return extra;
    };
    std::vector<GridCase> cases;
    // Four columns by five rows give 20 places for 18 cups, so the last row, y 200, holds only the
    // cups at x 260 and 430.
    auto cups = grid({260, 430, 600, 770}, {680, 560, 440, 320, 200}, 18);
    cases.push_back({"cup", "cup_sideview", 1, 18, cups, std::vector<double>(18, 0.7), with({})});
    auto cream = grid({226, 371, 516, 657, 792}, {680, 540, 400, 260}, 20);
    cases.push_back({"cream page 1", "cream_sideview", 1, 20, cream, std::vector<double>(20, 1.0),
                     with({{"next.png", 939, 419}})});
    cases.push_back({"cream page 2", "cream_sideview", 21, 40, cream, std::vector<double>(20, 1.0),
                     with({{"prev.png", 72, 419}, {"none.png", 520, 172}})});
    // A full five by five grid holds items 1 to 25; item 26 starts a sixth row at y 218, with the
    // "none" button in the next column at x 358.
    auto choc = grid({227, 358, 491, 630, 767}, {698, 604, 521, 425, 327}, 25);
    choc.push_back({227, 218});
    cases.push_back({"chocolate", "chocolate_sideview", 1, 26, choc, std::vector<double>(26, 0.7),
                     with({{"none.png", 358, 218}})});
    std::vector<std::pair<double, double>> candy;
    // The rows have uneven columns, so each lists its own x values: 5, 5, 5, 6, 6 and 5 make the
    // 32 items. The sixth place of the last row, x 756, goes to the "none" button.
    const std::vector<std::pair<double, std::vector<double>>> candyRows = {
        {705, {250, 375, 510, 659, 775}},      {615, {228, 383, 545, 659, 775}},
        {506, {215, 375, 510, 659, 775}},      {397, {217, 324, 436, 549, 651, 756}},
        {302, {217, 324, 436, 549, 651, 756}}, {190, {217, 324, 436, 549, 651}}};
    for (const auto& [y, xs] : candyRows)
        for (double x : xs)
            candy.push_back({x, y});
    cases.push_back({"candy", "candy_sideview", 1, 32, candy, std::vector<double>(32, 0.5),
                     with({{"none.png", 756, 190}})});
    auto balls1 = grid({223, 344, 465, 572, 687, 800}, {702, 590, 461, 331}, 24);
    cases.push_back({"chocolate balls page 1", "chocolateballs_sideview", 1, 24, balls1,
                     std::vector<double>(24, 1.0), with({{"next.png", 939, 419}})});
    // Page 2 is uneven: two rows of five, then four at y 461 and two at y 331, together the 16
    // items 25 to 40. The append order must follow the item numbers.
    std::vector<std::pair<double, double>> balls2 = grid({223, 352, 470, 616, 766}, {697, 590}, 10);
    for (double x : {223.0, 362.0, 580.0, 750.0})
        balls2.push_back({x, 461});
    for (double x : {240.0, 362.0})
        balls2.push_back({x, 331});
    std::vector<double> balls2Scale(16, 1.0);
    // Subtracting the page's first item number turns n into an index: items 36 to 40 become 11 to
    // 15. Only these five are drawn at half size.
    for (int n = 36; n <= 40; ++n)
        balls2Scale[n - 25] = 0.5;
    cases.push_back({"chocolate balls page 2", "chocolateballs_sideview", 25, 40, balls2, balls2Scale,
                     with({{"prev.png", 72, 419}})});
    // Twenty places used by both pages; only the second page also has the "none" button, below the
    // last row.
    auto cc = grid({251, 425, 604, 766}, {697, 583, 479, 355, 234}, 20);
    cases.push_back({"chocolate candy page 1", "chocolate_candy_sideview", 1, 20, cc,
                     std::vector<double>(20, 0.5), with({{"next.png", 939, 419}})});
    cases.push_back({"chocolate candy page 2", "chocolate_candy_sideview", 21, 40, cc,
                     std::vector<double>(20, 0.5), with({{"prev.png", 72, 419}, {"none.png", 512, 181}})});
    return cases;
}

} // namespace

// Checks each item of a page against the board, the panel, the other items and the page's buttons.
// Items and buttons use stretch 1.0, not the making scene's default.
TEST(AssetGeometry, DecorationListsFitTheirGrids) {
    Box board = boxOf("sideview.png", 505, 417);
    Box panel = boxOf("panal.png", 512, 73);
    for (const auto& c : gridCases()) {
        // Must be an ASSERT: the loop below indexes positions by item, and a list that is too
        // short would be read past its end. A mismatch ends the whole test, so later lists go
        // unchecked.
        ASSERT_EQ(int(c.positions.size()), c.last - c.first + 1) << c.list;
        std::vector<Placed> items;
        // Owns the strings that items point into. All names are added before the first c_str() is
        // taken, because a growing vector moves its strings and would leave earlier pointers
        // dangling.
        std::vector<std::string> names;
        for (int n = c.first; n <= c.last; ++n)
            names.push_back(c.stem + std::to_string(n) + ".png");
        for (size_t i = 0; i < names.size(); ++i)
            items.push_back({names[i].c_str(), c.positions[i].first, c.positions[i].second, c.scales[i]});
        for (size_t i = 0; i < items.size(); ++i) {
            Box a = items[i].box(1.0);
            // Meeting the board is enough, so an item may stick out over its edge, but its bottom
            // must lie strictly above the panel's top.
            EXPECT_TRUE(a.intersects(board) && a.b > panel.t)
                << c.list << ": " << name(items[i]) << " " << describe(a)
                << " is off the board or on the panel";
            for (size_t j = i + 1; j < items.size(); ++j) {
                Box b = items[j].box(1.0);
                EXPECT_FALSE(a.intersects(b)) << c.list << ": " << name(items[i]) << " " << describe(a)
                                              << " overlaps " << name(items[j]) << " " << describe(b);
            }
            for (const auto& button : c.buttons) {
                Box b = button.box(1.0);
                EXPECT_FALSE(a.intersects(b))
                    << c.list << ": " << name(items[i]) << " " << describe(a) << " overlaps the button "
                    << name(button) << " " << describe(b);
            }
        }
    }
}

// The dressed scoop: cup, scoop and toppings stand together in the middle, clear of the category panel;
// chocolate balls lie on the scoop or on its cream.
TEST(AssetGeometry, DressedScoopStacksUp) {
    Box cup = boxOf("cap1.png", 472, 350);
    Box scoop = boxOf("iceball_chocolate.png", 474, 456);
    Box panel = boxOf("panal.png", 512, 73);
    EXPECT_TRUE(cup.intersects(scoop))
        << "scoop " << describe(scoop) << " must sit in the cup " << describe(cup);
    // Strictly greater: a cup that just touches the panel's top edge fails.
    EXPECT_GT(cup.b, panel.t) << "cup " << describe(cup) << " covers the category panel " << describe(panel);
    struct Topping {
        const char* file;
        double x, y;
    };
    // The chocolate balls use one picture at three places, so all three are checked separately.
    const Topping toppings[] = {{"cream1.png", 462, 639},           {"chocolate1.png", 473, 466},
                                {"candy1.png", 471, 608},           {"chocolate_candy1.png", 472, 463},
                                {"chocolate_balls1.png", 370, 544}, {"chocolate_balls1.png", 461, 589},
                                {"chocolate_balls1.png", 561, 566}};
    // Repeats the position of the "cream1.png" row above; move both together, or the balls are
    // checked against cream in the wrong place.
    Box cream = boxOf("cream1.png", 462, 639);
    for (const auto& t : toppings) {
        Box b = boxOf(t.file, t.x, t.y);
        // Either one will do, since a ball may rest on the cream without reaching the scoop's box.
        EXPECT_TRUE(b.intersects(scoop) || b.intersects(cream))
            << t.file << " at (" << t.x << "," << t.y << ") " << describe(b) << " touches neither the scoop "
            << describe(scoop) << " nor the cream " << describe(cream);
    }
}
