// One frame of the running scene as a list of things to draw, in output pixels: what every drawing backend
// (an SDL renderer, a canvas) draws from. Plain data over the engine's public types; no backend's types.
#pragma once

#include "engine/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
} // namespace engine

namespace render {

// Output size in pixels.
struct PixelSize {
    int width = 0, height = 0;
};

// The four corners of a quad in output pixels (origin top left, y down), in the order bottom left, bottom
// right, top right, top left of the image it shows: rotation, scale and mirroring are all in them.
struct Corners {
    std::array<float, 4> x{}, y{};
    bool operator==(const Corners&) const = default;
};

// One line of label text as it is to be rasterised.
struct TextLine {
    std::string font;   // font file
    int points = 0;     // pixel size it is rasterised at (the label's size times the output scale)
    std::string text;   // UTF-8
    engine::Rgba color; // its alpha is folded into the item's alpha; the line is rasterised opaque
    bool operator==(const TextLine& o) const {
        return points == o.points && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
               font == o.font && text == o.text;
    }
};

// One picture or text line to draw, in drawing order.
struct DrawItem {
    enum class Kind : std::uint8_t { Picture, Text };
    Kind kind = Kind::Picture;
    Corners at;
    std::uint8_t alpha = 255; // opacity 0..255, the node's and its ancestors' together
    // Pixel size of what is drawn: the picture at its density, or the line as the backend rasterised it.
    int width = 0, height = 0;
    // Pictures: the engine texture, not owned (the texture store and the nodes own it; lock() for the
    // frame); its id names it across frames, density is the pixels per design unit it shows now.
    std::weak_ptr<engine::Texture> picture;
    std::uint64_t pictureId = 0;
    int density = 1;
    // Which of the picture's pixel rows fill the quad: all of them, or only its first (top) or last (bottom)
    // row stretched over it (a backdrop's edge carried into the band a scene drawn short leaves).
    enum class Rows : std::uint8_t { All, First, Last };
    Rows rows = Rows::All;
    // Text lines.
    TextLine line;
    // Same look: the same thing drawn at the same place (the picture compared by id and density).
    bool operator==(const DrawItem& o) const;
};

// One frame: what a backend draws, and what it compares to skip a frame that would look like the last.
struct DrawList {
    std::vector<DrawItem> items;
    std::uint8_t fade = 0;  // darkness of the black fade over the scene, 0 none
    std::size_t fadeAt = 0; // the fade is drawn before this item (the front end's overlay lies above it)
    bool operator==(const DrawList& o) const {
        return fade == o.fade && fadeAt == o.fadeAt && items == o.items;
    }
};

// Opacity 0..1 as a byte, rounded.
std::uint8_t opacityByte(float opacity);

} // namespace render
