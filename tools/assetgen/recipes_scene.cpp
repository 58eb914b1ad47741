// Recipes for backgrounds, the refrigerator, buttons, the title and other screen furniture.
//
// Sections: backgrounds; refrigerator; buttons and icons; title, banners and panels.
#include "recipes.h"

#include <cmath>

namespace assetgen {

namespace {

// ----- backgrounds --------------------------------------------------------------------

void wallTiles(Painter& p, double l, double b, double w, double h, const Rgb& a, const Rgb& c, double size) {
    p.rect(l, b, w, h);
    p.fillStroke(a, 0);
    for (double y = b; y < b + h; y += size)
        for (double x = l + (int((y - b) / size) % 2) * size / 2 - size; x < l + w; x += size) {
            p.roundRect(x + 2, y + 2, size - 4, size - 4, 4);
            p.fillStroke(c, 0);
        }
}

void windowShape(Painter& p, double x, double y, double w, double h) {
    p.roundRect(x - w / 2, y - h / 2, w, h, 10);
    p.fillStroke(pal::white, 6, pal::woodDark);
    p.roundRect(x - w / 2 + 10, y - h / 2 + 10, w - 20, h - 20, 6);
    p.fillVertical(pal::blue.lighter(0.6), pal::blue.lighter(0.3), y - h / 2, y + h / 2, 0);
    p.circle(x - w / 4, y + h / 6, 22);
    p.fillStroke(pal::white.withAlpha(0.9), 0);
    p.circle(x - w / 4 + 24, y + h / 6 + 6, 18);
    p.fillStroke(pal::white.withAlpha(0.9), 0);
    p.line(x, y - h / 2 + 10, x, y + h / 2 - 10, pal::white, 6);
    p.line(x - w / 2 + 10, y, x + w / 2 - 10, y, pal::white, 6);
}

// Design y of the counter's top edge: the wall runs down behind it, the table's picture ends there.
constexpr double kCounterTop = 266;
// Design y up to which the wall is tiled.
constexpr double kTilesTop = 440;

void kitchenWallRecipe(Painter& p, const ManifestRow&) {
    double l = p.left(), b = p.bottom(), w = p.width(), h = p.height();
    p.rect(l, b, w, h);
    p.fillVertical(pal::wall.darker(0.04), pal::wall.lighter(0.3), b, b + h, 0);
    wallTiles(p, l, b, w, kTilesTop - b, pal::tile.darker(0.05), pal::tile, 40);
    windowShape(p, 560, 620, 240, 170);
    // the long shelf that the small objects stand on (top at y 415)
    p.roundRect(300, 396, 705, 20, 6);
    p.fillVertical(pal::woodDark, pal::wood, 396, 416, 3);
    for (double x : {340.0, 960.0}) {
        cairo_move_to(p.cr(), x, 396);
        cairo_line_to(p.cr(), x, 360);
        cairo_line_to(p.cr(), x + 30, 396);
        cairo_close_path(p.cr());
        p.fillStroke(pal::woodDark, 3);
    }
    // hanging utensils for decoration
    for (int i = 0; i < 3; ++i) {
        double x = 790 + i * 60;
        p.line(x, 700, x, 640, pal::steelDark, 4);
        p.circle(x, 628, 14);
        p.fillStroke(pal::steel, 3);
    }
}

void kitchenTableRecipe(Painter& p, const ManifestRow& r) {
    // a canvas taller than the counter (the decoration scene's, which must reach the window's bottom after
    // that scene's scaling) stays transparent above the counter's top edge
    double l = p.left(), b = p.bottom(), w = p.width(), h = std::min(p.top(), kCounterTop) - b;
    bool deco = r.arg("v") == "deco";
    p.rect(l, b, w, h);
    if (deco) {
        p.fillVertical(pal::pink.darker(0.05), pal::pink.lighter(0.4), b, b + h, 0);
        for (double x = l; x < l + w; x += 64) {
            p.rect(x, b, 32, h - 20);
            p.fillStroke(pal::white.withAlpha(0.35), 0);
        }
    } else {
        p.fillVertical(pal::woodDark, pal::wood, b, b + h - 20, 0);
        for (int i = 1; i < 6; ++i)
            p.line(l, b + i * 40, l + w, b + i * 40 + 4, pal::woodDark.withAlpha(0.5), 2);
    }
    // front edge of the counter top
    p.rect(l, b + h - 26, w, 26);
    p.fillVertical(deco ? pal::pink.darker(0.2) : pal::woodDark.darker(0.1),
                   deco ? pal::white : pal::wood.lighter(0.3), b + h - 26, b + h, 0);
    p.line(l, b + h - 26, l + w, b + h - 26, pal::outline, 3);
}

void homeBgRecipe(Painter& p, const ManifestRow&) {
    double l = p.left(), b = p.bottom(), w = p.width(), h = p.height();
    p.rect(l, b, w, h);
    p.fillVertical(pal::pink.lighter(0.5), pal::blue.lighter(0.7), b, b + h, 0);
    // striped awning at the top; its outline starts above the picture, so the top row shows the stripes
    // (a screen drawn shorter than the picture carries that row up to its edge)
    constexpr double kAboveTop = 4;
    for (int i = 0; i < 16; ++i) {
        double x = l + i * w / 16;
        cairo_move_to(p.cr(), x, b + h + kAboveTop);
        cairo_line_to(p.cr(), x + w / 16, b + h + kAboveTop);
        cairo_line_to(p.cr(), x + w / 16, b + h - 70);
        cairo_curve_to(p.cr(), x + w / 16, b + h - 100, x, b + h - 100, x, b + h - 70);
        cairo_close_path(p.cr());
        p.fillStroke(i % 2 ? pal::white : pal::pink, 2);
    }
    // floor and counter
    p.rect(l, b, w, 120);
    p.fillVertical(pal::woodDark, pal::wood, b, b + 120, 0);
    for (int i = 0; i < 10; ++i) {
        p.circle(l + 60 + i * 105, b + 240 + (i % 3) * 160, 8 + (i % 4) * 3);
        p.fillStroke(pal::white.withAlpha(0.5), 0);
    }
}

void splashRecipe(Painter& p, const ManifestRow& r) {
    homeBgRecipe(p, r);
    // a big sundae in the middle
    p.iceBall(-60, 40, 110, 90, "choc");
    p.iceBall(70, 60, 110, 90, "peach");
    p.iceBall(0, 150, 100, 85, "vanilla");
    p.circle(0, 250, 22);
    p.fillStroke(pal::red, 3);
    cairo_move_to(p.cr(), -170, 10);
    cairo_line_to(p.cr(), 170, 10);
    cairo_line_to(p.cr(), 110, -210);
    cairo_line_to(p.cr(), -110, -210);
    cairo_close_path(p.cr());
    p.fillVertical(pal::blue.darker(0.1), pal::blue.lighter(0.4), -210, 10, 4);
    p.text("Ice Cream Maker", 0, -290, 64, pal::white, pal::outline, 8);
}

// ----- refrigerator ---------------------------------------------------------------------
// Design coordinates: body x 30..300, door handle near x 70, freezer compartment x 45..295, y 445..600;
// the refrigerator door opens to the right (x 300..400), the freezer door is hinged at the top.

void fridgeRecipe(Painter& p, const ManifestRow& r) {
    int n = r.intArg("n", 1);
    bool doorOpen = n >= 2 && n <= 4;
    bool freezerOpen = n == 3;
    double L = 30, R = 300, B = 110, T = 684;
    p.roundRect(L, B, R - L, T - B, 22);
    p.fillVertical(pal::fridgeDark, pal::fridge, B, T, 3.5);
    if (doorOpen) {
        // inside: light walls, shelves, the freezer compartment at the top
        p.roundRect(L + 12, B + 12, R - L - 24, T - B - 24, 14);
        p.fillVertical(hex(0xdcefff), pal::white, B, T, 2.5);
        for (int i = 0; i < 3; ++i)
            p.line(L + 14, B + 110 + i * 100, R - 14, B + 110 + i * 100, pal::fridgeDark, 4);
        for (int i = 0; i < 3; ++i) { // a few bottles and jars
            p.roundRect(L + 30 + i * 75, B + 114, 36, 60 + i * 8, 8);
            p.fillStroke(i == 1 ? pal::green.lighter(0.3) : pal::yellow.lighter(0.2), 2.5);
        }
        p.roundRect(45, 440, 250, 165, 10);
        p.fillStroke(freezerOpen ? hex(0xcfe8fb) : pal::blue.lighter(0.6), 3);
        if (freezerOpen) {
            p.roundRect(55, 450, 230, 145, 8);
            p.fillVertical(hex(0x9ccbea), hex(0xe6f5ff), 450, 595, 2);
            p.drops(170, 520, 200, 14, pal::white, 5, 3);
            // the freezer door swung up, seen edge-on along the compartment's top
            p.roundRect(45, 598, 250, 14, 6);
            p.fillStroke(pal::blue.lighter(0.4), 3);
        } else {
            p.roundRect(70, 490, 16, 60, 8);
            p.fillStroke(pal::steel, 2.5);
            p.text("*", 230, 540, 40, pal::blue, pal::white, 0);
        }
        // the refrigerator door, opened to the right, in perspective
        cairo_move_to(p.cr(), R - 2, B + 10);
        cairo_line_to(p.cr(), 398, B + 50);
        cairo_line_to(p.cr(), 398, T - 50);
        cairo_line_to(p.cr(), R - 2, T - 10);
        cairo_close_path(p.cr());
        p.fillVertical(pal::fridgeDark, pal::fridge, B, T, 3.5);
        for (int i = 0; i < 3; ++i) {
            p.rect(R + 10, B + 120 + i * 150, 70, 14);
            p.fillStroke(pal::fridgeDark.darker(0.1), 2);
        }
    } else {
        // closed: freezer door line, long handle on the left side
        p.line(L + 4, 430, R - 4, 430, pal::fridgeDark.darker(0.2), 3);
        p.roundRect(58, 350, 18, 160, 9);
        p.fillVertical(pal::steelDark, pal::steel.lighter(0.3), 350, 510, 2.5);
        p.roundRect(58, 470, 18, 110, 9);
        p.fillVertical(pal::steelDark, pal::steel.lighter(0.3), 470, 580, 2.5);
        // the gloss runs down the door's right side, clear of the handle on the left
        p.line(R - 34, T - 40, R - 34, T - 120, pal::white, 6);
        if (n == 5) { // freezing: frost on the door
            p.text("*", 200, 560, 60, pal::blue.lighter(0.2), pal::white, 3);
            p.drops(170, 300, 200, 18, pal::frost, 9, 4);
        }
    }
}

// ----- buttons and icons ---------------------------------------------------------------

Rgb namedColour(const std::string& n) {
    if (n == "green") return pal::green;
    if (n == "blue") return pal::blue;
    if (n == "red") return pal::red;
    if (n == "orange") return pal::orange;
    if (n == "grey") return pal::steelDark;
    return pal::pink;
}

void arrowShape(Painter& p, double x, double y, double s, double dir) { // dir: 1 right, -1 left
    cairo_move_to(p.cr(), x - s * 0.5 * dir, y + s * 0.18);
    cairo_line_to(p.cr(), x + s * 0.05 * dir, y + s * 0.18);
    cairo_line_to(p.cr(), x + s * 0.05 * dir, y + s * 0.42);
    cairo_line_to(p.cr(), x + s * 0.55 * dir, y);
    cairo_line_to(p.cr(), x + s * 0.05 * dir, y - s * 0.42);
    cairo_line_to(p.cr(), x + s * 0.05 * dir, y - s * 0.18);
    cairo_line_to(p.cr(), x - s * 0.5 * dir, y - s * 0.18);
    cairo_close_path(p.cr());
    p.fillStroke(pal::white, s * 0.05);
}

// The loudspeaker, with its waves (`on`) or a red cross.
void soundIcon(Painter& p, bool on, double s, double lw) {
    cairo_t* cr = p.cr();
    cairo_move_to(cr, -s * 0.4, s * 0.13);
    cairo_line_to(cr, -s * 0.2, s * 0.13);
    cairo_line_to(cr, 0, s * 0.33);
    cairo_line_to(cr, 0, -s * 0.33);
    cairo_line_to(cr, -s * 0.2, -s * 0.13);
    cairo_line_to(cr, -s * 0.4, -s * 0.13);
    cairo_close_path(cr);
    p.fillStroke(pal::white, 0);
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, s * 0.16 * i + s * 0.04, -0.8, 0.8);
            p.colour(pal::white);
            cairo_set_line_width(cr, lw * 1.2);
            cairo_stroke(cr);
        }
    } else {
        p.line(s * 0.1, s * 0.2, s * 0.42, -s * 0.2, pal::red, lw * 1.6);
        p.line(s * 0.1, -s * 0.2, s * 0.42, s * 0.2, pal::red, lw * 1.6);
    }
}

// The round arrow of a new start.
void restartIcon(Painter& p, double s, double lw) {
    cairo_t* cr = p.cr();
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, s * 0.26, 0.5, 2 * M_PI - 0.2);
    p.colour(pal::white);
    cairo_set_line_width(cr, lw * 1.8);
    cairo_stroke(cr);
    cairo_move_to(cr, s * 0.26 + s * 0.14, -s * 0.06);
    cairo_line_to(cr, s * 0.26 - s * 0.14, -s * 0.06);
    cairo_line_to(cr, s * 0.26, s * 0.14);
    cairo_close_path(cr);
    p.fillStroke(pal::white, 0);
}

void icon(Painter& p, const std::string& name, double s) {
    cairo_t* cr = p.cr();
    double lw = std::max(2.0, s * 0.05);
    if (name == "play") {
        cairo_move_to(cr, -s * 0.28, s * 0.4);
        cairo_line_to(cr, s * 0.45, 0);
        cairo_line_to(cr, -s * 0.28, -s * 0.4);
        cairo_close_path(cr);
        p.fillStroke(pal::white, lw);
    } else if (name == "gear") {
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.rotateAbout(0, 0, i * 45);
            p.rect(-s * 0.09, s * 0.22, s * 0.18, s * 0.2);
            p.fillStroke(pal::white, 0);
            p.restore();
        }
        p.circle(0, 0, s * 0.3);
        p.fillStroke(pal::white, 0);
        p.circle(0, 0, s * 0.12);
        p.fillStroke(pal::blue, 0);
    } else if (name == "soundon" || name == "soundoff") {
        soundIcon(p, name == "soundon", s, lw);
    } else if (name == "home") {
        cairo_move_to(cr, -s * 0.38, 0);
        cairo_line_to(cr, 0, s * 0.36);
        cairo_line_to(cr, s * 0.38, 0);
        cairo_close_path(cr);
        p.fillStroke(pal::white, 0);
        p.rect(-s * 0.26, -s * 0.32, s * 0.52, s * 0.34);
        p.fillStroke(pal::white, 0);
        p.rect(-s * 0.07, -s * 0.32, s * 0.14, s * 0.2);
        p.fillStroke(pal::orange, 0);
    } else if (name == "restart") {
        restartIcon(p, s, lw);
    } else if (name == "close") {
        p.line(-s * 0.2, -s * 0.2, s * 0.2, s * 0.2, pal::white, lw * 2);
        p.line(-s * 0.2, s * 0.2, s * 0.2, -s * 0.2, pal::white, lw * 2);
    } else if (name == "next" || name == "prev") {
        arrowShape(p, 0, 0, s * 0.7, name == "next" ? 1 : -1);
    } else if (name == "none") {
        p.circle(0, 0, s * 0.3);
        p.colour(pal::white);
        cairo_set_line_width(cr, lw * 1.5);
        cairo_stroke(cr);
        p.line(-s * 0.21, -s * 0.21, s * 0.21, s * 0.21, pal::white, lw * 1.5);
    } else if (name == "bin") {
        p.rect(-s * 0.22, -s * 0.3, s * 0.44, s * 0.46);
        p.fillStroke(pal::white, 0);
        p.rect(-s * 0.3, s * 0.2, s * 0.6, s * 0.08);
        p.fillStroke(pal::white, 0);
        p.rect(-s * 0.08, s * 0.28, s * 0.16, s * 0.06);
        p.fillStroke(pal::white, 0);
        for (int i = -1; i <= 1; ++i)
            p.line(i * s * 0.1, -s * 0.22, i * s * 0.1, s * 0.08, pal::red, lw);
    }
}

void buttonRecipe(Painter& p, const ManifestRow& r) {
    double s = std::min(r.width, r.height);
    Rgb c = namedColour(r.arg("col"));
    // the shadow sits a little lower than the face; both keep 2 px clear of the canvas
    double line = std::max(2.0, s * 0.03), shift = s * 0.025;
    double face = s / 2 - 2 - shift - line / 2;
    p.circle(0, -shift, face + line / 2);
    p.fillStroke(c.darker(0.35), 0);
    p.circle(0, shift * 0.6, face - shift * 0.4);
    p.fillVertical(c.darker(0.1), c.lighter(0.25), -s / 2, s / 2, line);
    p.ellipse(-s * 0.12, s * 0.22, s * 0.2, s * 0.09);
    p.fillStroke(pal::white.withAlpha(0.35), 0);
    icon(p, r.arg("icon"), s * 0.8);
}

void wideButtonRecipe(Painter& p, const ManifestRow& r) {
    double w = r.width, h = r.height;
    Rgb c = namedColour(r.arg("col"));
    p.roundRect(-w / 2 + 2, -h / 2 + 2, w - 4, h - 6, h / 2 - 3);
    p.fillStroke(c.darker(0.35), 0);
    p.roundRect(-w / 2 + 3, -h / 2 + 5, w - 6, h - 8, h / 2 - 4);
    p.fillVertical(c.darker(0.1), c.lighter(0.25), -h / 2, h / 2, 2.5);
    icon(p, r.arg("icon"), h * 0.95);
}

void arrowRecipe(Painter& p, const ManifestRow& r) {
    // points straight down: the tip is the bottom centre of the picture
    double w = r.width, h = r.height;
    // the outline (3 px) stays inside the canvas; the tip ends 1 px above the bottom edge
    cairo_move_to(p.cr(), -w * 0.2, h / 2 - 3);
    cairo_line_to(p.cr(), w * 0.2, h / 2 - 3);
    cairo_line_to(p.cr(), w * 0.2, -h * 0.05);
    cairo_line_to(p.cr(), w / 2 - 3, -h * 0.05);
    cairo_line_to(p.cr(), 0, -h / 2 + 3);
    cairo_line_to(p.cr(), -w / 2 + 3, -h * 0.05);
    cairo_line_to(p.cr(), -w * 0.2, -h * 0.05);
    cairo_close_path(p.cr());
    p.fillVertical(pal::red.darker(0.15), pal::yellow, -h / 2, h / 2, 3);
}

// ----- title, banners and panels ------------------------------------------------------

void titleRecipe(Painter& p, const ManifestRow& r) {
    double w = r.width, h = r.height;
    // a cone with two scoops on the left, the title on the right
    double cx = -w / 2 + 120;
    auto conePath = [&] {
        cairo_move_to(p.cr(), cx - 60, 0);
        cairo_line_to(p.cr(), cx + 60, 0);
        cairo_line_to(p.cr(), cx, -h / 2 + 12);
        cairo_close_path(p.cr());
    };
    conePath();
    p.fillVertical(pal::wood, pal::yellow.darker(0.1), -h / 2, 0, 0);
    // the wafer's criss-cross lines stay on the cone
    p.save();
    conePath();
    cairo_clip(p.cr());
    for (int i = -4; i <= 4; ++i) {
        p.line(cx + i * 22 - 40, 0, cx + i * 22 + 40, -h / 2, pal::woodDark.withAlpha(0.6), 2);
        p.line(cx + i * 22 + 40, 0, cx + i * 22 - 40, -h / 2, pal::woodDark.withAlpha(0.6), 2);
    }
    p.restore();
    conePath();
    p.colour(pal::outline);
    cairo_set_line_width(p.cr(), 3.5);
    cairo_stroke(p.cr());
    p.iceBall(cx, 40, 70, 56, "choc");
    p.iceBall(cx, 115, 64, 52, "peach");
    p.circle(cx + 8, 170, 14);
    p.fillStroke(pal::red, 3);
    // the words fill the space right of the cone, 8 px clear of the canvas edge
    double textL = cx + 80, textR = w / 2 - 8;
    p.text("Ice Cream", (textL + textR) / 2, 70, 70, pal::pink, pal::outline, 10, textR - textL);
    p.text("Maker", (textL + textR) / 2, -40, 88, pal::yellow, pal::outline, 10, textR - textL);
}

void bannerRecipe(Painter& p, const ManifestRow& r) {
    double w = r.width, h = r.height;
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(p.cr(), s * (w / 2 - 70), h * 0.3);
        cairo_line_to(p.cr(), s * (w / 2 - 4), h * 0.3);
        cairo_line_to(p.cr(), s * (w / 2 - 32), 0);
        cairo_line_to(p.cr(), s * (w / 2 - 4), -h * 0.4);
        cairo_line_to(p.cr(), s * (w / 2 - 70), -h * 0.4);
        cairo_close_path(p.cr());
        p.fillStroke(pal::pink.darker(0.2), 3);
    }
    p.roundRect(-w / 2 + 40, -h / 2 + 12, w - 80, h - 20, 16);
    p.fillVertical(pal::pink.darker(0.05), pal::pink.lighter(0.3), -h / 2, h / 2, 3.5);
    p.text(r.arg("text"), 0, 2, h * 0.4, pal::white, pal::outline, 6, w - 96);
}

// The flavour's tile without its name: a bowl with a scoop and the flavour's token, on a w x h rounded tile.
void flavourTile(Painter& p, double w, double h, const std::string& f) {
    Rgb c = f == "peach" ? pal::peachLight : pal::chocMilk.lighter(0.45);
    p.roundRect(-w / 2 + 4, -h / 2 + 4, w - 8, h - 8, 36);
    p.fillVertical(c.darker(0.1), c.lighter(0.3), -h / 2, h / 2, 5);
    // a bowl with a scoop of the flavour, and the flavour's token beside it
    p.iceBall(0, 30, 80, 64, f);
    p.smallBowl(0, -30, 190, 90, pal::white, 0, 0, pal::blue.lighter(0.5));
    if (f == "peach") {
        p.circle(78, 88, 30);
        p.fillVertical(pal::peachDeep, pal::peach, 58, 118, 3);
        p.ellipse(92, 120, 18, 8);
        p.fillStroke(pal::green, 2.5);
    } else {
        p.save();
        p.rotateAbout(80, 90, -20);
        p.roundRect(50, 70, 60, 40, 6);
        p.fillVertical(pal::chocDark, pal::choc, 70, 110, 3);
        p.line(80, 72, 80, 108, pal::chocDark.darker(0.3), 2);
        p.restore();
    }
}

void flavourButtonRecipe(Painter& p, const ManifestRow& r) {
    double w = r.width, h = r.height;
    std::string f = r.arg("f");
    flavourTile(p, w, h, f);
    p.text(r.arg("text", f == "peach" ? "Fuzzy Peach" : "Chocolate"), 0, -h / 2 + 40, 36, pal::white,
           pal::outline, 6, w - 16);
}

// Side of the square the application icon is drawn in; every size is this drawing scaled.
constexpr double kIconDesignSide = 256.0;

// The application icon: the chocolate tile with no words, so it reads the same at 48 pixels as at 512.
void appIconRecipe(Painter& p, const ManifestRow& r) {
    p.save();
    cairo_scale(p.cr(), r.width / kIconDesignSide, r.height / kIconDesignSide);
    flavourTile(p, kIconDesignSide, kIconDesignSide, r.arg("f"));
    p.restore();
}

void panelRecipe(Painter& p, const ManifestRow& r) {
    double w = r.width, h = r.height;
    p.roundRect(-w / 2 + 3, -h / 2 + 3, w - 6, h - 6, 28);
    p.fillVertical(pal::woodDark, pal::wood, -h / 2, h / 2, 4);
    p.roundRect(-w / 2 + 14, -h / 2 + 14, w - 28, h - 28, 20);
    p.fillStroke(pal::wood.lighter(0.2), 2.5, pal::woodDark);
}

void boardRecipe(Painter& p, const ManifestRow& r) {
    double w = r.width, h = r.height;
    p.roundRect(-w / 2 + 4, -h / 2 + 4, w - 8, h - 8, 36);
    p.fillVertical(pal::pink.darker(0.1), pal::pink.lighter(0.3), -h / 2, h / 2, 5);
    p.roundRect(-w / 2 + 18, -h / 2 + 18, w - 36, h - 36, 26);
    p.fillStroke(pal::cream, 3, pal::pink.darker(0.3));
}

void drawCategoryIcon(Painter& p, const std::string& name, double x, double y, double s);

void categoryRecipe(Painter& p, const ManifestRow& r) {
    double w = r.width, h = r.height;
    p.roundRect(-w / 2 + 3, -h / 2 + 3, w - 6, h - 6, 18);
    p.fillVertical(pal::yellow.darker(0.1), pal::yellow.lighter(0.4), -h / 2, h / 2, 3.5);
    drawCategoryIcon(p, r.arg("icon"), 0, 12, h * 0.55);
    std::string text = r.arg("text");
    p.text(text, 0, -h / 2 + 18, text.size() > 9 ? 15 : 18, pal::white, pal::outline, 4, w - 12);
}

void drawCategoryIcon(Painter& p, const std::string& name, double x, double y, double s) {
    if (name == "candy") {
        p.line(x, y - s * 0.45, x, y, pal::white, s * 0.08);
        p.circle(x, y + s * 0.12, s * 0.28);
        p.fillStroke(pal::pink, 2.5);
        cairo_new_sub_path(p.cr());
        cairo_arc(p.cr(), x, y + s * 0.12, s * 0.16, 0, 4.5);
        p.colour(pal::white);
        cairo_set_line_width(p.cr(), 4);
        cairo_stroke(p.cr());
    } else if (name == "chocolate") {
        p.roundRect(x - s * 0.4, y - s * 0.28, s * 0.8, s * 0.56, 5);
        p.fillVertical(pal::chocDark, pal::choc, y - s * 0.28, y + s * 0.28, 3);
        p.line(x, y - s * 0.26, x, y + s * 0.26, pal::chocDark, 2);
        p.line(x - s * 0.38, y, x + s * 0.38, y, pal::chocDark, 2);
    } else if (name == "balls") {
        for (int i = 0; i < 3; ++i) {
            p.circle(x - s * 0.25 + i * s * 0.25, y + (i == 1 ? s * 0.15 : -s * 0.05), s * 0.17);
            p.fillVertical(pal::chocDark, pal::chocLight, y - s * 0.2, y + s * 0.3, 2.5);
        }
    } else if (name == "choco_candy") {
        const Rgb cs[] = {pal::red, pal::green, pal::blue, pal::yellow, pal::pink};
        for (int i = 0; i < 5; ++i) {
            const int row = i / 3;
            p.ellipse(x - s * 0.3 + (i % 3) * s * 0.3, y - s * 0.1 + row * s * 0.28, s * 0.14, s * 0.1);
            p.fillStroke(cs[i], 2.5);
        }
    } else if (name == "cream") {
        for (int i = 0; i < 3; ++i) {
            p.ellipse(x, y - s * 0.2 + i * s * 0.18, s * (0.36 - i * 0.1), s * 0.12);
            p.fillStroke(pal::white, 2.5, pal::steelDark);
        }
        p.circle(x, y + s * 0.32, s * 0.09);
        p.fillStroke(pal::red, 2);
    } else if (name == "cup") {
        cairo_move_to(p.cr(), x - s * 0.4, y + s * 0.25);
        cairo_line_to(p.cr(), x + s * 0.4, y + s * 0.25);
        cairo_line_to(p.cr(), x + s * 0.25, y - s * 0.3);
        cairo_line_to(p.cr(), x - s * 0.25, y - s * 0.3);
        cairo_close_path(p.cr());
        p.fillVertical(pal::blue, pal::blue.lighter(0.5), y - s * 0.3, y + s * 0.25, 3);
        p.ellipse(x, y + s * 0.25, s * 0.4, s * 0.08);
        p.fillStroke(pal::blue.lighter(0.3), 2.5);
    }
}

} // namespace

void addSceneRecipes(std::map<std::string, Recipe>& t) {
    t["kitchen_wall"] = kitchenWallRecipe;
    t["kitchen_table"] = kitchenTableRecipe;
    t["home_bg"] = homeBgRecipe;
    t["splash"] = splashRecipe;
    t["fridge"] = fridgeRecipe;
    t["button"] = buttonRecipe;
    t["button_wide"] = wideButtonRecipe;
    t["arrow"] = arrowRecipe;
    t["title"] = titleRecipe;
    t["banner"] = bannerRecipe;
    t["flavour_button"] = flavourButtonRecipe;
    t["app_icon"] = appIconRecipe;
    t["panel"] = panelRecipe;
    t["board"] = boardRecipe;
    t["category"] = categoryRecipe;
}

} // namespace assetgen
