// Framed boxes drawn in memory and labels for the desktop's own panels.
#include "Panel.h"

#include "engine/Texture.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace frontend::panel {

namespace {
// Colour of the panels' text, and the width of a box's frame in pixels.
constexpr Rgb kText{90, 45, 20};
constexpr int kBorder = 4;

// A w x h picture filled with `fill` inside a `border`-coloured frame (a 1 x 1 picture when w = h = 1).
std::shared_ptr<engine::Texture> boxPicture(const std::string& name, int w, int h, Rgb fill, Rgb border) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inside = w > 2 * kBorder && h > 2 * kBorder && x >= kBorder && x < w - kBorder &&
                                y >= kBorder && y < h - kBorder;
            const Rgb c = inside ? fill : border;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(x)) *
                                    4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    return std::make_shared<engine::Texture>(name, w, h, std::move(rgba));
}
} // namespace

engine::Sprite* addBox(engine::Node& parent, const std::string& name, int w, int h, Rgb fill, Rgb border,
                       engine::Point at) {
    auto sprite = std::make_unique<engine::Sprite>();
    sprite->setImage(boxPicture(name, w, h, fill, border));
    sprite->setName(name);
    sprite->setPosition(at);
    return parent.add(std::move(sprite));
}

engine::Label* addText(engine::Node& parent, const std::string& text, float size, engine::Point at) {
    // A label of no engine (the panels are never part of a scene): drawn in the stock font.
    auto label = std::make_unique<engine::Label>();
    label->setFontSize(size);
    label->setText(text);
    label->setColor({kText.r, kText.g, kText.b, 255});
    label->setPosition(at);
    return parent.add(std::move(label));
}

} // namespace frontend::panel
