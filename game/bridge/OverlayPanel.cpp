// Panel boxes as pictures made in memory.
#include "bridge/OverlayPanel.h"

#include "app/Design.h"
#include "engine/Texture.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace bridge {

namespace {
constexpr int kFrameWidth = 4;
constexpr engine::Point kCentre{design::kSize.width / 2.0f, design::kSize.height / 2.0f};
constexpr engine::Rgba kPanelTextColour{90, 45, 20, 255};

// Builds the box as rows of four-byte RGBA pixels; w and h must be positive.
std::shared_ptr<engine::Texture> boxPicture(const std::string& name, int w, int h, PanelRgb fill,
                                            PanelRgb frame) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Fill appears only when both sides exceed 8, twice the frame width. A box 600 wide is
            // filled from column 4 to 595, while a 1 x 1 box is all `frame`, so callers wanting a
            // plain colour must pass it there.
            const bool inside = w > 2 * kFrameWidth && h > 2 * kFrameWidth && x >= kFrameWidth &&
                                x < w - kFrameWidth && y >= kFrameWidth && y < h - kFrameWidth;
            const PanelRgb c = inside ? fill : frame;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(x)) *
                                    4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            // Every pixel is opaque; see-through boxes get that from the sprite's opacity, as the
            // shade does.
            p[3] = 255;
        }
    }
    // Moving hands the pixel buffer over without a second copy, so `rgba` must not be used
    // afterwards.
    return std::make_shared<engine::Texture>(name, w, h, std::move(rgba));
}
} // namespace

engine::Sprite* addPanelBox(engine::Node& parent, const std::string& name, int w, int h, PanelRgb fill,
                            PanelRgb frame, engine::Point at) {
    auto sprite = std::make_unique<engine::Sprite>();
    sprite->setImage(boxPicture(name, w, h, fill, frame));
    sprite->setName(name);
    sprite->setPosition(at);
    return parent.add(std::move(sprite));
}

void addPanelShade(engine::Node& parent, const std::string& name) {
    // A single black pixel stretched over the design space saves building a full-size picture.
    // Opacity 140 of 255 leaves a little under half of the scene's brightness.
    engine::Sprite* shade = addPanelBox(parent, name, 1, 1, {0, 0, 0}, {0, 0, 0}, kCentre);
    shade->setScale(design::kSize.width, design::kSize.height);
    shade->setOpacity(kPanelShadeOpacity);
}

engine::Label* addPanelText(engine::Node& parent, const std::string& text, float size, engine::Point at) {
    // A label of no engine (a panel is never part of a scene): drawn in the stock font.
    auto label = std::make_unique<engine::Label>();
    label->setFontSize(size);
    label->setText(text);
    label->setColor(kPanelTextColour);
    label->setPosition(at);
    return parent.add(std::move(label));
}

} // namespace bridge
