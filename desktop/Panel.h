// Pictures and nodes of the panels the desktop draws over the scene itself (the quit question, the notices):
// framed boxes made in memory and labels in the game's font.
#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"

#include <cstdint>
#include <string>

namespace frontend::panel {

struct Rgb {
    std::uint8_t r, g, b;
};
// The panels' frame and text colour.
inline constexpr Rgb kFrame{150, 80, 40};
inline constexpr Rgb kCream{255, 246, 230};

// Adds to `parent` a sprite named `name` showing a w x h box filled with `fill` inside a `border` frame (a
// 1 x 1 picture when w = h = 1), centred at `at`; owned by `parent`.
engine::Sprite* addBox(engine::Node& parent, const std::string& name, int w, int h, Rgb fill, Rgb border,
                       engine::Point at);
// Adds to `parent` a label of `text` at `size` points centred at `at`; owned by `parent`.
engine::Label* addText(engine::Node& parent, const std::string& text, float size, engine::Point at);

} // namespace frontend::panel
