/*
 * Draws kitchen objects, text and liquids as cairo vector paths, coloured from a shared palette.
 * The constructor sets up a y-up design space once, and later drawing relies on that transform.
 * Work goes in pairs: a shape call such as roundRect or ellipse adds to the context's current
 * path, then fillStroke or fillVertical paints that path and empties it. Objects are built back to
 * front, so later parts hide the edges of earlier ones. The tiltable ones wrap themselves in save,
 * rotateAbout and restore, so that their rotation does not leak into the next object.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Rgb hex(unsigned v, double a) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, a};
}

namespace pal {
// These are filled by calls to hex at start-up, so a static initialiser in another source file
// must not count on them being ready. Water, glass and frost carry an alpha below 1 and let what
// lies beneath show through.
const Rgb outline = hex(0x3b2620), white = hex(0xffffff), cream = hex(0xfff6e4), vanilla = hex(0xfbe7b5),
          chocDark = hex(0x4a2715), choc = hex(0x6e3b1f), chocLight = hex(0x9a5b34), chocMilk = hex(0xb07a52),
          peach = hex(0xffb07a), peachDeep = hex(0xf07c3e), peachLight = hex(0xffd3ad),
          peachMilk = hex(0xffcfa6), orange = hex(0xf5892a), milk = hex(0xfdf8ee),
          water = hex(0xa8dcf5, 0.85), steel = hex(0xc9d3dc), steelDark = hex(0x7d8b97),
          glass = hex(0xdff3fb, 0.55), red = hex(0xe4473f), green = hex(0x4dbb5a), blue = hex(0x3f8fd9),
          yellow = hex(0xffd24a), pink = hex(0xf59ac0), mint = hex(0x9fe0c3), wood = hex(0xc98c55),
          woodDark = hex(0x8f5a32), tile = hex(0xe9f4f1), wall = hex(0xfbead3), fridge = hex(0xf2f6fa),
          fridgeDark = hex(0xb8c4cf), ovenBody = hex(0xd84f3f), ovenDark = hex(0x38302e),
          powderPlain = hex(0xefe2c8), banana = hex(0xf7e27c), frost = hex(0xe8f6ff, 0.8);
} // namespace pal

// Names are matched exactly. "peach_mix" is computed rather than stored: halfway between peachDeep
// (240, 124, 62) and peach (255, 176, 122), about (247, 150, 92). "none" has its own colour and
// does not fall through to vanilla.
Rgb contentColour(const std::string& n) {
    if (n == "choc" || n == "choc_powder") return pal::choc;
    if (n == "peach" || n == "peach_powder") return pal::peach;
    if (n == "water") return pal::water;
    if (n == "milk") return pal::milk;
    if (n == "choc_milk") return pal::chocMilk;
    if (n == "peach_milk") return pal::peachMilk;
    if (n == "choc_mix") return pal::chocLight;
    if (n == "peach_mix") return pal::peachDeep.mix(pal::peach, 0.5);
    if (n == "cream" || n == "cream_swirl") return pal::cream;
    if (n == "baked") return hex(0xd9a05b);
    if (n == "banana") return pal::banana;
    if (n == "none") return pal::powderPlain;
    return pal::vanilla;
}

// Any value other than "peach" counts as chocolate. The result for "choc" is chocLight, whereas
// contentColour gives the darker choc for the same word.
Rgb flavourColour(const std::string& f) {
    return f == "peach" ? pal::peach : pal::chocLight;
}
Rgb flavourDark(const std::string& f) {
    return f == "peach" ? pal::peachDeep : pal::chocDark;
}

// The order of the three transforms matters: move to the pixel centre, flip y, then shift the
// design point (ax, ay) onto that centre. With w 200, h 100 and the design point (50, 20), that
// point lands on pixel (100, 50), and (50, 30) lands higher, on (100, 40). The transform stays on
// the context, so a second Painter on the same context would stack its own on top.
Painter::Painter(cairo_t* cr, int w, int h, double ax, double ay) : cr_(cr), w_(w), h_(h), ax_(ax), ay_(ay) {
    cairo_translate(cr_, w / 2.0, h / 2.0);
    cairo_scale(cr_, 1, -1);
    cairo_translate(cr_, -ax, -ay);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// Moves the pivot to the origin, turns, and moves back. Positive angles look counter-clockwise
// only because the constructor flipped y. The change lasts until the enclosing restore, so callers
// save first.
void Painter::rotateAbout(double x, double y, double deg) {
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, deg * M_PI / 180.0);
    cairo_translate(cr_, -x, -y);
}

// The path has to survive the fill to be stroked, hence fill_preserve; either branch leaves it
// empty for the next shape. The stroke is centred on the edge, so half of lineWidth lies outside
// the shape.
void Painter::fillStroke(const Rgb& c, double lineWidth, const Rgb& stroke) {
    colour(c);
    if (lineWidth > 0) {
        cairo_fill_preserve(cr_);
        colour(stroke);
        cairo_set_line_width(cr_, lineWidth);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
}

// The gradient is fixed in the coordinates in force at the call, so it tilts along with a rotated
// object. Beyond y0 and y1 the end colours simply continue, so the range need not match the shape
// exactly.
void Painter::fillVertical(const Rgb& low, const Rgb& high, double y0, double y1, double lineWidth) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, low.r, low.g, low.b, low.a);
    cairo_pattern_add_color_stop_rgba(p, 1, high.r, high.g, high.b, high.a);
    cairo_set_source(cr_, p);
    if (lineWidth > 0) {
        cairo_fill_preserve(cr_);
        colour(pal::outline);
        cairo_set_line_width(cr_, lineWidth);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
    // The context holds its own reference to the pattern while it is the source, so this releases
    // only the one taken at creation.
    cairo_pattern_destroy(p);
}

void Painter::rect(double x, double y, double w, double h) {
    cairo_rectangle(cr_, x, y, w, h);
}

void Painter::roundRect(double x, double y, double w, double h, double r) {
    // The radius may not exceed half the shorter side, or the corner arcs would overlap. A 10 x 6
    // box asked for radius 20 gets 3 and becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo would draw a straight line from the previous current point to
    // the first arc. The straight sides need no calls of their own, as each arc is joined to the
    // one before.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Painter::ellipse(double x, double y, double rx, double ry) {
    // Scaling by zero would put the cairo context into an error state and stop all later drawing.
    // A skipped ellipse adds nothing to the path, so a fill that follows paints nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // Restoring drops the scale but keeps the path. A later stroke therefore has an even width
    // instead of being stretched with the ellipse.
    cairo_restore(cr_);
}

void Painter::line(double x0, double y0, double x1, double y1, const Rgb& c, double width) {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    colour(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

// One curve is stroked three times, each narrower: a dark edge, the body and a pale highlight. At
// width 10 the strokes are 13, 10 and 2.5 wide, which leaves 1.5 of edge on each side. With bend 0
// and x0 equal to x1 the stream is straight.
void Painter::stream(double x0, double y0, double x1, double y1, double width, const Rgb& c, double bend) {
    double mx = (x0 + x1) / 2 + bend, my = (y0 + y1) / 2;
    cairo_move_to(cr_, x0, y0);
    cairo_curve_to(cr_, mx, y0, mx, my, x1, y1);
    colour(c.darker(0.15));
    cairo_set_line_width(cr_, width + 3);
    cairo_stroke_preserve(cr_);
    colour(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke_preserve(cr_);
    colour(c.lighter(0.4).withAlpha(0.6));
    cairo_set_line_width(cr_, std::max(1.0, width * 0.25));
    cairo_stroke(cr_);
}

void Painter::text(const std::string& s, double x, double y, double size, const Rgb& fill,
                   const Rgb& strokeColour, double stroke, double maxWidth) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    // Undoes the y flip locally, since glyphs would otherwise come out upside down. From here to
    // the restore, y grows downwards, as the text extents expect.
    cairo_scale(cr_, 1, -1);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // Outlines and advances unhinted: the words are laid out the same at every density.
    cairo_font_options_t* unhinted = cairo_font_options_create();
    cairo_font_options_set_hint_style(unhinted, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(unhinted, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, unhinted);
    cairo_font_options_destroy(unhinted);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    // Scales the size so that the ink plus the outline fits. Ink 190 wide with stroke 10 and
    // maxWidth 105 is scaled by 95/190, giving 95 + 10 = 105. The last test avoids dividing by
    // zero for text without ink, such as spaces.
    if (maxWidth > 0 && ext.width + stroke > maxWidth && ext.width > 0) {
        size *= (maxWidth - stroke) / ext.width;
        cairo_set_font_size(cr_, size);
        // Measured again because the centring below needs the extents of the new size.
        cairo_text_extents(cr_, s.c_str(), &ext);
    }
    // Centres the visible ink rather than the advance box. With width 40 and x_bearing 2 the pen
    // starts at -22, so the ink runs from -20 to 20.
    cairo_move_to(cr_, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr_, s.c_str());
    // The outline goes first and the fill covers its inner half, so letters keep their full
    // weight. Half of the stroke shows on each side, which is why the fit test adds `stroke` once.
    if (stroke > 0) {
        colour(strokeColour);
        cairo_set_line_width(cr_, stroke);
        cairo_stroke_preserve(cr_);
    }
    colour(fill);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// ----- shared objects -----------------------------------------------------------------

namespace {
// Body outline of a bowl below its rim ellipse (front half of the rim, sides, flat foot).
void bowlBodyPath(cairo_t* cr, double x, double rimY, double rx, double ry, double bottom) {
    // Only builds the path, and expects it to be empty on entry; the caller paints it. The sides
    // start and end at the rim's widest points, x - rx and x + rx.
    cairo_move_to(cr, x - rx, rimY);
    cairo_curve_to(cr, x - rx, rimY - (rimY - bottom) * 0.7, x - rx * 0.6, bottom, x - rx * 0.4, bottom);
    cairo_line_to(cr, x + rx * 0.4, bottom);
    cairo_curve_to(cr, x + rx * 0.6, bottom, x + rx, rimY - (rimY - bottom) * 0.7, x + rx, rimY);
    // lower (front) half of the rim ellipse, right to left
    cairo_save(cr);
    cairo_translate(cr, x, rimY);
    cairo_scale(cr, rx, ry);
    // Starts exactly where the right side ended, so no joining line appears. Following the front
    // of the rim leaves the opening uncovered, and the inside painted earlier stays visible.
    cairo_arc_negative(cr, 0, 0, 1, 0, -M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}
} // namespace

// Repeats the rim and bottom formulas of bowl, so the two must change together or the content will
// drift out of the opening.
void Painter::bowlContent(double x, double y, double w, double h, const std::string& content, double level) {
    double rx = w / 2 - 4, ry = h * 0.2;
    double rimY = y + h / 2 - ry - 3;
    double bottom = y - h / 2 + 3;
    if (level <= 0) return;
    double depth = rimY - bottom;
    // The surface sinks by up to three quarters of the depth as the level falls, and k narrows it
    // to suit the tapering sides.
    double cyy = rimY - depth * (1 - level) * 0.75;
    double k = 0.72 + 0.28 * level;
    // content too low to show more than a sliver over the front rim is left out: a thin line under the lip
    // reads as a flaw, not as content
    constexpr double kLeastSeen = 6;
    // Compares the surface's far edge with the near edge of the opening. For w 200 and h 100, ry
    // is 20 and the depth 74: level 0.5 shows 13.76 + 16 - 27.75, about 2, and is skipped, while
    // level 0.75 shows about 17 and is drawn.
    if (cyy + (ry - 4) * k - (rimY - (ry - 4)) < kLeastSeen) return;
    Rgb c = contentColour(content);
    cairo_save(cr_);
    ellipse(x, rimY, rx - 6, ry - 4);
    // Limits the content to the opening, so a low surface cannot spill across the front wall. The
    // clip ends at the restore.
    cairo_clip(cr_);
    ellipse(x, cyy, (rx - 6) * k, (ry - 4) * k);
    fillStroke(c, 0);
    ellipse(x - rx * 0.25, cyy + ry * 0.25 * k, rx * 0.25 * k, ry * 0.18 * k);
    fillStroke(c.lighter(0.35).withAlpha(0.7), 0);
    cairo_restore(cr_);
}

// Back paints the opening and content, Front the wall and lip, and Whole both in that order.
// Calling Back, drawing a tool, then calling Front with the same geometry puts the tool inside the
// bowl. Front ignores content and level.
void Painter::bowl(double x, double y, double w, double h, const std::string& content, double level,
                   Part part, const Rgb& body) {
    double rx = w / 2 - 4, ry = h * 0.2;
    double rimY = y + h / 2 - ry - 3;
    double bottom = y - h / 2 + 3;
    if (part != Part::Front) {
        ellipse(x, rimY, rx, ry);
        fillStroke(body.darker(0.35), 3);
        if (!content.empty() && level > 0) bowlContent(x, y, w, h, content, level);
    }
    if (part != Part::Back) {
        bowlBodyPath(cr_, x, rimY, rx, ry, bottom);
        fillVertical(body.darker(0.15), body.lighter(0.2), bottom, rimY, 3);
        // highlight and a stripe band
        cairo_move_to(cr_, x - rx * 0.75, rimY - ry * 1.2);
        cairo_curve_to(cr_, x - rx * 0.7, rimY - (rimY - bottom) * 0.6, x - rx * 0.5, bottom + 15,
                       x - rx * 0.35, bottom + 10);
        // The square root makes the highlight fade more slowly than the body: a body alpha of 0.25
        // still gives 0.275.
        colour(pal::white.withAlpha(0.55 * std::sqrt(body.a)));
        cairo_set_line_width(cr_, 6);
        cairo_stroke(cr_);
        // front lip
        cairo_save(cr_);
        cairo_translate(cr_, x, rimY);
        cairo_scale(cr_, rx, ry);
        cairo_arc_negative(cr_, 0, 0, 1, 0, -M_PI);
        cairo_restore(cr_);
        // The lip is forced opaque, so the rim stays readable even on a translucent bowl.
        colour(body.lighter(0.5).withAlpha(1));
        cairo_set_line_width(cr_, 5);
        cairo_stroke(cr_);
    }
}

// Everything is drawn in the rotated frame, so the content's surface tilts with the bowl instead
// of staying horizontal.
void Painter::smallBowl(double x, double y, double w, double h, const Rgb& content, double level, double deg,
                        const Rgb& body) {
    save();
    rotateAbout(x, y, deg);
    double rx = w / 2 - 3, ry = h * 0.2;
    double rimY = y + h / 2 - ry - 2;
    double bottom = y - h / 2 + 2;
    ellipse(x, rimY, rx, ry);
    fillStroke(body.darker(0.3), 3);
    if (level > 0) {
        // This inner save exists for the clip alone. It has to end before the wall is drawn, while
        // the rotation must last until the outer restore.
        save();
        ellipse(x, rimY, rx - 4, ry - 3);
        cairo_clip(cr_);
        // At level 0.5 the surface sits half of ry below the rim, with its radii scaled by 0.8.
        ellipse(x, rimY - (1 - level) * ry, (rx - 4) * (0.6 + 0.4 * level), (ry - 3) * (0.6 + 0.4 * level));
        fillStroke(content, 0);
        restore();
    }
    bowlBodyPath(cr_, x, rimY, rx, ry, bottom);
    fillVertical(body.darker(0.15), body.lighter(0.25), bottom, rimY, 3);
    line(x - rx * 0.6, rimY - ry * 1.3, x - rx * 0.35, bottom + 8, pal::white.withAlpha(0.5), 4);
    restore();
}

// Has three looks: "peach", "choc", and a plain powder pack for any other flavour. This differs
// from bottle, where everything but "peach" is chocolate.
void Painter::pack(double x, double y, double w, double h, const std::string& f, double deg, double fill) {
    save();
    rotateAbout(x, y, deg);
    Rgb c = f == "peach" ? pal::peach : f == "choc" ? pal::chocLight : pal::powderPlain;
    Rgb d = f == "peach" ? pal::peachDeep : f == "choc" ? pal::chocDark : pal::woodDark;
    double l = x - w / 2, b = y - h / 2;
    // A width of 90 or less gives 2, 120 gives about 2.7, and 135 or more gives 3.
    double lw = std::clamp(w / 45.0, 2.0, 3.0); // outlines thin out on a small pack
    // bag body, slightly wider at the bottom, crimped top
    cairo_move_to(cr_, l + 6, b);
    cairo_line_to(cr_, l + w - 6, b);
    cairo_curve_to(cr_, l + w + 2, b + h * 0.4, l + w - 2, b + h * 0.8, l + w - 8, b + h * 0.86);
    cairo_line_to(cr_, l + 8, b + h * 0.86);
    cairo_curve_to(cr_, l + 2, b + h * 0.8, l - 2, b + h * 0.4, l + 6, b);
    cairo_close_path(cr_);
    fillVertical(c.darker(0.1), c.lighter(0.3), b, b + h, lw);
    // crimp band
    rect(l + 8, b + h * 0.86, w - 16, h * 0.12);
    fillStroke(d, lw);
    // Six ticks make five gaps, hence the division by 5. They run from 14 inside the left edge to
    // 14 inside the right edge.
    for (int i = 0; i < 6; ++i)
        line(l + 14 + i * (w - 28) / 5.0, b + h * 0.87, l + 14 + i * (w - 28) / 5.0, b + h * 0.97,
             d.lighter(0.4), 2);
    // label: a round badge with a flavour icon
    circle(x, b + h * 0.45, w * 0.28);
    fillStroke(pal::cream, lw);
    if (f == "peach") {
        circle(x, b + h * 0.43, w * 0.16);
        fillStroke(pal::peach, 2.5);
        ellipse(x + w * 0.08, b + h * 0.55, w * 0.07, w * 0.035);
        fillStroke(pal::green, 2);
    } else {
        roundRect(x - w * 0.15, b + h * 0.35, w * 0.3, w * 0.22, 4);
        fillStroke(f == "choc" ? pal::choc : pal::powderPlain, 2.5);
        line(x, b + h * 0.35, x, b + h * 0.35 + w * 0.22, pal::chocDark, 2);
    }
    // level window shows how full the pack is
    double lv = std::clamp(fill, 0.0, 1.0);
    rect(l + w * 0.2, b + h * 0.1, w * 0.6, h * 0.12);
    fillStroke(pal::white.withAlpha(0.6), 2);
    if (lv > 0) {
        // The bar grows from left to right, inset by 2 so the window's frame stays visible. For w
        // 100 the window is 60 wide, and fill 0.5 gives a bar of (60 - 4) * 0.5 = 28.
        rect(l + w * 0.2 + 2, b + h * 0.1 + 2, (w * 0.6 - 4) * lv, h * 0.12 - 4);
        fillStroke(f == "peach" ? pal::peachDeep : f == "choc" ? pal::choc : pal::wood, 0);
    }
    restore();
}

// The point (x, y) is the tip of the wires and also the pivot, so changing deg swings the handle
// while the tip stays put.
void Painter::whisk(double x, double y, double len, double deg, double spin) {
    save();
    rotateAbout(x, y, deg);
    double wireLen = len * 0.55;
    double hx = x + wireLen; // where the wires meet the handle
    // wire loops (spin changes their apparent width)
    for (int i = 0; i < 4; ++i) {
        double phase = spin + i * M_PI / 4;
        // `spin` is in radians, and the four loops are an eighth of a turn apart. For len 100, ry
        // ranges from 3 to 14; the added 3 keeps a loop seen edge-on from collapsing into a line.
        double ry = len * 0.11 * std::fabs(std::cos(phase)) + 3;
        cairo_move_to(cr_, hx, y);
        cairo_curve_to(cr_, hx - wireLen * 0.5, y + ry * 1.6, x - 4, y + ry, x, y);
        cairo_curve_to(cr_, x - 4, y - ry, hx - wireLen * 0.5, y - ry * 1.6, hx, y);
        colour(i % 2 ? pal::steelDark : pal::steel.darker(0.1));
        cairo_set_line_width(cr_, 3.5);
        cairo_stroke(cr_);
    }
    // handle
    roundRect(hx - 4, y - len * 0.06, len * 0.45, len * 0.12, len * 0.06);
    fillVertical(pal::red.darker(0.2), pal::red.lighter(0.2), y - len * 0.06, y + len * 0.06, 3);
    circle(x + len - len * 0.06, y, len * 0.025);
    fillStroke(pal::white, 2);
    restore();
}

void Painter::electricMixer(double x, double y, double h, double deg, double spin, bool switchDrawn) {
    save();
    rotateAbout(x, y, deg);
    double w = h * 0.62;
    double bodyB = y - h * 0.08;
    // beaters
    for (int i = -1; i <= 1; i += 2) {
        double bx = x + i * w * 0.16;
        line(bx, bodyB, bx, y - h * 0.42, pal::steelDark, 4);
        // Adding i sets the two beaters 2 radians apart, so they do not widen and narrow in step.
        double k = std::fabs(std::cos(spin + i));
        ellipse(bx, y - h * 0.44, w * 0.1 * k + 3, h * 0.06);
        colour(pal::steel);
        cairo_set_line_width(cr_, 3);
        cairo_stroke(cr_);
    }
    // body with handle loop
    cairo_move_to(cr_, x - w / 2, bodyB);
    cairo_line_to(cr_, x + w / 2, bodyB);
    cairo_curve_to(cr_, x + w / 2 + 6, y + h * 0.15, x + w * 0.3, y + h * 0.24, x, y + h * 0.24);
    cairo_curve_to(cr_, x - w * 0.45, y + h * 0.24, x - w / 2 - 4, y + h * 0.1, x - w / 2, bodyB);
    cairo_close_path(cr_);
    fillVertical(pal::mint.darker(0.15), pal::mint.lighter(0.3), bodyB, y + h * 0.24, 3);
    cairo_move_to(cr_, x - w * 0.3, y + h * 0.2);
    cairo_curve_to(cr_, x - w * 0.25, y + h * 0.52, x + w * 0.35, y + h * 0.52, x + w * 0.4, y + h * 0.18);
    colour(pal::outline);
    cairo_set_line_width(cr_, 14);
    // Keeps the handle's curve for a second, narrower stroke: 9 over 14 leaves an outline of 2.5
    // on each side.
    cairo_stroke_preserve(cr_);
    colour(pal::mint.darker(0.1));
    cairo_set_line_width(cr_, 9);
    cairo_stroke(cr_);
    if (switchDrawn) {
        roundRect(x - w * 0.15, y + h * 0.05, w * 0.3, h * 0.08, 4);
        fillStroke(pal::steelDark, 2);
    }
    restore();
}

void Painter::bottle(double x, double y, double h, const std::string& f, bool cap, double deg, double fill) {
    save();
    rotateAbout(x, y, deg);
    double w = h * 0.5;
    double b = y - h / 2;
    Rgb liquid = f == "peach" ? pal::peachDeep : pal::choc;
    cairo_move_to(cr_, x - w / 2, b + 8);
    cairo_curve_to(cr_, x - w / 2, b, x + w / 2, b, x + w / 2, b + 8);
    cairo_line_to(cr_, x + w / 2, b + h * 0.55);
    cairo_curve_to(cr_, x + w / 2, b + h * 0.68, x + w * 0.18, b + h * 0.7, x + w * 0.18, b + h * 0.78);
    cairo_line_to(cr_, x + w * 0.18, b + h * 0.88);
    cairo_line_to(cr_, x - w * 0.18, b + h * 0.88);
    cairo_line_to(cr_, x - w * 0.18, b + h * 0.78);
    cairo_curve_to(cr_, x - w * 0.18, b + h * 0.7, x - w / 2, b + h * 0.68, x - w / 2, b + h * 0.55);
    cairo_close_path(cr_);
    fillStroke(pal::glass.withAlpha(0.8), 3);
    double lv = std::clamp(fill, 0.0, 1.0);
    if (lv > 0) {
        // A full bottle reaches b + h * 0.55, where the shoulder begins, so liquid never enters
        // the neck. For h 100 and fill 0.5 the column is 25 high, starting 5 above the base.
        rect(x - w / 2 + 4, b + 5, w - 8, (h * 0.55 - 5) * lv);
        fillStroke(liquid, 0);
    }
    // label
    roundRect(x - w / 2 + 5, b + h * 0.2, w - 10, h * 0.22, 5);
    fillStroke(pal::cream, 2.5);
    if (f == "peach") {
        circle(x, b + h * 0.31, w * 0.16);
        fillStroke(pal::peach, 2);
    } else {
        roundRect(x - w * 0.18, b + h * 0.26, w * 0.36, h * 0.1, 3);
        fillStroke(pal::choc, 2);
    }
    line(x - w * 0.3, b + h * 0.5, x - w * 0.3, b + h * 0.08, pal::white.withAlpha(0.6), 4);
    if (cap) {
        // Starts slightly below the neck's top at 0.88 of h, so the cap overlaps the glass and
        // leaves no gap.
        roundRect(x - w * 0.24, b + h * 0.84, w * 0.48, h * 0.15, 4);
        fillStroke(pal::red, 3);
    }
    restore();
}

void Painter::saltShaker(double x, double y, double h, double deg) {
    save();
    rotateAbout(x, y, deg);
    double w = h * 0.52, b = y - h / 2;
    roundRect(x - w / 2, b, w, h * 0.72, 12);
    fillStroke(pal::glass.withAlpha(0.85), 3);
    roundRect(x - w / 2 + 5, b + 5, w - 10, h * 0.5, 8);
    fillStroke(pal::white, 0);
    for (int i = 0; i < 8; ++i) {
        // Integer division splits the eight grains into two rows of four, and i % 4 gives the
        // column.
        const int row = i / 4;
        circle(x - w * 0.3 + (i % 4) * w * 0.2, b + h * (0.15 + 0.12 * row), 1.8);
        fillStroke(pal::steel, 0);
    }
    cairo_move_to(cr_, x - w / 2, b + h * 0.72);
    cairo_line_to(cr_, x + w / 2, b + h * 0.72);
    // The curve rises only three quarters of the way to its control points, so the dome peaks at
    // about b + h * 0.93. The holes at 0.86 lie inside it.
    cairo_curve_to(cr_, x + w / 2, b + h, x - w / 2, b + h, x - w / 2, b + h * 0.72);
    cairo_close_path(cr_);
    fillVertical(pal::steelDark, pal::steel.lighter(0.3), b + h * 0.72, b + h, 3);
    for (int i = -1; i <= 1; ++i) {
        circle(x + i * w * 0.18, b + h * 0.86, 2.2);
        fillStroke(pal::outline, 0);
    }
    restore();
}

// A null `content` means an empty tub with no coloured dot on its label; with content at level 0
// the dot still appears. The pointer is only read during the call.
void Painter::container(double x, double y, double w, double h, const Rgb* content, double level,
                        bool withLid, bool frost) {
    double l = x - w / 2 + 8, b = y - h / 2 + 4;
    double bw = w - 16, bh = h * 0.72;
    Rgb body = pal::blue.lighter(0.55);
    // inside back
    roundRect(l + 6, b + bh - 22, bw - 12, 30, 10);
    fillStroke(body.darker(0.3), 3);
    if (content && level > 0) {
        // the ice cream fills the tub and, when full, heaps a little over its rim
        save();
        // The clip reaches 20 above the rim to leave room for the heap. At level 1 the heap's top
        // is 14 above the rim, at level 0.5 only 1; whatever lies lower is hidden by the wall
        // drawn afterwards.
        rect(l + 4, b + 4, bw - 8, bh + 16);
        cairo_clip(cr_);
        roundRect(l + 8, b + bh - 22 - (1 - level) * 18, bw - 16, 28, 10);
        fillStroke(*content, 0);
        ellipse(x, b + bh + 2 - (1 - level) * 18, bw / 2 - 12, 4 + 8 * level);
        fillStroke(*content, 2, content->darker(0.25));
        for (int i = 0; i < 5; ++i) {
            circle(l + 30 + i * (bw - 60) / 4.0, b + bh + 2 - (1 - level) * 18, 5);
            fillStroke(content->lighter(0.25), 0);
        }
        restore();
    }
    // tub wall (trapezoid)
    cairo_move_to(cr_, l, b + bh);
    cairo_line_to(cr_, l + bw, b + bh);
    cairo_line_to(cr_, l + bw - 14, b);
    cairo_line_to(cr_, l + 14, b);
    cairo_close_path(cr_);
    fillVertical(body.darker(0.1), body.lighter(0.3), b, b + bh, 3);
    rect(l + 30, b + bh * 0.3, bw - 60, bh * 0.3);
    fillStroke(pal::white.withAlpha(0.85), 2);
    if (content) {
        circle(x, b + bh * 0.45, bh * 0.1);
        fillStroke(*content, 2);
    }
    // The lid spans from 2 below the rim to 30 above it, enough to cover the highest heap.
    if (withLid) lid(x, b + bh + 14, w - 10, 32);
    if (frost) {
        // frost settles on the tub's wall only, never on the ice cream heaped over the rim where the scoop
        // digs
        for (int i = 0; i < 14; ++i) {
            // The remainders scatter the spots without random numbers, so the pattern is the same
            // on each run. The margins hold even the largest spot, radius 5, within the slanted
            // wall. Both divisors must stay positive, which takes w above 60 and h above about 22.
            double fx = l + 22 + std::fmod(i * 37.0, bw - 44), fy = b + 8 + std::fmod(i * 23.0, bh - 16);
            circle(fx, fy, 3 + (i % 3));
            fillStroke(pal::frost, 0);
        }
    }
}

void Painter::lid(double x, double y, double w, double h) {
    roundRect(x - w / 2, y - h / 2, w, h, h / 2.5);
    fillVertical(pal::pink.darker(0.15), pal::pink.lighter(0.3), y - h / 2, y + h / 2, 3);
    // The knob overlaps the lid by 2 and rises above it, so the whole drawing is taller than h:
    // for h 32 it ends about 25 above y, not 16.
    roundRect(x - w * 0.12, y + h / 2 - 2, w * 0.24, h * 0.35, 5);
    fillStroke(pal::pink.darker(0.25), 2.5);
}

// The pivot is the centre of the scoop's bowl. For len 100, r is 16 and the handle ends about 90
// from the pivot. A null `ball` draws the scoop empty.
void Painter::scoop(double x, double y, double len, double deg, const Rgb* ball) {
    save();
    rotateAbout(x, y, deg);
    double r = len * 0.16;
    // handle
    roundRect(x + r * 0.6, y - len * 0.05, len - r * 1.2, len * 0.1, len * 0.05);
    fillVertical(pal::blue.darker(0.2), pal::blue.lighter(0.3), y - len * 0.05, y + len * 0.05, 3);
    // bowl of the scoop
    ellipse(x, y, r, r * 0.75);
    fillVertical(pal::steelDark, pal::steel.lighter(0.3), y - r, y + r, 3);
    if (ball) {
        circle(x, y + r * 0.55, r * 1.15);
        // The gradient limits match the ball's own edges: its centre at 0.55 r minus and plus its
        // radius of 1.15 r gives -0.6 r and 1.7 r.
        fillVertical(ball->darker(0.2), ball->lighter(0.25), y - r * 0.6, y + r * 1.7, 3);
        circle(x - r * 0.35, y + r * 0.95, r * 0.25);
        fillStroke(pal::white.withAlpha(0.5), 0);
    }
    restore();
}

void Painter::iceBall(double x, double y, double rx, double ry, const std::string& f) {
    Rgb c = f == "peach" ? pal::peach : pal::chocLight;
    // wavy bottom edge like a scooped ball
    cairo_new_sub_path(cr_);
    for (int i = 0; i <= 64; ++i) {
        double a = 2 * M_PI * i / 64.0;
        // Ripples only the lower part, by at most 6 percent either way. At the very bottom sin(a *
        // 9) is -1, so the edge lies at 0.94 of ry.
        double k = (std::sin(a) < -0.2) ? 1.0 + 0.06 * std::sin(a * 9) : 1.0;
        double px = x + rx * std::cos(a) * k, py = y + ry * std::sin(a) * k;
        if (i == 0)
            cairo_move_to(cr_, px, py);
        else
            cairo_line_to(cr_, px, py);
    }
    cairo_close_path(cr_);
    fillVertical(c.darker(0.25), c.lighter(0.2), y - ry, y + ry, 3);
    ellipse(x - rx * 0.35, y + ry * 0.4, rx * 0.25, ry * 0.16);
    fillStroke(pal::white.withAlpha(0.45), 0);
    if (f == "peach") {
        for (int i = 0; i < 6; ++i) {
            // Steps of 1.1 radians take the six pieces from 0 to 5.5, just under a full turn, so
            // none lands on the first. The chocolate branch does the same from an offset of 0.4,
            // with chips of a fixed size.
            double a = i * 1.1;
            ellipse(x + std::cos(a) * rx * 0.55, y + std::sin(a) * ry * 0.5, rx * 0.09, ry * 0.07);
            fillStroke(pal::peachDeep, 1.5);
        }
    } else {
        for (int i = 0; i < 6; ++i) {
            double a = i * 1.1 + 0.4;
            roundRect(x + std::cos(a) * rx * 0.55 - 4, y + std::sin(a) * ry * 0.5 - 3, 8, 6, 2);
            fillStroke(pal::chocDark, 0);
        }
    }
}

void Painter::drops(double x, double y, double spread, int count, const Rgb& c, unsigned seed, double size) {
    // Unsigned arithmetic wraps around by definition, so a given seed repeats the same drops.
    unsigned s = seed * 2654435761u + 12345u;
    for (int i = 0; i < count; ++i) {
        s = s * 1103515245u + 12345u;
        // Takes higher bits, as the lowest ones of such a generator repeat quickly. The result
        // lies from -0.5 to 0.499, so `spread` is the full side of a square: 40 puts centres
        // within about 20 of (x, y). Each drop uses two steps, so raising `count` adds drops
        // without moving the earlier ones.
        double dx = ((s >> 8) % 1000) / 1000.0 - 0.5;
        s = s * 1103515245u + 12345u;
        double dy = ((s >> 8) % 1000) / 1000.0 - 0.5;
        circle(x + dx * spread, y + dy * spread, size);
        fillStroke(c, 0);
    }
}

} // namespace assetgen
