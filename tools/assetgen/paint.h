// Drawing helpers over cairo for the asset recipes: one palette, shared object shapes.
// Coordinates are y-up; a picture's origin is the design point given by its "at" argument
// (its centre when absent), so a recipe can draw objects at the design positions where they appear.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

/// An RGBA colour, components 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    Rgb withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Rgb darker(double k = 0.25) const { return mix({0, 0, 0, a}, k); }
    Rgb lighter(double k = 0.35) const { return mix({1, 1, 1, a}, k); }
};

/// Colour from 0xRRGGBB.
Rgb hex(unsigned v, double a = 1.0);

/// The game's palette.
namespace pal {
extern const Rgb outline, white, cream, vanilla, chocDark, choc, chocLight, chocMilk, peach, peachDeep,
    peachLight, peachMilk, orange, milk, water, steel, steelDark, glass, red, green, blue, yellow, pink, mint,
    wood, woodDark, tile, wall, fridge, fridgeDark, ovenBody, ovenDark, powderPlain, banana, frost;
} // namespace pal

/// Colour of a named content ("choc_milk", "peach_mix", "water", ...); unknown names give vanilla.
Rgb contentColour(const std::string& name);

/// The flavour's main colours: f is "choc" or "peach".
Rgb flavourColour(const std::string& f);
Rgb flavourDark(const std::string& f);

/// Wraps one cairo context on an ARGB32 surface of w x h pixels with origin at design point (ax, ay).
class Painter {
public:
    Painter(cairo_t* cr, int w, int h, double ax, double ay);
    cairo_t* cr() const { return cr_; }
    int width() const { return w_; }
    int height() const { return h_; }
    /// Design-space centre of the picture.
    double cx() const { return ax_; }
    double cy() const { return ay_; }
    double left() const { return ax_ - w_ / 2.0; }
    double right() const { return ax_ + w_ / 2.0; }
    double bottom() const { return ay_ - h_ / 2.0; }
    double top() const { return ay_ + h_ / 2.0; }

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    /// Rotates following drawing by `deg` degrees counter-clockwise about (x, y).
    void rotateAbout(double x, double y, double deg);

    void colour(const Rgb& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }
    /// Fills the current path with c and, if line > 0, strokes it with the outline colour.
    void fillStroke(const Rgb& c, double line = 3.0, const Rgb& stroke = {0.23, 0.15, 0.12, 1});
    /// Fills the current path with a vertical gradient from `low` (at y0) to `high` (at y1).
    void fillVertical(const Rgb& low, const Rgb& high, double y0, double y1, double line = 3.0);

    void rect(double x, double y, double w, double h); // lower-left corner x, y
    void roundRect(double x, double y, double w, double h, double r);
    void ellipse(double x, double y, double rx, double ry);
    void circle(double x, double y, double r) { ellipse(x, y, r, r); }
    void line(double x0, double y0, double x1, double y1, const Rgb& c, double width);
    /// Thick curved stream from (x0,y0) to (x1,y1), bulging sideways by `bend`.
    void stream(double x0, double y0, double x1, double y1, double width, const Rgb& c, double bend = 0.0);
    /// Centred text in "DejaVu Sans" bold at size px, centre (x, y), with an outline of `stroke` px.
    /// With `maxWidth` > 0 the size shrinks until the text and its outline are at most that wide.
    void text(const std::string& s, double x, double y, double size, const Rgb& fill, const Rgb& strokeColour,
              double stroke, double maxWidth = 0);

    // ----- shared objects ---------------------------------------------------------------
    enum class Part { Whole, Back, Front };
    /// A big mixing bowl of w x h centred at (x, y); `content` names its filling, `level` 0..1 its height.
    void bowl(double x, double y, double w, double h, const std::string& content, double level, Part part,
              const Rgb& body = {0.55, 0.78, 0.93, 1});
    /// The surface of a bowl's content as a flat ellipse, for pouring scenes (level 0..1).
    void bowlContent(double x, double y, double w, double h, const std::string& content, double level);
    /// A small bowl (pouring bowls) centred at (x, y) tilted by `deg` counter-clockwise.
    void smallBowl(double x, double y, double w, double h, const Rgb& content, double level, double deg,
                   const Rgb& body = {0.97, 0.83, 0.55, 1});
    /// Powder pack w x h centred at (x, y), tilted by deg; `fill` 0..1 how full it looks.
    void pack(double x, double y, double w, double h, const std::string& f, double deg, double fill);
    /// Hand whisk lying along +x from the wire loops at (x, y) to the handle end, length len, turned deg.
    void whisk(double x, double y, double len, double deg, double spin);
    /// Electric hand mixer body centred at (x, y), height h, with beaters below, beater phase spin.
    void electricMixer(double x, double y, double h, double deg, double spin, bool switchDrawn);
    /// Extract bottle centred at (x, y), height h, tilted by deg.
    void bottle(double x, double y, double h, const std::string& f, bool cap, double deg, double fill);
    /// Salt shaker centred at (x, y), height h, tilted by deg.
    void saltShaker(double x, double y, double h, double deg);
    /// Ice-cream container w x h centred at (x, y).
    void container(double x, double y, double w, double h, const Rgb* content, double level, bool lid,
                   bool frost);
    /// Container lid w wide, with its centre at (x, y).
    void lid(double x, double y, double w, double h);
    /// Scoop: bowl of the scoop at (x, y), handle along +x, turned deg; ball colour if loaded.
    void scoop(double x, double y, double len, double deg, const Rgb* ball);
    /// An ice-cream ball of radius r centred at (x, y).
    void iceBall(double x, double y, double rx, double ry, const std::string& f);
    /// Sparkle/drops of liquid.
    void drops(double x, double y, double spread, int count, const Rgb& c, unsigned seed, double size);

private:
    cairo_t* cr_;
    int w_, h_;
    double ax_, ay_;
};

} // namespace assetgen
