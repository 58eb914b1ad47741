// Pieces of the panels a host draws over the running scene (the desktop's quit question, the grown-up
// check): flat framed boxes made in memory and labels in the game's font. No picture file is needed.
#pragma once

#include "engine/Sprite.h"

#include <cstdint>
#include <string>

namespace bridge {

// One colour of a panel's picture.
struct PanelRgb {
    std::uint8_t r, g, b;
};

// The panels' shared colours: the frame and text brown, and the half-dark shade over the scene.
inline constexpr PanelRgb kPanelFrame{150, 80, 40};
inline constexpr PanelRgb kPanelFill{255, 246, 230};
inline constexpr std::uint8_t kPanelShadeOpacity = 140;

// Adds to `parent` a sprite named `name` at `at` (design units) showing a w x h box of `fill` in a frame of
// `frame` (a 1 x 1 picture when w = h = 1). The parent owns it; the pointer stays valid as long as it.
engine::Sprite* addPanelBox(engine::Node& parent, const std::string& name, int w, int h, PanelRgb fill,
                            PanelRgb frame, engine::Point at);
// Adds a half-dark shade over the whole design space.
void addPanelShade(engine::Node& parent, const std::string& name);
// Adds a label of `text` at `at`, centred there, in the game's rounded font at `size` points.
engine::Label* addPanelText(engine::Node& parent, const std::string& text, float size, engine::Point at);

// True when `world` (design units) lies in `node`'s box; false for no node.
inline bool panelHit(const engine::Node* node, engine::Point world) {
    return node && node->box().contains(world);
}

} // namespace bridge
