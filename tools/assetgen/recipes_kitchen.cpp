// Recipes for the making scene's kitchen objects and their flip-book frames.
// Pictures with an "at" argument are drawn in design coordinates around the point where the game shows them,
// so a frame can show a bowl where the table bowl stands while its sprite sits elsewhere.
//
// Sections: constants and helpers; bowls and pieces; pouring frames; oven and clock; mixers and cream;
// containers and scoop.
#include "recipes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// The big bowl on the table, where steps 1 to 14 put it.
constexpr double kBowlX = 221, kBowlY = 233, kBowlW = 300, kBowlH = 180;
// Centre of the big bowl's opening, where streams land.
constexpr double kMouthX = 228, kMouthY = 282;

std::pair<double, double> rotatePoint(double x, double y, double cx, double cy, double deg) {
    double a = deg * M_PI / 180.0;
    double dx = x - cx, dy = y - cy;
    return {cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)};
}

double ease(double t) {
    return t * t * (3 - 2 * t);
}

// Tilt of a pouring object over a run: turns in the first 30 %, holds, turns back a little at the end.
double pourTilt(double t, double maxDeg) {
    if (t < 0.3) return maxDeg * ease(t / 0.3);
    if (t > 0.9) return maxDeg * (1 - 0.3 * (t - 0.9) / 0.1);
    return maxDeg;
}

// The stream flows between 20 % and 92 % of a run.
bool streamOn(double t) {
    return t >= 0.2 && t <= 0.92;
}

// Half the width and height of the box around a w x h shape turned by any angle between 0 and maxDeg.
std::pair<double, double> turnedHalfExtent(double w, double h, double maxDeg) {
    double hx = 0, hy = 0;
    for (double d = 0; d <= maxDeg + 0.5; d += 1.0) {
        double a = d * M_PI / 180.0, c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
        hx = std::max(hx, (w * c + h * sn) / 2);
        hy = std::max(hy, (w * sn + h * c) / 2);
    }
    return {hx, hy};
}

// Largest scale k at which a w x h shape, turned by any angle up to maxDeg, fits into a canvas of
// cw x ch pixels with `margin` pixels to spare on every side.
double fitTurned(double w, double h, double maxDeg, double cw, double ch, double margin) {
    auto [hx, hy] = turnedHalfExtent(w, h, maxDeg);
    return std::min((cw / 2 - margin) / hx, (ch / 2 - margin) / hy);
}

// Clear space kept between a drawing and its canvas edge (outline and anti-aliasing included).
constexpr double kEdge = 4;

std::string fl(const ManifestRow& r) {
    return r.arg("f", "none");
}

std::string powderName(const std::string& f) {
    return f == "choc" ? "choc" : f == "peach" ? "peach" : "none";
}

// ----- bowls and pieces -----------------------------------------------------------------

// A smooth swirl of cream lying on a bowl's content, seen from the front (flattened to a third), `r` wide
// from its centre at (x, y): a soft mound with the spiral's groove and its gloss.
void creamSwirl(Painter& p, double x, double y, double r) {
    constexpr double kFlat = 0.24, kTurns = 2.6;
    p.ellipse(x, y, r, r * kFlat); // the cream's surface, filling the bowl's mouth: no outline of its own
    p.fillVertical(pal::cream.darker(0.06), pal::white, y - r * kFlat, y + r * kFlat, 0);
    cairo_t* cr = p.cr();
    for (int pass = 0; pass < 2; ++pass) { // the groove, then its gloss just above it
        cairo_new_path(cr);
        for (int i = 0; i <= 120; ++i) {
            double t = i / 120.0, a = t * kTurns * 2 * M_PI, rr = r * 0.88 * (1 - t);
            cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr * kFlat + pass * 3);
        }
        p.colour(pass == 0 ? pal::cream.darker(0.2) : pal::white.withAlpha(0.9));
        cairo_set_line_width(cr, pass == 0 ? 3 : 2.5);
        cairo_stroke(cr);
    }
    // a soft tip at the swirl's heart, folding over to the right
    cairo_move_to(cr, x - 16, y - 2);
    cairo_curve_to(cr, x - 14, y + 14, x - 4, y + 22, x + 8, y + 20);
    cairo_curve_to(cr, x + 2, y + 12, x + 16, y + 8, x + 16, y - 2);
    cairo_curve_to(cr, x + 8, y - 6, x - 8, y - 6, x - 16, y - 2);
    cairo_close_path(cr);
    p.fillVertical(pal::cream.darker(0.08), pal::white, y - 4, y + 22, 2);
}

void bowlRecipe(Painter& p, const ManifestRow& r) {
    double x = p.cx(), y = p.cy();
    if (auto b = r.pointArg("bowl")) std::tie(x, y) = *b;
    std::string fill = r.arg("fill");
    double level = fill.empty() ? 0 : (r.intArg("lvl", 1) == 2 ? 0.75 : 0.6);
    double w = std::min<double>(r.width, kBowlW), h = std::min<double>(r.height, kBowlH);
    if (fill == "cream_swirl") {
        // one picture for both flavours: the whipped cream covers the mixture until the mixer blends it in,
        // folded in as one smooth swirl lying on the surface
        p.bowl(x, y, w, h, "cream", 0.6, Painter::Part::Whole);
        const double rimY = y + h / 2 - h * 0.2 - 3; // the bowl's rim, as the bowl is drawn
        p.save();
        p.ellipse(x, rimY, w / 2 - 10, h * 0.2 - 4); // inside the rim
        cairo_clip(p.cr());
        creamSwirl(p, x, rimY, w / 2 - 12);
        p.restore();
        return;
    }
    p.bowl(x, y, w, h, fill, level, Painter::Part::Whole);
    if (fill == "baked") {
        for (int i = 0; i < 5; ++i) {
            p.ellipse(x - 70 + i * 35, y + 44 + (i % 2) * 5, 16, 6);
            p.fillStroke(hex(0xb8752f, 0.8), 0);
        }
    }
    if (fill == "water") p.drops(x, y + 70, 60, 5, pal::white.withAlpha(0.6), 3, 6);
}

// The big bowl's front wall, drawn over what lies in the bowl: clear glass with an opaque lip and outline,
// so the pieces dropped in stay in sight through it.
constexpr double kFrontGlassAlpha = 0.3;

void bowlFrontRecipe(Painter& p, const ManifestRow&) {
    p.bowl(p.cx(), p.cy(), kBowlW, kBowlH, "", 0, Painter::Part::Front,
           Rgb{0.55, 0.78, 0.93, kFrontGlassAlpha});
}

void powderBowlRecipe(Painter& p, const ManifestRow& r) {
    std::string f = fl(r);
    p.bowl(kBowlX, p.cy(), kBowlW, kBowlH, powderName(f), 0.45, Painter::Part::Back);
    // a heap of powder in the middle
    p.ellipse(kBowlX + 5, p.cy() + 52, 70, 18);
    p.fillStroke(contentColour(powderName(f)).lighter(0.1), 0);
    p.bowl(kBowlX, p.cy(), kBowlW, kBowlH, "", 0, Painter::Part::Front);
}

void pieceRecipe(Painter& p, const ManifestRow& r) {
    int v = r.intArg("v", 1);
    double deg = (v * 37 % 50) - 25;
    p.save();
    p.rotateAbout(0, 0, deg);
    if (fl(r) == "peach") {
        // a peach slice: crescent of flesh with a red-orange skin edge
        cairo_t* cr = p.cr();
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -14, 30, M_PI * 0.18, M_PI * 0.82);
        cairo_arc_negative(cr, 0, -26, 26, M_PI * 0.78, M_PI * 0.22);
        cairo_close_path(cr);
        p.fillStroke(pal::peach, 2.5);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -14, 30, M_PI * 0.18, M_PI * 0.82);
        p.colour(pal::red.mix(pal::peachDeep, 0.5));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    } else {
        // a chocolate chunk with scored squares
        double w = 44 - (v % 3) * 4, h = 30 - (v % 2) * 4;
        p.roundRect(-w / 2, -h / 2, w, h, 5);
        p.fillVertical(pal::chocDark, pal::choc, -h / 2, h / 2, 2.5);
        p.line(0, -h / 2 + 3, 0, h / 2 - 3, pal::chocDark.darker(0.3), 2);
        p.line(-w / 2 + 3, 0, w / 2 - 3, 0, pal::chocDark.darker(0.3), 2);
        p.line(-w / 2 + 5, h / 2 - 4, -4, h / 2 - 4, pal::chocLight.withAlpha(0.8), 2);
    }
    p.restore();
}

void plateRecipe(Painter& p, const ManifestRow&) {
    p.ellipse(0, 0, 126, 40);
    p.fillStroke(pal::white.darker(0.05), 3);
    p.ellipse(0, 3, 96, 26);
    p.fillStroke(pal::blue.lighter(0.75), 2);
}

void plateFrontRecipe(Painter& p, const ManifestRow&) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, 0, 0);
    cairo_scale(cr, 126, 40);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 0, 1, -0.05, -M_PI + 0.05);
    cairo_restore(cr);
    p.colour(pal::outline);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    p.colour(pal::white);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The condensed milk's bowl tilts this far to pour; its pour frames play on the same sprite, so the bowl
// at rest has the size at which the tilted bowl stays inside the canvas.
constexpr double kMilkPourDeg = 70;
constexpr double kMilkBowlAspect = 0.66; // height / width

double milkBowlWidth(const ManifestRow& r) {
    return fitTurned(1.0, kMilkBowlAspect, kMilkPourDeg, r.width, r.height, kEdge + 2);
}

void liquidBowlRecipe(Painter& p, const ManifestRow& r) {
    bool water = r.arg("fill") == "water";
    if (!water) {
        double w = milkBowlWidth(r);
        p.smallBowl(0, 0, w, w * kMilkBowlAspect, pal::milk.darker(0.04), 0.8, 0, pal::yellow.lighter(0.4));
        return;
    }
    p.smallBowl(0, -8, r.width - 20, r.height - 30, pal::water, 0.8, 0, pal::blue.lighter(0.5));
    {
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(p.cr(), i * 35, 38);
            cairo_curve_to(p.cr(), i * 35 - 12, 48, i * 35 + 12, 56, i * 35, r.height / 2.0 - kEdge - 3);
            p.colour(pal::white.withAlpha(0.8));
            cairo_set_line_width(p.cr(), 5);
            cairo_stroke(p.cr());
        }
    }
}

// ----- pouring frames --------------------------------------------------------------------

// A small bowl at (bx, by) tilting to the left and pouring `c` towards (tx, ty).
void pourFromBowl(Painter& p, double t, double bx, double by, double bw, double bh, const Rgb& liquid,
                  const Rgb& body, double tx, double ty, double maxDeg = 75) {
    double deg = pourTilt(t, maxDeg);
    double level = 0.9 - 0.75 * t;
    if (streamOn(t)) {
        auto lip = rotatePoint(bx - bw / 2 + 4, by + bh / 2 - bh * 0.2, bx, by, deg);
        double width = 14 * std::sin(std::min(1.0, (t - 0.2) / 0.72) * M_PI) + 4;
        p.stream(lip.first, lip.second, tx, ty, width, liquid, -10);
        p.drops(tx, ty + 6, 26, 4 + int(t * 10) % 3, liquid.lighter(0.3), unsigned(t * 100), 3.5);
    }
    p.smallBowl(bx, by, bw, bh, liquid, level, deg, body);
}

// The pack tilts this far to pour.
constexpr double kPackPourDeg = 125;
constexpr double kPackAspect = 0.78; // width / height of the pack

// Height of the pack in its pictures: the rest picture and every pour frame show it at this one size, the
// largest at which the tilted pack stays inside the canvas.
double packHeight(const ManifestRow& r) {
    return fitTurned(kPackAspect + 0.04, 1.0, kPackPourDeg, r.width, r.height, kEdge);
}

void packPourRecipe(Painter& p, const ManifestRow& r) {
    double t = frameProgress(r);
    std::string f = fl(r);
    Rgb powder = contentColour(powderName(f));
    double deg = pourTilt(t, kPackPourDeg);
    double ph = packHeight(r), pw = ph * kPackAspect;
    auto [hx, hy] = turnedHalfExtent(pw + 4, ph, kPackPourDeg);
    double px = p.cx(), py = p.top() - kEdge - hy;
    (void)hx;
    // where the powder lands: the bowl's mouth, kept inside this picture
    double tx = std::max(p.left() + 34, kMouthX + 62.0), ty = std::max(p.bottom() + 16, kMouthY + 0.0);
    if (streamOn(t)) {
        auto mouth = rotatePoint(px, py + ph * 0.48, px, py, deg);
        p.stream(mouth.first, mouth.second, tx, ty + 4,
                 10 * std::sin(std::min(1.0, (t - 0.2) / 0.72) * M_PI) + 4, powder, -6);
        p.drops(tx, ty + 8, 24, 6, powder.lighter(0.2), unsigned(r.intArg("n", 1)), 3);
    }
    // the powder heap grows in the bowl's mouth
    double heap = std::clamp((t - 0.25) / 0.7, 0.0, 1.0);
    if (heap > 0) {
        p.ellipse(tx, ty, 8 + 22 * heap, 3 + 8 * heap);
        p.fillStroke(powder, 0);
    }
    p.pack(px, py, pw, ph, f, deg, 1.0 - t);
}

void waterPourRecipe(Painter& p, const ManifestRow& r) {
    double t = frameProgress(r);
    std::string f = fl(r);
    Rgb dry = contentColour(powderName(f));
    Rgb wet = f == "choc" ? pal::chocLight : f == "peach" ? pal::peach.mix(pal::peachDeep, 0.3) : pal::milk;
    p.bowl(kBowlX, kBowlY, kBowlW, kBowlH, "", 0, Painter::Part::Back);
    // content: level rises and the colour turns from dry powder to a wet mixture
    double level = 0.45 + 0.35 * t;
    p.save();
    p.ellipse(kBowlX, kBowlY + kBowlH / 2 - kBowlH * 0.2 - 3, kBowlW / 2 - 10, kBowlH * 0.2 - 4);
    cairo_clip(p.cr());
    double rimY = kBowlY + kBowlH / 2 - kBowlH * 0.2 - 3;
    double cy = rimY - (rimY - (kBowlY - kBowlH / 2)) * (1 - level) * 0.75;
    double k = 0.72 + 0.28 * level;
    p.ellipse(kBowlX, cy, (kBowlW / 2 - 10) * k, (kBowlH * 0.2 - 4) * k);
    p.fillStroke(dry.mix(wet, t), 0);
    for (int i = 0; i < 4; ++i) {
        p.ellipse(kBowlX - 60 + i * 40, cy + 4, 14 * (1 - t) + 2, 5 * (1 - t) + 1);
        p.fillStroke(dry.darker(0.15), 0);
    }
    p.restore();
    p.bowl(kBowlX, kBowlY, kBowlW, kBowlH, "", 0, Painter::Part::Front);
    pourFromBowl(p, t, 398, 531, 190, 120, pal::water, pal::blue.lighter(0.5), kMouthX + 20, kMouthY + 6);
    if (t > 0.1) { // steam
        for (int i = 0; i < 3; ++i) {
            double sx = kBowlX - 40 + i * 40, sy = kBowlY + 110 + 20 * std::sin(t * 8 + i);
            cairo_move_to(p.cr(), sx, sy);
            cairo_curve_to(p.cr(), sx - 12, sy + 15, sx + 12, sy + 25, sx, sy + 40);
            p.colour(pal::white.withAlpha(0.7));
            cairo_set_line_width(p.cr(), 5);
            cairo_stroke(p.cr());
        }
    }
}

void liquidPourRecipe(Painter& p, const ManifestRow& r) {
    double t = frameProgress(r);
    double w = milkBowlWidth(r), h = w * kMilkBowlAspect;
    auto [hx, hy] = turnedHalfExtent(w, h, kMilkPourDeg);
    double bx = p.right() - kEdge - 2 - hx, by = p.top() - kEdge - 2 - hy;
    // the milk lands in the big bowl's mouth, inside this picture
    double tx = std::max(p.left() + 60, 250.0), ty = std::max(p.bottom() + 16, 278.0);
    double pool = std::clamp((t - 0.25) / 0.7, 0.0, 1.0);
    pourFromBowl(p, t, bx, by, w, h, pal::milk.darker(0.03), pal::yellow.lighter(0.4), tx + 12, ty + 2,
                 kMilkPourDeg);
    if (pool > 0) {
        p.ellipse(tx, ty, 16 + 34 * pool, 4 + 6 * pool);
        p.fillStroke(pal::milk, 0);
    }
}

void mixturePourRecipe(Painter& p, const ManifestRow& r) {
    double t = frameProgress(r);
    Rgb mix = contentColour(fl(r) == "choc" ? "choc_mix" : "peach_mix");
    // the mixture collects in the baked bowl below (this sprite is drawn under the bowl's front wall)
    double pool = std::clamp((t - 0.22) / 0.72, 0.0, 1.0);
    if (pool > 0) {
        p.ellipse(kBowlX, 268 + 10 * pool, 40 + 90 * pool, 10 + 16 * pool);
        p.fillStroke(mix, 0);
    }
    pourFromBowl(p, t, 318, 398, 150, 95, mix, pal::blue.lighter(0.45), kMouthX, kMouthY - 2, 70);
}

// The extract bottle tilts this far to pour.
constexpr double kBottlePourDeg = 115;

// Height of the extract bottle: one size for the bottle on the shelf, in the hand and pouring, the largest
// at which the tilted bottle stays inside the canvas.
double bottleHeight(const ManifestRow& r) {
    return std::min(r.height - 2 * kEdge, fitTurned(0.5, 1.0, kBottlePourDeg, r.width, r.height, kEdge));
}

void bottleRecipe(Painter& p, const ManifestRow& r) {
    p.bottle(0, 0, bottleHeight(r), fl(r), r.arg("v") == "closed", 0, 0.8);
}

void bottlePourRecipe(Painter& p, const ManifestRow& r) {
    double t = frameProgress(r);
    std::string f = fl(r);
    double deg = pourTilt(t, kBottlePourDeg);
    double bh = bottleHeight(r);
    auto [hx, hy] = turnedHalfExtent(bh * 0.5, bh, kBottlePourDeg);
    (void)hx;
    double bx = p.cx(), by = p.top() - kEdge - hy;
    if (streamOn(t)) {
        auto mouth = rotatePoint(bx, by + bh * 0.46, bx, by, deg);
        int n = r.intArg("n", 1);
        Rgb liquid = f == "peach" ? pal::peachDeep : pal::choc;
        for (int i = 0; i < 4; ++i) {
            double fall = std::max(20.0, mouth.second - (p.bottom() + 12));
            double dy = std::fmod(n * 13.0 + i * 35.0, fall);
            double x = mouth.first + (std::max(p.left() + 10, 262.0) - mouth.first) * dy / fall,
                   y = mouth.second - dy;
            if (y < p.bottom() + 12) continue;
            p.ellipse(x, y, 5, 7);
            p.fillStroke(liquid, 1.5);
        }
        p.line(mouth.first, mouth.second, mouth.first - 6, mouth.second - 18, liquid, 5);
    }
    p.bottle(bx, by, bh, f, false, deg, 0.8 - 0.6 * t);
}

void capRecipe(Painter& p, const ManifestRow&) {
    p.roundRect(-18, -16, 36, 30, 5);
    p.fillVertical(pal::red.darker(0.2), pal::red.lighter(0.2), -16, 14, 3);
    for (int i = -2; i <= 2; ++i)
        p.line(i * 6, -12, i * 6, 10, pal::red.darker(0.35), 1.5);
}

// The salt is turned this far to sprinkle, and shaken up and down by this much.
constexpr double kSaltPourDeg = 160;
constexpr double kSaltShake = 3;

// Height of the salt shaker: one size at rest and while it sprinkles, the largest at which the turned
// shaker stays inside the canvas.
double saltHeight(const ManifestRow& r) {
    return std::min(r.height - 2 * kEdge,
                    fitTurned(0.54, 1.0, kSaltPourDeg, r.width, r.height - 2 * kSaltShake, kEdge));
}

void saltShakerRecipe(Painter& p, const ManifestRow& r) {
    p.saltShaker(0, 0, saltHeight(r), 0);
}

void saltPourRecipe(Painter& p, const ManifestRow& r) {
    int n = r.intArg("n", 1);
    double t = frameProgress(r);
    double shake = (n % 2 ? 1 : -1) * kSaltShake;
    double deg = std::min(1.0, t * 4) * kSaltPourDeg;
    double sh = saltHeight(r);
    auto [hx, hy] = turnedHalfExtent(sh * 0.54, sh, kSaltPourDeg);
    (void)hx;
    double sx = p.cx(), sy = p.top() - kEdge - kSaltShake - hy + shake;
    double pileY = p.bottom() + 14, mouthY = sy - hy * 0.9;
    if (t > 0.2) {
        for (int i = 0; i < 10 + n; ++i) {
            double fy = mouthY - std::fmod(i * 19.0 + n * 7.0, std::max(10.0, mouthY - pileY));
            double fx = sx + std::sin(i * 2.3) * (8 + (mouthY - fy) * 0.15);
            p.rect(fx, fy, 3, 3);
            p.fillStroke(pal::white, 0);
            p.rect(fx, fy, 3, 3);
            cairo_set_source_rgba(p.cr(), 0.5, 0.5, 0.55, 1);
            cairo_set_line_width(p.cr(), 0.8);
            cairo_stroke(p.cr());
        }
        double pile = std::clamp((t - 0.2) / 0.8, 0.0, 1.0);
        p.ellipse(sx, pileY, 10 + 22 * pile, 3 + 5 * pile);
        p.fillStroke(pal::white, 1.5, pal::steelDark);
    }
    p.saltShaker(sx, sy, sh, deg);
}

// Length of the hand whisk in the whisking frames (the whisk sprite lying on the table is 248 long).
constexpr double kWhiskLength = 240;

// Whisking in the big bowl. Frame 1 is the bowl before the whisk comes, the last frame the bowl after it.
void whiskMixRecipe(Painter& p, const ManifestRow& r) {
    double t = frameProgress(r);
    int n = r.intArg("n", 1), of = r.intArg("of", 2);
    std::string f = fl(r);
    bool second = r.intArg("stage", 1) == 2;
    Rgb smooth = second ? (f == "choc" ? pal::chocLight.darker(0.1) : pal::peachDeep.mix(pal::peach, 0.4))
                        : (f == "choc" ? pal::chocLight : pal::peach.mix(pal::peachDeep, 0.3));
    Rgb lumpy = f == "choc" ? pal::choc : pal::peachLight;
    // where the table bowl stands while these frames play (it lines up with the front wall drawn over it)
    auto [bx, by] = r.pointArg("bowl").value_or(std::make_pair(kBowlX, kBowlY));
    p.bowl(bx, by, kBowlW, kBowlH, "", 0, Painter::Part::Back);
    double rimY = by + kBowlH / 2 - kBowlH * 0.2 - 3;
    p.save();
    p.ellipse(bx, rimY, kBowlW / 2 - 10, kBowlH * 0.2 - 4);
    cairo_clip(p.cr());
    p.ellipse(bx, rimY - 8, kBowlW / 2 - 22, kBowlH * 0.2 - 10);
    p.fillStroke(lumpy.mix(smooth, t), 0);
    // lumps shrink and a swirl appears as the whisking goes on
    for (int i = 0; i < 6; ++i) {
        double a = i * 1.05 + t * 3;
        p.ellipse(bx + std::cos(a) * 80, rimY - 8 + std::sin(a) * 14, 12 * (1 - t) + 1, 5 * (1 - t) + 1);
        p.fillStroke(lumpy.darker(0.2), 0);
    }
    if (n > 1) {
        cairo_new_sub_path(p.cr());
        cairo_save(p.cr());
        cairo_translate(p.cr(), bx, rimY - 8);
        cairo_scale(p.cr(), 1, 0.18);
        cairo_arc(p.cr(), 0, 0, 40 + 60 * t, t * 6, t * 6 + M_PI * (0.5 + t));
        cairo_restore(p.cr());
        p.colour(smooth.lighter(0.3));
        cairo_set_line_width(p.cr(), 4);
        cairo_stroke(p.cr());
    }
    p.restore();
    bool whiskIn = n > 1 && n < of;
    if (whiskIn) {
        // the wire loops turn inside the bowl (hidden by its front wall); the handle leans up and to the
        // right and ends inside the picture
        double a = n * 1.3;
        double wx = bx + std::cos(a) * 40, wy = rimY - 34 + std::sin(a) * 6;
        double deg = 64 + std::sin(a) * 5, rad = deg * M_PI / 180;
        double room =
            std::min((p.right() - kEdge - wx) / std::cos(rad), (p.top() - kEdge - wy) / std::sin(rad));
        double len = std::min(kWhiskLength, room - kWhiskLength * 0.07);
        p.whisk(wx, wy, len, deg, n * 0.9);
    }
    p.bowl(bx, by, kBowlW, kBowlH, "", 0, Painter::Part::Front);
}

// ----- oven and clock ----------------------------------------------------------------

// The open oven's lit cavity with its rack, and the door swung up above it; `top` is the oven's top edge.
void openOvenDoor(Painter& p, double cavL, double cavB, double cavW, double cavH, double top) {
    p.roundRect(cavL + 8, cavB + 8, cavW - 16, cavH - 16, 8);
    p.fillVertical(hex(0x5a4a44), hex(0x2a2220), cavB, cavB + cavH, 0);
    for (int i = 0; i < 7; ++i)
        p.line(cavL + 20 + i * (cavW - 40) / 6, cavB + 40, cavL + 20 + i * (cavW - 40) / 6, cavB + 52,
               pal::steel, 2);
    p.line(cavL + 14, cavB + 46, cavL + cavW - 14, cavB + 46, pal::steel, 3);
    // the door, hinged at the top, swung up: a slanted panel above the cavity
    double dB = cavB + cavH - 6, dT = top - 4;
    cairo_move_to(p.cr(), cavL - 6, dB);
    cairo_line_to(p.cr(), cavL + cavW + 6, dB);
    cairo_line_to(p.cr(), cavL + cavW - 10, dT);
    cairo_line_to(p.cr(), cavL + 10, dT);
    cairo_close_path(p.cr());
    p.fillVertical(pal::ovenBody.darker(0.25), pal::ovenBody.lighter(0.1), dB, dT, 3);
    p.roundRect(cavL + 40, dT - 16, cavW - 80, 9, 4);
    p.fillStroke(pal::steel, 2.5);
}

// The closed door over the cavity: a window and the handle bar along its lower edge.
void closedOvenDoor(Painter& p, double cavL, double cavB, double cavW, double cavH) {
    p.roundRect(cavL - 4, cavB - 4, cavW + 8, cavH + 8, 14);
    p.fillStroke(pal::ovenBody.lighter(0.1), 3);
    p.roundRect(cavL + 22, cavB + 34, cavW - 44, cavH - 52, 10);
    p.fillStroke(hex(0x3a3f4a, 0.55), 3);
    p.line(cavL + 34, cavB + cavH - 30, cavL + 70, cavB + cavH - 60, pal::white.withAlpha(0.5), 5);
    p.roundRect(cavL + 30, cavB + 6, cavW - 60, 16, 8);
    p.fillVertical(pal::steelDark, pal::steel.lighter(0.3), cavB + 6, cavB + 22, 3);
}

void ovenRecipe(Painter& p, const ManifestRow& r) {
    std::string v = r.arg("v", "closed");
    double l = p.left() + 6, b = p.bottom() + 4, w = r.width - 12, h = r.height - 10;
    double panelL = l + w - 86;
    double cavL = l + 34, cavB = b + 36, cavW = panelL - l - 58, cavH = h * 0.62;
    if (v == "glass") {
        // the closed door alone, drawn over the bowl inside: its frame hides what lies outside the window,
        // and the window's tinted glass and gloss lie over the bowl
        cairo_set_fill_rule(p.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        p.roundRect(cavL - 4, cavB - 4, cavW + 8, cavH + 8, 14);
        p.roundRect(cavL + 22, cavB + 34, cavW - 44, cavH - 52, 10);
        p.fillStroke(pal::ovenBody.lighter(0.1), 3);
        cairo_set_fill_rule(p.cr(), CAIRO_FILL_RULE_WINDING);
        p.roundRect(cavL + 22, cavB + 34, cavW - 44, cavH - 52, 10);
        p.fillStroke(hex(0x3a3f4a, 0.3), 3);
        p.line(cavL + 34, cavB + cavH - 30, cavL + 70, cavB + cavH - 60, pal::white.withAlpha(0.5), 5);
        p.roundRect(cavL + 30, cavB + 6, cavW - 60, 16, 8);
        p.fillVertical(pal::steelDark, pal::steel.lighter(0.3), cavB + 6, cavB + 22, 3);
        return;
    }
    if (v == "glow") {
        p.roundRect(l + 38, b + 40, panelL - l - 66, h * 0.62, 12);
        cairo_pattern_t* g = cairo_pattern_create_radial(p.cx() - 40, b + 40 + h * 0.31, 10, p.cx() - 40,
                                                         b + 40 + h * 0.31, 170);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.75, 0.2, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.35, 0.05, 0.25);
        cairo_set_source(p.cr(), g);
        cairo_fill(p.cr());
        cairo_pattern_destroy(g);
        return;
    }
    // cabinet and feet
    p.rect(l + 20, b, 24, 14);
    p.fillStroke(pal::ovenDark, 2);
    p.rect(l + w - 44, b, 24, 14);
    p.fillStroke(pal::ovenDark, 2);
    p.roundRect(l, b + 10, w, h - 10, 18);
    p.fillVertical(pal::ovenBody.darker(0.15), pal::ovenBody.lighter(0.15), b, b + h, 3.5);
    // control panel with two knobs (the switch itself is its own sprite at the panel's middle)
    p.roundRect(panelL, b + 24, 74, h - 44, 10);
    p.fillStroke(pal::ovenBody.darker(0.3), 3);
    for (int i = 0; i < 2; ++i) {
        p.circle(panelL + 37, b + h - 60 - i * 60, 16);
        p.fillStroke(pal::steel, 3);
        p.line(panelL + 37, b + h - 60 - i * 60, panelL + 37, b + h - 47 - i * 60, pal::outline, 3);
    }
    // cavity
    p.roundRect(cavL, cavB, cavW, cavH, 12);
    p.fillStroke(pal::ovenDark, 3);
    if (v == "open")
        openOvenDoor(p, cavL, cavB, cavW, cavH, b + h);
    else
        closedOvenDoor(p, cavL, cavB, cavW, cavH);
}

void ovenButtonRecipe(Painter& p, const ManifestRow& r) {
    bool on = r.arg("v") == "on";
    p.circle(0, 0, 26);
    p.fillStroke(pal::steel, 3);
    p.circle(0, 0, 18);
    p.fillVertical(on ? pal::red : pal::ovenDark, on ? pal::yellow : pal::steelDark, -18, 18, 2.5);
    p.line(0, 4, 0, 13, on ? pal::white : pal::steel, 3);
    cairo_new_sub_path(p.cr());
    cairo_arc(p.cr(), 0, 0, 9, M_PI * 0.72, M_PI * 2.28);
    p.colour(on ? pal::white : pal::steel);
    cairo_set_line_width(p.cr(), 3);
    cairo_stroke(p.cr());
}

// The dial's centre lies 39 px below the picture's centre: that is where the hand's pivot is placed.
void clockFaceRecipe(Painter& p, const ManifestRow&) {
    double dx = 1, dy = -39, R = 36;
    // bells, hammer and carry handle above the dial
    for (int s = -1; s <= 1; s += 2) {
        p.save();
        p.rotateAbout(dx + s * 30, dy + 40, -s * 30);
        cairo_new_sub_path(p.cr());
        cairo_arc(p.cr(), dx + s * 30, dy + 40, 16, 0, M_PI);
        cairo_close_path(p.cr());
        p.fillVertical(pal::yellow.darker(0.2), pal::yellow.lighter(0.2), dy + 40, dy + 56, 3);
        p.restore();
    }
    cairo_move_to(p.cr(), dx - 22, dy + 52);
    cairo_curve_to(p.cr(), dx - 20, dy + 118, dx + 20, dy + 118, dx + 22, dy + 52);
    p.colour(pal::outline);
    cairo_set_line_width(p.cr(), 9);
    cairo_stroke_preserve(p.cr());
    p.colour(pal::red);
    cairo_set_line_width(p.cr(), 5);
    cairo_stroke(p.cr());
    // feet
    p.line(dx - 26, dy - R + 4, dx - 34, dy - R + 1, pal::outline, 6);
    p.line(dx + 26, dy - R + 4, dx + 34, dy - R + 1, pal::outline, 6);
    p.circle(dx, dy, R + 6);
    p.fillVertical(pal::red.darker(0.2), pal::red.lighter(0.2), dy - R, dy + R, 3);
    p.circle(dx, dy, R - 2);
    p.fillStroke(pal::cream, 2.5);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        double r0 = i % 3 == 0 ? R - 14 : R - 9;
        p.line(dx + std::cos(a) * r0, dy + std::sin(a) * r0, dx + std::cos(a) * (R - 5),
               dy + std::sin(a) * (R - 5), pal::outline, i % 3 == 0 ? 3.5 : 2);
    }
}

void clockHandRecipe(Painter& p, const ManifestRow& r) {
    double h = r.height, b = p.bottom();
    cairo_move_to(p.cr(), -3.5, b + 5);
    cairo_line_to(p.cr(), 0, b + h - 2);
    cairo_line_to(p.cr(), 3.5, b + 5);
    cairo_close_path(p.cr());
    p.fillStroke(pal::outline, 0);
    // the pivot: its round cap ends 1 px above the picture's bottom edge
    p.circle(0, b + 6, 4);
    p.fillStroke(pal::red, 2);
}

void bakedPartRecipe(Painter& p, const ManifestRow& r) {
    if (r.arg("v") == "content") {
        // warm steam rising above the baked bowl
        for (int i = 0; i < 3; ++i) {
            double sx = 185 + i * 40, sy = 300;
            cairo_move_to(p.cr(), sx, sy);
            cairo_curve_to(p.cr(), sx - 14, sy + 14, sx + 14, sy + 22, sx, sy + 26);
            p.colour(pal::white.withAlpha(0.75));
            cairo_set_line_width(p.cr(), 5);
            cairo_stroke(p.cr());
        }
        return;
    }
    p.bowl(p.cx(), p.cy(), kBowlW, kBowlH, "baked", 0.55, Painter::Part::Whole);
}

// ----- mixers and cream ---------------------------------------------------------------

constexpr double kCreamX = 262, kCreamY = 257; // the cream bowl on the table in step 12

void creamBowlBody(Painter& p, double x, double y, double level, const Rgb& cream, bool peaks,
                   double deg = 0) {
    p.smallBowl(x, y, 190, 110, cream, level, deg, pal::pink.lighter(0.35));
    if (peaks) {
        // soft peaks: one cloud of cream heaped over the rim, drawn up into three tips that fold over,
        // shaded from ivory to white, outlined only round its edge (at most 76 px above the bowl's centre)
        p.save();
        p.rotateAbout(x, y, deg);
        cairo_t* cr = p.cr();
        // each mound and tip in turn, `paint` called after each one's path
        auto cloud = [&](const auto& paint) {
            for (int i = 0; i < 5; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, x - 64 + i * 32, y + 38 + (i % 2) * 5, 22, 0, 2 * M_PI);
                paint();
            }
            for (int i = 0; i < 3; ++i) {
                double px = x - 40 + i * 40, py = y + 44 + (i % 2) * 4, tip = 26 + (i % 2) * 4;
                cairo_new_path(cr);
                cairo_move_to(cr, px - 22, py - 6);
                cairo_curve_to(cr, px - 18, py + tip * 0.7, px - 6, py + tip, px + 8, py + tip - 2);
                cairo_curve_to(cr, px + 2, py + tip * 0.6, px + 22, py + tip * 0.4, px + 22, py - 6);
                cairo_close_path(cr);
                paint();
            }
        };
        // the outline of every shape first, then every fill over it: only the cloud's edge stays outlined
        cloud([&] {
            p.colour(pal::outline);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        });
        cloud([&] { p.fillVertical(pal::cream.darker(0.1), pal::white, y + 16, y + 76, 0); });
        for (int i = 0; i < 3; ++i) { // the gloss on each tip
            double px = x - 40 + i * 40, py = y + 44 + (i % 2) * 4;
            cairo_move_to(cr, px - 12, py + 4);
            cairo_curve_to(cr, px - 10, py + 14, px - 4, py + 18, px + 2, py + 20);
            p.colour(pal::white);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        p.restore();
    }
}

void creamBowlRecipe(Painter& p, const ManifestRow& r) {
    std::string v = r.arg("v", "plain");
    if (v == "plain") {
        creamBowlBody(p, kCreamX, kCreamY, 0.65, pal::cream.darker(0.03), false);
        return;
    }
    if (v == "whipped") {
        creamBowlBody(p, kCreamX, kCreamY, 1.0, pal::white, true);
        return;
    }
    double t = frameProgress(r);
    int n = r.intArg("n", 1);
    creamBowlBody(p, kCreamX, kCreamY, 0.65 + 0.35 * t, pal::cream.mix(pal::white, t), t > 0.5);
    // splashes and the mixer standing in the cream (its switch is a separate sprite)
    p.drops(kCreamX + 10, kCreamY + 55, 80.0, int(3 + 5 * t), pal::white, unsigned(n), 4);
    p.electricMixer(320, 392, 236, 0, n * 1.7, false);
}

void electricMixerRecipe(Painter& p, const ManifestRow& r) {
    p.electricMixer(0, 6, r.height - 16, 0, 0.3, false);
}

void switchRecipe(Painter& p, const ManifestRow& r) {
    bool on = r.arg("v") == "on";
    // a 50 x 28 slide in the middle of its tap zone, however big the zone is
    double w = std::min({r.width - 2 * 3.0, (r.height - 6) * 1.8, 50.0}), h = w / 1.8;
    p.roundRect(-w / 2, -h / 2, w, h, h / 2 - 1);
    p.fillStroke(on ? pal::green : pal::steelDark, 2.5);
    p.circle((on ? 1 : -1) * (w / 2 - h / 2), 0, h / 2 - 3);
    p.fillStroke(pal::white, 2.5);
}

void creamPourRecipe(Painter& p, const ManifestRow& r) {
    double t = frameProgress(r);
    double pile = std::clamp((t - 0.2) / 0.75, 0.0, 1.0);
    if (pile > 0) {
        for (int i = 0; i < 5; ++i) {
            double k = std::clamp(pile * 5 - i, 0.0, 1.0);
            if (k <= 0) continue;
            p.circle(kMouthX - 40 + i * 20, kMouthY - 6 + (i % 2) * 6, 12 + 8 * k);
            p.fillStroke(pal::white, 2, pal::steelDark);
        }
    }
    double deg = pourTilt(t, 80);
    // the lifted bowl with its peaks (76 px above its centre) stays inside the picture at every tilt
    auto [hx, hy] = turnedHalfExtent(194, 2 * 78, 80);
    double bx = std::min(330.0, p.right() - kEdge - hx), by = std::min(420.0, p.top() - kEdge - hy);
    if (streamOn(t)) {
        auto lip = rotatePoint(bx - 90, by + 30, bx, by, deg);
        p.stream(lip.first, lip.second, kMouthX, kMouthY + 4, 18, pal::white, -14);
    }
    creamBowlBody(p, bx, by, 1.0 - 0.8 * t, pal::white, t < 0.5, deg);
}

void mixerInBowlRecipe(Painter& p, const ManifestRow& r) {
    int n = r.intArg("n", 1);
    // splashes at the beaters, above the picture's bottom edge
    p.drops(268, std::max(292.0, p.bottom() + 30), 44, 4, pal::cream, unsigned(n), 3.5);
    p.electricMixer(318, 385, 190, -22, n * 1.25, false);
}

void flavourMixRecipe(Painter& p, const ManifestRow& r) {
    double t = frameProgress(r);
    int n = r.intArg("n", 1);
    std::string f = fl(r);
    Rgb target = f == "choc" ? pal::chocLight : pal::peach;
    Rgb start = contentColour(f == "choc" ? "choc_mix" : "peach_mix").mix(pal::cream, 0.35);
    double x = p.cx(), y = p.cy();
    p.bowl(x, y, kBowlW, kBowlH, "", 0, Painter::Part::Back);
    double rimY = y + kBowlH / 2 - kBowlH * 0.2 - 3;
    p.save();
    p.ellipse(x, rimY, kBowlW / 2 - 10, kBowlH * 0.2 - 4);
    cairo_clip(p.cr());
    p.ellipse(x, rimY - 5, kBowlW / 2 - 16, kBowlH * 0.2 - 7);
    p.fillStroke(start.mix(target, t), 0);
    // white cream streaks fade and turn as the mixer blends them in
    for (int i = 0; i < 4; ++i) {
        cairo_new_sub_path(p.cr());
        cairo_save(p.cr());
        cairo_translate(p.cr(), x, rimY - 5);
        cairo_scale(p.cr(), 1, 0.2);
        double a0 = i * M_PI / 2 + n * 0.5;
        cairo_arc(p.cr(), 0, 0, 30 + i * 25, a0, a0 + 1.8);
        cairo_restore(p.cr());
        p.colour(pal::white.withAlpha(0.85 * (1 - t)));
        cairo_set_line_width(p.cr(), 9);
        cairo_stroke(p.cr());
    }
    // a glossy turn of the mix that keeps moving to the last frame
    cairo_new_sub_path(p.cr());
    cairo_save(p.cr());
    cairo_translate(p.cr(), x, rimY - 5);
    cairo_scale(p.cr(), 1, 0.2);
    cairo_arc(p.cr(), 0, 0, 70, n * 0.9, n * 0.9 + 2.2);
    cairo_restore(p.cr());
    p.colour(target.lighter(0.35).withAlpha(0.8));
    cairo_set_line_width(p.cr(), 6);
    cairo_stroke(p.cr());
    if (f == "peach" && t > 0.5) p.drops(x, rimY - 5, 120, 8, pal::peachDeep.withAlpha(t), 7, 5);
    if (f == "choc" && t > 0.5) p.drops(x, rimY - 5, 120, 8, pal::chocDark.withAlpha(t), 7, 4);
    p.restore();
    p.bowl(x, y, kBowlW, kBowlH, "", 0, Painter::Part::Front);
}

// ----- containers and scoop ----------------------------------------------------------

constexpr double kBoxW = 340, kBoxH = 180;

Rgb iceColour(const std::string& f) {
    return f == "peach" ? pal::peach : pal::chocLight;
}

void containerRecipe(Painter& p, const ManifestRow& r) {
    std::string v = r.arg("v", "open");
    std::string f = fl(r);
    Rgb c = iceColour(f);
    double x = p.cx(), y = p.cy() - 18;
    bool filled = v != "open" && v != "closed";
    // the frozen tub is drawn open: its lid is a sprite of its own, lifted off in step 17
    bool lid = v == "closed" || v == "filled_closed";
    p.container(x, y, kBoxW, kBoxH - 36, filled ? &c : nullptr, 1.0, lid, v == "frozen");
}

// The lid, drawn where it sits when its sprite stands 5 px above and 3 px right of the tub's sprite: on the
// rim, as wide as the lid painted on a closed tub.
constexpr double kLidRise = 27;

void lidRecipe(Painter& p, const ManifestRow& r) {
    p.lid(p.cx(), p.cy() + kLidRise, std::min(kBoxW - 10, r.width - 2 * kEdge), 32);
}

void containerSmallRecipe(Painter& p, const ManifestRow& r) {
    Rgb c = iceColour(fl(r));
    p.save();
    cairo_scale(p.cr(), 0.36, 0.5);
    p.container(0, -10, kBoxW, kBoxH - 36, &c, 1.0, true, true);
    p.restore();
}

void containerPourRecipe(Painter& p, const ManifestRow& r) {
    double t = frameProgress(r);
    std::string f = fl(r);
    Rgb c = iceColour(f).mix(pal::cream, 0.15);
    double fill = std::clamp((t - 0.2) / 0.75, 0.0, 1.0);
    p.container(261, 233 - 18, kBoxW, kBoxH - 36, fill > 0 ? &c : nullptr, fill, false, false);
    pourFromBowl(p, t, 440, 455, 240, 145, c, pal::blue.lighter(0.45), 262, 272 - 18 * (1 - fill), 72);
}

// The scoop's length in a picture w pixels wide: from the ice ball's left edge to the handle's end it
// spans 1.1 lengths (the empty scoop and the loaded one have the same size).
double scoopLength(double w) {
    return (w - 2 * kEdge - 3) / 1.1;
}

void scoopRecipe(Painter& p, const ManifestRow& r) {
    double len = scoopLength(r.width), x = -r.width / 2.0 + kEdge + 1.5 + len * 0.16 * 1.25;
    if (r.arg("v") == "loaded") {
        Rgb c = iceColour(fl(r));
        p.scoop(x, -22, len, 0, &c);
    } else {
        p.scoop(x, 0, len, 0, nullptr);
    }
}

// Shade of the hollow that the scoop leaves in the ice cream: a deeper tone of the same flavour.
Rgb hollowColour(const std::string& f) {
    return f == "peach" ? pal::peachDeep.mix(pal::peach, 0.35) : pal::choc;
}

// The frozen tub while the scoop digs. Frame 1 is the tub before the scoop arrives (the scoop is still its
// own sprite), frames 2 to 4 show the scoop digging, frame 5 the tub after the loaded scoop left it.
void scoopContainerRecipe(Painter& p, const ManifestRow& r) {
    int n = r.intArg("n", 1);
    std::string f = fl(r);
    Rgb c = iceColour(f);
    const double x = 261, y = 233 - 18;
    p.container(x, y, kBoxW, kBoxH - 36, &c, 1.0, false, true);
    // the hollow lies in the heaped ice cream at the tub's rim and deepens frame by frame
    double rimTop = y - (kBoxH - 36) / 2 + 4 + (kBoxH - 36) * 0.72;
    double depth = std::min(1.0, (n - 1) / 3.0);
    if (n >= 2) {
        p.ellipse(x - 30, rimTop + 4, 18 + 16 * depth, 3 + 4 * depth);
        p.fillStroke(hollowColour(f), 0);
    }
    if (n >= 2 && n <= 4) {
        double len = scoopLength(220);
        double sx = x - 30 + 8 * (1 - depth), sy = rimTop + 6 + 26 * std::max(0.0, depth - 0.5);
        Rgb ball = c;
        p.scoop(sx, sy, len, 40 - 20 * depth, n >= 3 ? &ball : nullptr);
    }
}

void servingBowlRecipe(Painter& p, const ManifestRow& r) {
    bool front = r.arg("v") == "front";
    Rgb glass = pal::blue.lighter(0.7).withAlpha(0.9);
    double rimY = 40;
    if (!front) {
        p.ellipse(0, rimY, 112, 26);
        p.fillStroke(glass.darker(0.2), 3);
        return;
    }
    cairo_move_to(p.cr(), -112, rimY);
    cairo_curve_to(p.cr(), -108, -20, -60, -42, 0, -42);
    cairo_curve_to(p.cr(), 60, -42, 108, -20, 112, rimY);
    cairo_save(p.cr());
    cairo_translate(p.cr(), 0, rimY);
    cairo_scale(p.cr(), 112, 26);
    cairo_arc(p.cr(), 0, 0, 1, 0, -M_PI);
    cairo_restore(p.cr());
    cairo_close_path(p.cr());
    p.fillVertical(glass.darker(0.1), glass.lighter(0.4), -42, rimY, 3);
    p.roundRect(-14, -58, 28, 18, 4);
    p.fillStroke(glass, 3);
    p.ellipse(0, -61, 50, 8);
    p.fillStroke(glass.darker(0.1), 3);
    p.line(-80, 20, -50, -25, pal::white.withAlpha(0.7), 5);
}

void iceBallRecipe(Painter& p, const ManifestRow& r) {
    p.iceBall(0, 0, r.width / 2.0 - 8, r.height / 2.0 - 8, fl(r));
}

void whiskRecipe(Painter& p, const ManifestRow& r) {
    p.whisk(-r.width / 2.0 + 6, 0, r.width - 12, 0, 0.4);
}

void packRecipe(Painter& p, const ManifestRow& r) {
    double ph = packHeight(r);
    p.pack(0, 0, ph * kPackAspect, ph, fl(r), 0, 1.0);
}

void transRecipe(Painter&, const ManifestRow&) {}

} // namespace

void addKitchenRecipes(std::map<std::string, Recipe>& t) {
    t["bowl"] = bowlRecipe;
    t["bowl_front"] = bowlFrontRecipe;
    t["powder_bowl"] = powderBowlRecipe;
    t["piece"] = pieceRecipe;
    t["plate"] = plateRecipe;
    t["plate_front"] = plateFrontRecipe;
    t["liquid_bowl"] = liquidBowlRecipe;
    t["pack"] = packRecipe;
    t["pack_pour"] = packPourRecipe;
    t["water_pour"] = waterPourRecipe;
    t["liquid_pour"] = liquidPourRecipe;
    t["mixture_pour"] = mixturePourRecipe;
    t["bottle"] = bottleRecipe;
    t["bottle_pour"] = bottlePourRecipe;
    t["bottle_cap"] = capRecipe;
    t["salt_shaker"] = saltShakerRecipe;
    t["salt_pour"] = saltPourRecipe;
    t["whisk"] = whiskRecipe;
    t["whisk_mix"] = whiskMixRecipe;
    t["oven"] = ovenRecipe;
    t["oven_button"] = ovenButtonRecipe;
    t["clock_face"] = clockFaceRecipe;
    t["clock_hand"] = clockHandRecipe;
    t["baked_part"] = bakedPartRecipe;
    t["cream_bowl"] = creamBowlRecipe;
    t["electric_mixer"] = electricMixerRecipe;
    t["switch"] = switchRecipe;
    t["cream_pour"] = creamPourRecipe;
    t["mixer_in_bowl"] = mixerInBowlRecipe;
    t["flavour_mix"] = flavourMixRecipe;
    t["container"] = containerRecipe;
    t["container_lid"] = lidRecipe;
    t["container_small"] = containerSmallRecipe;
    t["container_pour"] = containerPourRecipe;
    t["scoop"] = scoopRecipe;
    t["scoop_container"] = scoopContainerRecipe;
    t["serving_bowl"] = servingBowlRecipe;
    t["iceball"] = iceBallRecipe;
    t["trans"] = transRecipe;
}

} // namespace assetgen
