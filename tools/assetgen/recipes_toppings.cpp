// Recipes for the decoration scene: cups, toppings and their list pictures.
// Each item number picks colours and a shape from small tables, so every item looks different.
// The chosen pictures are drawn around their own centre, placed by the scene over the scoop at (474, 456).
//
// Sections: colour tables; cups; cream; chocolate; candy; chocolate balls; chocolate candy.
#include "recipes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// ----- colour tables -----------------------------------------------------------------

const Rgb kBright[] = {hex(0xe4473f), hex(0x3f8fd9), hex(0x4dbb5a), hex(0xffd24a), hex(0xf59ac0),
                       hex(0x9b6ad6), hex(0xf5892a), hex(0x2fbfb4), hex(0xff7fa8), hex(0x7fc8f8)};
const Rgb kCreams[] = {hex(0xffffff), hex(0xffd6e4), hex(0xd8f5e4), hex(0xfff0b8),
                       hex(0xe6d8ff), hex(0xa8683e), hex(0xffd0b0), hex(0xcfeeff)};
const Rgb kChocs[] = {hex(0x4a2715), hex(0x6e3b1f), hex(0x9a5b34),
                      hex(0xf3e6cf), hex(0xe86a8a), hex(0x3a1e12)};

template <size_t N> const Rgb& pick(const Rgb (&a)[N], int i) {
    return a[((i % int(N)) + int(N)) % int(N)];
}

bool listView(const ManifestRow& r) {
    return r.arg("view") == "list";
}

// Scale that fits a drawing designed at (dw, dh) into the picture with a margin.
double fitScale(const ManifestRow& r, double dw, double dh) {
    return std::min((r.width - 8) / dw, (r.height - 8) / dh);
}

// ----- cups ------------------------------------------------------------------------------
// Designed at 240 x 220 around (0, 0); rim at y +70; the scoop sits on the rim.

// A cup's body: its rim's half-width and height, the rim ellipse's half-height, the body's lowest point.
struct CupBody {
    double rimW, rimY, ry, bottom;
};

// The outline of a cup's body (the waffle bowl rounded, the others tapering), for its fill and for the clip
// of its pattern.
void cupBodyPath(Painter& p, int style, const CupBody& b) {
    cairo_t* cr = p.cr();
    cairo_move_to(cr, -b.rimW, b.rimY);
    if (style == 2) {
        cairo_curve_to(cr, -b.rimW, -10, -50, b.bottom, 0, b.bottom);
        cairo_curve_to(cr, 50, b.bottom, b.rimW, -10, b.rimW, b.rimY);
    } else {
        cairo_line_to(cr, -b.rimW * 0.55, b.bottom);
        cairo_line_to(cr, b.rimW * 0.55, b.bottom);
        cairo_line_to(cr, b.rimW, b.rimY);
    }
    cairo_save(cr);
    cairo_translate(cr, 0, b.rimY);
    cairo_scale(cr, b.rimW, b.ry);
    cairo_arc(cr, 0, 0, 1, 0, -M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

// The cup's pattern (stripes, dots or waffle grid), clipped to its body, so no line runs out under it.
void cupPattern(Painter& p, int v, int style, const CupBody& b, Rgb c2) {
    cairo_t* cr = p.cr();
    const double rimW = b.rimW, rimY = b.rimY, bottom = b.bottom;
    cairo_save(cr);
    cupBodyPath(p, style, b);
    cairo_clip(cr);
    int pattern = (v - 1) % 3;
    if (style == 2) {
        for (int i = -6; i <= 6; ++i) {
            p.line(i * 22 - 60, bottom, i * 22 + 60, rimY + 20, pal::woodDark.withAlpha(0.6), 2.5);
            p.line(i * 22 + 60, bottom, i * 22 - 60, rimY + 20, pal::woodDark.withAlpha(0.6), 2.5);
        }
    } else if (pattern == 0) {
        for (int i = -5; i <= 5; ++i)
            p.line(i * 24, bottom, i * 34, rimY, c2, 8);
    } else if (pattern == 1) {
        for (int i = 0; i < 14; ++i) {
            const int row = i / 5;
            p.circle(-70 + (i % 5) * 35 + (row % 2) * 17, bottom + 20 + row * 30, 7);
            p.fillStroke(c2, 0);
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -rimW, bottom + 25 + i * 30);
            for (int k = 0; k < 8; ++k)
                cairo_rel_curve_to(cr, 10, 10, 20, 10, 30, 0);
            p.colour(c2);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

void cupShape(Painter& p, int v, bool back, bool front) {
    Rgb c = pick(kBright, v - 1);
    Rgb c2 = pick(kBright, v + 3).lighter(0.3);
    int style = (v - 1) / 6; // 0 sundae cup, 1 tall glass, 2 waffle bowl
    double rimW = style == 1 ? 100 : 112, rimY = 70, ry = 20;
    if (back) {
        p.ellipse(0, rimY, rimW, ry);
        p.fillStroke(c.darker(0.35), 3);
    }
    if (!front) return;
    cairo_t* cr = p.cr();
    double bottom = style == 1 ? -52 : -30;
    const CupBody shape{rimW, rimY, ry, bottom};
    // the foot, under the body: every cup stands on one, the waffle bowl as low as the sundae cup (the tall
    // glass has a shorter stem, so that its base stays in the picture)
    double stem = style == 1 ? 30 : 40;
    Rgb footColour = style == 2 ? pal::wood : c;
    p.roundRect(-18, bottom - stem, 36, stem + 6, 5);
    p.fillStroke(footColour.darker(0.1), 3);
    p.ellipse(0, bottom - stem - 4, 62, 12);
    p.fillStroke(footColour, 3);
    cupBodyPath(p, style, shape);
    Rgb bodyColour = style == 2 ? pal::wood.lighter(0.2) : c;
    p.fillVertical(bodyColour.darker(0.15), bodyColour.lighter(0.25), bottom, rimY, 3.5);
    cupPattern(p, v, style, shape, c2);
    // front lip
    cairo_save(cr);
    cairo_translate(cr, 0, rimY);
    cairo_scale(cr, rimW, ry);
    cairo_arc(cr, 0, 0, 1, 0, -M_PI);
    cairo_restore(cr);
    p.colour(c.lighter(0.5));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void cupRecipe(Painter& p, const ManifestRow& r) {
    int v = r.intArg("v", 1);
    std::string view = r.arg("view");
    if (view == "list") {
        double k = fitScale(r, 240, 200);
        p.save();
        cairo_scale(p.cr(), k, k);
        cairo_translate(p.cr(), 0, 8);
        cupShape(p, v, true, true);
        p.restore();
        return;
    }
    cupShape(p, v, view == "back", view == "front");
}

// ----- cream ------------------------------------------------------------------------------
// Designed at 150 x 200; the swirl's base at y -92 rests on the top of the scoop.

// Half-width of a soft-serve swirl `h` tall at height `up` above its base: a cone rounded at its foot,
// bulging once per turn of the piping (`turn` apart), tapering to the tip.
double swirlHalfWidth(double up, double h, double turn) {
    constexpr double kFoot = 62, kBulge = 10;
    double left = std::clamp(1 - up / h, 0.0, 1.0);
    double inTurn = std::fmod(up, turn) / turn;
    return kFoot * std::pow(left, 0.7) + kBulge * std::sin(M_PI * inTurn) * left;
}

// A soft-serve swirl of `tiers` turns, `step` apart, from its base at height `base`: its outline and the
// grooves between its turns.
struct Swirl {
    double base, step, h;
    int tiers;

    void silhouette(cairo_t* cr) const {
        constexpr double kFootUp = 8; // the rounded foot lies below this height
        cairo_new_path(cr);
        cairo_move_to(cr, -swirlHalfWidth(kFootUp, h, step), base + kFootUp);
        for (double up = kFootUp; up <= h; up += 2)
            cairo_line_to(cr, -swirlHalfWidth(up, h, step), base + up);
        for (double up = h; up >= kFootUp; up -= 2) // the right side sits half a turn higher: it climbs
            cairo_line_to(cr, swirlHalfWidth(std::max(0.0, up - step / 2 * (1 - up / h)), h, step),
                          base + up);
        const double foot = swirlHalfWidth(kFootUp, h, step);
        cairo_curve_to(cr, foot * 0.7, base - 6, -foot * 0.7, base - 6, -foot, base + kFootUp);
        cairo_close_path(cr);
    }
    // The groove where turn i lies on the next, rising to the right, bowed towards the viewer (i = -1: a
    // line under the foot); drawn backwards to close a band with the one before.
    void groove(cairo_t* cr, int i, bool back) const {
        constexpr double kWide = 90; // wider than the swirl: the clip trims it
        const double y = i < 0 ? base - 20 : base + (i + 1) * step;
        if (back) {
            cairo_line_to(cr, kWide, y + 12);
            cairo_curve_to(cr, kWide * 0.4, y - 2, -kWide * 0.4, y - 16, -kWide, y - 4);
        } else {
            cairo_move_to(cr, -kWide, y - 4);
            cairo_curve_to(cr, -kWide * 0.4, y - 16, kWide * 0.4, y - 2, kWide, y + 12);
        }
    }
    // Every other turn in vanilla, so that a dark cream reads as a chocolate and vanilla twist.
    void vanillaTurns(Painter& p) const {
        for (int i = 0; i < tiers; i += 2) {
            groove(p.cr(), i - 1, false);
            groove(p.cr(), i, true);
            cairo_close_path(p.cr());
            p.fillVertical(pal::cream.darker(0.08), pal::white, base, base + h, 0);
        }
    }
    // Each turn's groove under it and its gloss on its upper left.
    void turns(Painter& p, const Rgb& c) const {
        cairo_t* cr = p.cr();
        for (int i = 0; i < tiers; ++i) {
            const double y = base + (i + 1) * step;
            groove(cr, i, false);
            p.colour(c.darker(0.28));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            const double g = swirlHalfWidth(i * step + step * 0.5, h, step);
            cairo_move_to(cr, -g * 0.75, y - step * 0.55);
            cairo_curve_to(cr, -g * 0.55, y - step * 0.25, -g * 0.2, y - step * 0.2, g * 0.05,
                           y - step * 0.3);
            p.colour(pal::white.withAlpha(0.8));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    }
};

// A soft-serve swirl of cream piped in two to four turns, each narrower than the one under it, ending in a
// soft tip; the topping of the cream list.
void creamShape(Painter& p, int v) {
    Rgb c = pick(kCreams, v - 1);
    int tiers = 2 + (v - 1) % 3;
    const double base = -92, step = 32;
    double topY = base + 14 + tiers * step;
    const Swirl swirl{base, step, topY + 6 - base, tiers};
    cairo_t* cr = p.cr();
    swirl.silhouette(cr);
    p.fillVertical(c.darker(0.12), c.lighter(0.35), base, base + swirl.h, 0);
    cairo_save(cr);
    swirl.silhouette(cr);
    cairo_clip(cr);
    if (c.r + c.g + c.b < 2.0) swirl.vanillaTurns(p);
    swirl.turns(p, c);
    cairo_restore(cr);
    swirl.silhouette(cr);
    p.colour(pal::outline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    int extra = ((v - 1) / 8) % 5; // cherry, sprinkles, wafer, mint leaf, plain
    if (extra == 0) {
        p.circle(6, topY + 14, 13);
        p.fillVertical(pal::red.darker(0.2), pal::red.lighter(0.2), topY, topY + 28, 2.5);
        p.line(8, topY + 26, 18, topY + 44, pal::green.darker(0.2), 2.5);
    } else if (extra == 1) {
        for (int i = 0; i < 12; ++i) {
            double a = i * 2.1;
            p.save();
            p.rotateAbout(std::cos(a) * 40, base + 40 + std::sin(a) * 30, i * 40);
            p.roundRect(std::cos(a) * 40 - 5, base + 40 + std::sin(a) * 30 - 1.5, 10, 3, 1.5);
            p.fillStroke(pick(kBright, i), 0);
            p.restore();
        }
    } else if (extra == 2) {
        p.save();
        p.rotateAbout(20, topY, -20);
        p.roundRect(14, topY - 20, 14, std::min(60.0, 104 - topY), 4);
        p.fillStroke(pal::yellow.darker(0.1), 2.5);
        p.restore();
    } else if (extra == 3) {
        p.ellipse(12, topY + 6, 16, 7);
        p.fillStroke(pal::green, 2);
    }
}

void creamRecipe(Painter& p, const ManifestRow& r) {
    int v = r.intArg("v", 1);
    if (listView(r)) {
        double k = fitScale(r, 150, 200);
        p.save();
        cairo_scale(p.cr(), k, k);
        cairo_translate(p.cr(), 0, 10);
        creamShape(p, v);
        p.restore();
        return;
    }
    creamShape(p, v);
}

// ----- chocolate ----------------------------------------------------------------------------
// Designed at 200 x 160 around the scoop's top (the scoop's ball is about 190 x 160).

// Strokes the current path `width` wide in `c` over a dark edge, so that a pale colour (white chocolate)
// still stands out from a pale board or scoop.
void outlinedStroke(Painter& p, const Rgb& c, double width) {
    constexpr double kEdgeWidth = 2.5;
    cairo_t* cr = p.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    p.colour(pal::outline);
    cairo_set_line_width(cr, width + 2 * kEdgeWidth);
    cairo_stroke_preserve(cr);
    p.colour(c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void chocShape(Painter& p, int v) {
    Rgb c = pick(kChocs, v - 1);
    int style = (v - 1) / 6 % 5; // sauce cap, drips, chips, shavings, zigzag
    cairo_t* cr = p.cr();
    if (style <= 1) {
        cairo_move_to(cr, -88, 20);
        cairo_curve_to(cr, -80, 78, 80, 78, 88, 20);
        for (int i = 0; i < 6; ++i) {
            double x0 = 88 - i * 176 / 6.0, x1 = x0 - 176 / 6.0;
            double d = style == 1 ? 30 + (i % 3) * 18 : 10;
            cairo_curve_to(cr, x0 - 6, 20 - d, x1 + 6, 20 - d, x1, 20);
        }
        cairo_close_path(cr);
        p.fillVertical(c.darker(0.15), c.lighter(0.25), -30, 70, 2.5);
        p.ellipse(-30, 52, 26, 7);
        p.fillStroke(pal::white.withAlpha(0.4), 0);
    } else if (style == 2) {
        for (int i = 0; i < 16; ++i) {
            double a = i * 2.4;
            double x = std::cos(a) * (30 + (i % 4) * 14), y = 30 + std::sin(a) * 30;
            cairo_move_to(cr, x - 7, y - 5);
            cairo_line_to(cr, x + 7, y - 5);
            cairo_line_to(cr, x, y + 8);
            cairo_close_path(cr);
            p.fillStroke(c, 1.5);
        }
    } else if (style == 3) {
        for (int i = 0; i < 12; ++i) {
            const int row = i / 6;
            double x = -70 + (i % 6) * 28, y = 18 + row * 30 + (i % 2) * 8;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 8, y + 14, x + 20, y + 10, x + 22, y - 2);
            outlinedStroke(p, c, 6);
        }
    } else {
        cairo_move_to(cr, -80, 20);
        for (int i = 0; i < 8; ++i)
            cairo_line_to(cr, -80 + (i + 1) * 20, 20 + ((i % 2) ? -18 : 36) + i * 2);
        outlinedStroke(p, c, 7);
    }
}

void chocRecipe(Painter& p, const ManifestRow& r) {
    int v = r.intArg("v", 1);
    if (listView(r)) {
        // shown on a small grey ball so the topping reads at list size
        double k = fitScale(r, 200, 160);
        p.save();
        cairo_scale(p.cr(), k, k);
        cairo_translate(p.cr(), 0, -9);
        p.ellipse(0, -5, 84, 60);
        p.fillStroke(pal::vanilla, 2.5);
        chocShape(p, v);
        p.restore();
        return;
    }
    chocShape(p, v);
}

// ----- candy -------------------------------------------------------------------------------
// Designed at 160 x 160; the stick's foot at y -80 is hidden behind the scoop.

// A candy's white stick, from the bottom of the picture up to `top`.
void candyStick(Painter& p, double top) {
    p.roundRect(-4, -76, 8, top + 76, 4);
    p.fillStroke(pal::white, 2);
}

void swirlLollipop(Painter& p, Rgb c) {
    cairo_t* cr = p.cr();
    candyStick(p, 20);
    p.circle(0, 36, 36);
    p.fillStroke(c, 3);
    cairo_new_sub_path(cr);
    for (int i = 0; i < 60; ++i) {
        double a = i * 0.32, rr = i * 0.55;
        cairo_line_to(cr, std::cos(a) * rr, 36 + std::sin(a) * rr);
    }
    p.colour(pal::white);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void waferRoll(Painter& p) {
    p.save();
    p.rotateAbout(0, 0, -15);
    p.roundRect(-10, -78, 20, 150, 8);
    p.fillVertical(pal::wood, pal::yellow.darker(0.1), -78, 72, 3);
    for (int i = 0; i < 6; ++i)
        p.line(-10, -70 + i * 24, 10, -58 + i * 24, pal::woodDark, 2);
    p.restore();
}

void candyCane(Painter& p, Rgb c) {
    cairo_t* cr = p.cr();
    cairo_move_to(cr, 0, -70);
    cairo_line_to(cr, 0, 40);
    cairo_arc_negative(cr, 22, 40, 22, M_PI, 0);
    p.colour(pal::outline);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    p.colour(pal::white);
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    {
        double dash[] = {10, 10};
        cairo_set_dash(cr, dash, 2, 0);
        p.colour(c);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

void candyShape(Painter& p, int v) {
    Rgb c = pick(kBright, v - 1), c2 = pick(kBright, v + 4);
    int shape = (v - 1) % 8;
    cairo_t* cr = p.cr();
    switch (shape) {
    case 0: // swirl lollipop
        swirlLollipop(p, c);
        break;
    case 1: // wafer roll
        waferRoll(p);
        break;
    case 2: // candy cane
        candyCane(p, c);
        break;
    case 3: // star wand
        candyStick(p, 10);
        cairo_new_sub_path(cr);
        for (int i = 0; i < 10; ++i) {
            double a = M_PI / 2 + i * M_PI / 5, rr = i % 2 ? 15 : 35;
            cairo_line_to(cr, std::cos(a) * rr, 40 + std::sin(a) * rr);
        }
        cairo_close_path(cr);
        p.fillStroke(pal::yellow, 3);
        break;
    case 4: // heart pop
        candyStick(p, 10);
        cairo_move_to(cr, 0, 10);
        cairo_curve_to(cr, -50, 40, -30, 80, 0, 58);
        cairo_curve_to(cr, 30, 80, 50, 40, 0, 10);
        p.fillStroke(c, 3);
        break;
    case 5: // pretzel stick with sprinkles
        p.roundRect(-6, -76, 12, 148, 6);
        p.fillStroke(pal::woodDark, 2.5);
        for (int i = 0; i < 10; ++i) {
            p.rect(-5 + (i % 2) * 4, 0 + i * 7, 5, 3);
            p.fillStroke(pick(kBright, i + v), 0);
        }
        break;
    case 6: // paper umbrella
        p.line(0, -74, 0, 40, pal::woodDark, 4);
        cairo_move_to(cr, -60, 30);
        cairo_curve_to(cr, -50, 80, 50, 80, 60, 30);
        cairo_close_path(cr);
        p.fillStroke(c, 3);
        for (int i = -1; i <= 1; ++i)
            p.line(0, 62, i * 40, 30, c2, 3);
        break;
    default: // gum ball tower
        candyStick(p, 0);
        for (int i = 0; i < 3; ++i) {
            p.circle(0, 10 + i * 24, 16);
            p.fillStroke(pick(kBright, v + i), 2.5);
        }
        break;
    }
}

void candyRecipe(Painter& p, const ManifestRow& r) {
    int v = r.intArg("v", 1);
    if (listView(r)) {
        double k = fitScale(r, 160, 170);
        p.save();
        cairo_scale(p.cr(), k, k);
        candyShape(p, v);
        p.restore();
        return;
    }
    candyShape(p, v);
}

// ----- chocolate balls ---------------------------------------------------------------------

void ballShape(Painter& p, int v, double r) {
    Rgb c = pick(kChocs, v - 1);
    int deco = (v - 1) / 6 % 7;
    p.circle(0, 0, r);
    p.fillVertical(c.darker(0.25), c.lighter(0.3), -r, r, 2.5);
    p.ellipse(-r * 0.35, r * 0.4, r * 0.28, r * 0.16);
    p.fillStroke(pal::white.withAlpha(0.45), 0);
    if (deco == 1) {
        for (int i = 0; i < 8; ++i) {
            p.rect(std::cos(i * 2.4) * r * 0.55, std::sin(i * 2.4) * r * 0.55, r * 0.18, r * 0.07);
            p.fillStroke(pick(kBright, i), 0);
        }
    } else if (deco == 2) {
        for (int i = -1; i <= 1; ++i)
            p.line(-r * 0.7, i * r * 0.35, r * 0.7, i * r * 0.35 + r * 0.2, pal::white.withAlpha(0.8),
                   r * 0.08);
    } else if (deco == 3) {
        p.circle(0, r * 0.1, r * 0.3);
        p.fillStroke(pal::red, 1.5);
    } else if (deco == 4) {
        p.drops(0, 0, r * 1.1, 10, pal::yellow, unsigned(v), r * 0.07);
    } else if (deco == 5) {
        p.ellipse(0, r * 0.55, r * 0.7, r * 0.28);
        p.fillStroke(pal::white.darker(0.05), 1.5);
    } else if (deco == 6) {
        p.drops(0, 0, r * 1.1, 14, pal::chocDark, unsigned(v), r * 0.08);
    }
}

void ballRecipe(Painter& p, const ManifestRow& r) {
    int v = r.intArg("v", 1);
    ballShape(p, v, std::min(r.width, r.height) / 2.0 - 5);
}

// ----- chocolate candy --------------------------------------------------------------------
// Designed at 200 x 170 over the scoop: small candies scattered over the upper half of the ball.

void chocoCandyPiece(Painter& p, int shape, double x, double y, double s, const Rgb& c) {
    cairo_t* cr = p.cr();
    switch (shape) {
    case 0: // button candy
        p.ellipse(x, y, s, s * 0.7);
        p.fillVertical(c.darker(0.2), c.lighter(0.3), y - s, y + s, 2);
        break;
    case 1: // sprinkle
        p.save();
        p.rotateAbout(x, y, x * 7 + y * 3);
        p.roundRect(x - s, y - s * 0.3, s * 2, s * 0.6, s * 0.3);
        p.fillStroke(c, 1.5);
        p.restore();
        break;
    case 2: // heart
        cairo_move_to(cr, x, y - s);
        cairo_curve_to(cr, x - s * 1.6, y, x - s * 0.6, y + s * 1.4, x, y + s * 0.5);
        cairo_curve_to(cr, x + s * 0.6, y + s * 1.4, x + s * 1.6, y, x, y - s);
        p.fillStroke(c, 1.5);
        break;
    case 3: // star
        cairo_new_sub_path(cr);
        for (int i = 0; i < 10; ++i) {
            double a = M_PI / 2 + i * M_PI / 5, rr = i % 2 ? s * 0.45 : s * 1.1;
            cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr);
        }
        cairo_close_path(cr);
        p.fillStroke(c, 1.5);
        break;
    default: // chocolate square
        p.roundRect(x - s, y - s, s * 2, s * 2, s * 0.3);
        p.fillVertical(pal::chocDark, pal::chocLight, y - s, y + s, 1.5);
        break;
    }
}

// The list's second page (items from this one on) holds chocolate-dipped candies instead of sugar-coated
// ones, so the two pages look plainly different.
constexpr int kFirstDipped = 21;

void chocoCandyShape(Painter& p, int v, bool list) {
    int shape = (v - 1) % 5;
    int scheme = (v - 1) / 5; // 8 colour schemes
    const bool dipped = v >= kFirstDipped;
    int count = list ? 7 : 16;
    for (int i = 0; i < count; ++i) {
        double a = i * 2.39996 + scheme;
        double rr = list ? 16 + (i % 3) * 14 : 20 + (i % 4) * 18;
        double x = std::cos(a) * rr * (list ? 1.3 : 1.1),
               y = (list ? 0 : 24) + std::sin(a) * rr * (list ? 0.8 : 0.6);
        Rgb c = scheme % 2 ? pick(kBright, i + scheme) : pick(kBright, scheme * 3 + (i % 3));
        double size = list ? 9 : 9 + (i % 2) * 2;
        if (!dipped) {
            chocoCandyPiece(p, shape, x, y, size, c);
            continue;
        }
        // a chocolate piece (dark, milk or white by turns) with a drizzle of the bright colour across it
        chocoCandyPiece(p, shape, x, y, size, pick(kChocs, (i + scheme) % 3 == 2 ? 3 : (i + scheme) % 3));
        cairo_move_to(p.cr(), x - size * 0.7, y - size * 0.1);
        cairo_curve_to(p.cr(), x - size * 0.3, y + size * 0.4, x + size * 0.2, y - size * 0.4, x + size * 0.7,
                       y + size * 0.1);
        p.colour(c);
        cairo_set_line_width(p.cr(), size * 0.3);
        cairo_stroke(p.cr());
    }
}

void chocoCandyRecipe(Painter& p, const ManifestRow& r) {
    int v = r.intArg("v", 1);
    if (listView(r)) {
        double k = fitScale(r, 140, 120);
        p.save();
        cairo_scale(p.cr(), k, k);
        p.ellipse(0, 0, 64, 50); // a dish: cream for the sugar-coated page, pink for the dipped one
        p.fillStroke(v >= kFirstDipped ? pal::pink.lighter(0.45) : pal::cream, 2.5, pal::steelDark);
        chocoCandyShape(p, v, true);
        p.restore();
        return;
    }
    chocoCandyShape(p, v, false);
}

} // namespace

void addToppingRecipes(std::map<std::string, Recipe>& t) {
    t["cup"] = cupRecipe;
    t["cream_top"] = creamRecipe;
    t["choc_top"] = chocRecipe;
    t["candy_top"] = candyRecipe;
    t["ball_top"] = ballRecipe;
    t["choco_candy_top"] = chocoCandyRecipe;
}

} // namespace assetgen
