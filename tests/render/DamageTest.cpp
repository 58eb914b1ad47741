// Where one frame differs from the last: what a window copies to the screen instead of the whole frame. A
// quad that moved, changed or came and went is covered at both places, nothing else is, and the rectangles
// stay within the output without overlapping one another.
#include "render/Damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr render::PixelSize kOutput{200, 100};

// An upright quad over the pixels [x0, x1) x [y0, y1) (corners bottom left, bottom right, top right, top
// left).
render::DrawnLook quad(std::uint64_t what, float x0, float y0, float x1, float y1) {
    render::DrawnLook look;
    look.at.x = {x0, x1, x1, x0};
    look.at.y = {y1, y1, y0, y0};
    look.what = what;
    look.source = 1;
    return look;
}

// The kitchen in small: a backdrop over the whole output, a bowl and a hint line.
render::FrameLook kitchen() {
    render::FrameLook f;
    f.size = kOutput;
    f.looks = {quad(1, 0, 0, 200, 100), quad(2, 20, 20, 40, 40), quad(3, 120, 70, 180, 80)};
    return f;
}

std::string text(const std::vector<render::PixelRect>& rects) {
    std::ostringstream out;
    for (const render::PixelRect& r : rects)
        out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ") ";
    return rects.empty() ? "nothing" : out.str();
}

struct Case {
    const char* what;
    std::function<void(render::FrameLook&)> change; // turns the kitchen into the next frame
    std::vector<render::PixelRect> damage;
};

void expectDamage(const Case& c) {
    const render::FrameLook before = kitchen();
    render::FrameLook now = kitchen();
    c.change(now);
    const std::vector<render::PixelRect> got = render::damageBetween(before, now);
    EXPECT_EQ(got, c.damage) << c.what << ": expected " << text(c.damage) << ", got " << text(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
        const render::PixelRect& r = got[i];
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= now.size.width &&
                    r.y + r.height <= now.size.height)
            << c.what << ": " << text({r}) << " is not within the output";
        for (std::size_t j = i + 1; j < got.size(); ++j) {
            const render::PixelRect& o = got[j];
            EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height &&
                         o.y < r.y + r.height)
                << c.what << ": " << text({r, o}) << " overlap";
        }
    }
}

const render::PixelRect kWhole{0, 0, 200, 100};
// The bowl's pixels with the margin for rounding.
const render::PixelRect kBowl{18, 18, 24, 24};

const Case kCases[] = {
    {"the same frame", [](render::FrameLook&) {}, {}},
    {"the bowl moved a little: old and new place as one",
     [](render::FrameLook& f) { f.looks[1] = quad(2, 24, 20, 44, 40); },
     {{18, 18, 28, 24}}},
    {"the bowl faded a little", [](render::FrameLook& f) { f.looks[1].alpha = 200; }, {kBowl}},
    {"the bowl left out, its picture still decoding",
     [](render::FrameLook& f) { f.looks[1].source = 0; },
     {kBowl}},
    {"the bowl's picture moved to 2x", [](render::FrameLook& f) { f.looks[1].source = 2; }, {kBowl}},
    {"another picture in the bowl's place", [](render::FrameLook& f) { f.looks[1].what = 9; }, {kBowl}},
    {"the bowl drawn turned",
     [](render::FrameLook& f) {
         f.looks[1].at.x = {21, 41, 39, 19};
     },
     {{17, 18, 26, 24}}},
    {"a spoon put in between",
     [](render::FrameLook& f) { f.looks.insert(f.looks.begin() + 2, quad(4, 60, 50, 70, 60)); },
     {{58, 48, 14, 14}}},
    {"a notice over everything",
     [](render::FrameLook& f) { f.looks.push_back(quad(4, 60, 90, 140, 98)); },
     {{58, 88, 84, 12}}},
    {"the bowl taken away and the hint changed",
     [](render::FrameLook& f) {
         f.looks.erase(f.looks.begin() + 1);
         f.looks[1].alpha = 10;
     },
     {kBowl, {118, 68, 64, 14}}},
    {"the bowl taken away", [](render::FrameLook& f) { f.looks.erase(f.looks.begin() + 1); }, {kBowl}},
    {"the bowl and the hint: two places far apart",
     [](render::FrameLook& f) {
         f.looks[1].alpha = 100;
         f.looks[2].what = 8;
     },
     {kBowl, {118, 68, 64, 14}}},
    {"two changes a few pixels apart are copied as one",
     [](render::FrameLook& f) {
         f.looks[1].alpha = 100;
         f.looks.push_back(quad(5, 50, 20, 60, 30));
     },
     {{18, 18, 44, 24}}},
    {"a slide in from the left edge is cut at the output",
     [](render::FrameLook& f) { f.looks[1] = quad(2, -30, 20, 10, 40); },
     {{0, 18, 42, 24}}},
    {"the backdrop changed: everything", [](render::FrameLook& f) { f.looks[0].what = 7; }, {kWhole}},
    {"the fade darkened the frame: every pixel, uncovered ones too",
     [](render::FrameLook& f) { f.fade = 40; },
     {kWhole}},
    {"the window grew",
     [](render::FrameLook& f) {
         f.size = {400, 200};
     },
     {{0, 0, 400, 200}}},
    {"changes over most of the frame are copied whole",
     [](render::FrameLook& f) { f.looks.push_back(quad(6, 10, 5, 190, 95)); },
     {kWhole}},
    {"more separate changes than rectangles allowed: their bounding box",
     [](render::FrameLook& f) {
         for (int i = 0; i < 9; ++i) {
             const float x = 2.0f + 22.0f * static_cast<float>(i);
             f.looks.push_back(quad(static_cast<std::uint64_t>(100 + i), x, 90, x + 2, 92));
         }
     },
     {{0, 88, 182, 6}}},
};

TEST(FrameDamage, CoversWhatChangedAndNothingElse) {
    for (const Case& c : kCases)
        expectDamage(c);
}

// Rectangles a frame is drawn within, grown so that each quad that must be drawn whole (the kitchen's hint
// line, a stretched label, here) lies inside one of them or outside all; quads not flagged may be cut.
struct WholeCase {
    const char* what;
    std::vector<render::PixelRect> rects;
    std::vector<bool> keepWhole; // one a quad of the kitchen: backdrop, bowl, hint line
    std::vector<render::PixelRect> grown;
};

const WholeCase kWholeCases[] = {
    {"a rectangle cutting the hint line takes it in",
     {{100, 60, 40, 20}},
     {false, false, true},
     {{100, 60, 82, 22}}},
    {"the backdrop and bowl may be cut", {{10, 10, 20, 20}}, {false, false, true}, {{10, 10, 20, 20}}},
    {"a rectangle away from the hint line stays",
     {{10, 10, 20, 20}},
     {false, true, true},
     {{10, 10, 32, 32}}},
    {"a rectangle holding the hint line whole stays",
     {{110, 60, 80, 30}},
     {false, false, true},
     {{110, 60, 80, 30}}},
    {"two rectangles that grow into each other are joined",
     {{100, 60, 30, 30}, {170, 60, 20, 30}},
     {false, false, true},
     {{100, 60, 90, 30}}},
    {"growing into a flagged quad takes that one in too",
     {{30, 30, 100, 45}},
     {false, true, true},
     {{18, 18, 164, 64}}},
    {"no rectangles, nothing drawn", {}, {true, true, true}, {}},
};

TEST(FrameDamage, QuadsToDrawWholeAreTakenInWholeOrLeftOut) {
    const render::FrameLook now = kitchen();
    for (const WholeCase& c : kWholeCases) {
        const std::vector<render::PixelRect> got = render::coverWhole(c.rects, now, c.keepWhole);
        EXPECT_EQ(got, c.grown) << c.what << ": expected " << text(c.grown) << ", got " << text(got);
    }
}

TEST(FrameDamage, NothingToCopyForAnEmptyOutput) {
    render::FrameLook before, now;
    now.looks = {quad(1, 0, 0, 10, 10)};
    EXPECT_TRUE(render::damageBetween(before, now).empty());
}

} // namespace
