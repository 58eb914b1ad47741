// A picture of a few nodes of a scene alone (the player's dressed ice cream), drawn offscreen from the
// pictures' files at a chosen density onto a transparent background and cropped to what was drawn.
#pragma once

#include "engine/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// RGBA pixels, 4 bytes each, top row first, with straight (not premultiplied) alpha.
struct NodePicture {
    int width = 0, height = 0;
    // Where its top left pixel lies in the whole design space drawn at the density (pixels from the top
    // left; up to the margin outside it).
    int left = 0, top = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) from the top left as 0xRRGGBBAA; 0 outside the picture.
    std::uint32_t pixel(int x, int y) const;
};

// Draws the subtrees of `chosen` (nodes of `root`'s tree, not owned) as the whole tree would draw them in a
// design space of `design` units, at `density` pixels per design unit and from each picture's file at that
// density (its own pixels where that file is missing or of another size), whatever density the texture
// store shows now. The background stays transparent; the result is cropped to the pixels with any alpha
// plus `margin` transparent pixels on every side. Label lines are left out. Empty when nothing was drawn,
// or when SDL cannot make the canvas (`error` then says why). Needs no window.
NodePicture drawNodes(const engine::Node& root, const std::vector<const engine::Node*>& chosen,
                      engine::Size design, int density, int margin, std::string* error);

// Encodes `picture` as an RGBA PNG (alpha kept) into `png`; false with the cause in `error`.
bool encodeNodePicture(const NodePicture& picture, std::string* png, std::string* error);

} // namespace render
