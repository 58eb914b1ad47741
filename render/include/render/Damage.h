// Where one drawn frame differs from the frame drawn before it, in output pixels: a window drawn in software
// copies only those rectangles to the screen, since most kitchen frames change a small part of it. Plain
// data, no backend's types.
#pragma once

#include "render/DrawList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

// A rectangle of output pixels (origin top left, y down; whole pixels).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// One quad as it was drawn: where it lay and everything else its pixels depend on.
struct DrawnLook {
    Corners at;
    std::uint64_t what = 0; // the picture's engine texture id, or the label line's texture key
    int source = 0; // pixels per design unit of the picture it was drawn from; 0 when nothing was drawn
    std::uint8_t alpha = 255;
    std::uint8_t darkness = 0; // the fade drawn over it (0 when it lies above the fade or there is none)
    bool blend = true;
    DrawItem::Rows rows = DrawItem::Rows::All;
    bool operator==(const DrawnLook&) const = default;
};

// One drawn frame as the damage compares it: the output's size, the fade and the quads in drawing order.
struct FrameLook {
    PixelSize size;
    std::uint8_t fade = 0;
    std::vector<DrawnLook> looks;
};

// Rectangles merged from a frame's changes are never more than this many: past it, their bounding box.
inline constexpr std::size_t kMostDamageRects = 8;

// True when `rects` cover most of an output of `size` (three quarters of its pixels, overlaps counted
// twice): past that the whole output is copied, or drawn, at once.
bool mostlyWhole(const std::vector<PixelRect>& rects, PixelSize size);

// The rectangles (within the output, not overlapping one another) outside which `now` shows the same pixels
// as `before`: each quad that changed, appeared or went, at its old and its new place, with a pixel's margin
// for rounding. The whole output when the size or the fade changed, or when the changes cover most of it;
// empty when the frames look the same.
std::vector<PixelRect> damageBetween(const FrameLook& before, const FrameLook& now);

// `rects` grown (and joined where they come to overlap) until each quad of `now` flagged in `keepWhole` (one
// flag a quad, in order) lies wholly inside one of them or outside all of them: a stretched or turned
// picture cut at a rectangle's edge is sampled otherwise than drawn whole.
std::vector<PixelRect> coverWhole(std::vector<PixelRect> rects, const FrameLook& now,
                                  const std::vector<bool>& keepWhole);

} // namespace render
