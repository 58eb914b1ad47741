// The "Quit?" panel: pictures made in memory, labels in the game's font.
#include "QuitDialog.h"

#include "app/Design.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

namespace {
constexpr engine::Point kCentre{design::kSize.width / 2.0f, design::kSize.height / 2.0f};
constexpr int kPanelW = 420, kPanelH = 230, kButtonW = 150, kButtonH = 64, kBorder = 4;
constexpr float kButtonsY = 330.0f, kButtonsApart = 200.0f, kTitleY = 440.0f;
constexpr float kTitleSize = 48.0f, kButtonTextSize = 34.0f;
// Half-dark shade over the scene behind the panel.
constexpr std::uint8_t kShadeOpacity = 140;

struct Rgb {
    std::uint8_t r, g, b;
};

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

engine::Sprite* addBox(engine::Node& parent, const std::string& name, int w, int h, Rgb fill, Rgb border,
                       engine::Point at) {
    auto sprite = std::make_unique<engine::Sprite>();
    sprite->setImage(boxPicture(name, w, h, fill, border));
    sprite->setName(name);
    sprite->setPosition(at);
    return parent.add(std::move(sprite));
}

void addText(engine::Node& parent, const std::string& text, float size, engine::Point at) {
    // A label of no engine (the dialog is never part of a scene): drawn in the stock font.
    auto label = std::make_unique<engine::Label>();
    label->setFontSize(size);
    label->setText(text);
    label->setColor({90, 45, 20, 255});
    label->setPosition(at);
    parent.add(std::move(label));
}

bool inside(const engine::Node* n, engine::Point world) {
    return n && n->box().contains(world);
}
} // namespace

QuitDialog::QuitDialog() : root_(std::make_unique<engine::Node>()) {
    root_->setSize(design::kSize);
    engine::Sprite* shade = addBox(*root_, "quitShade", 1, 1, {0, 0, 0}, {0, 0, 0}, kCentre);
    shade->setScale(design::kSize.width, design::kSize.height);
    shade->setOpacity(kShadeOpacity);
    addBox(*root_, "quitPanel", kPanelW, kPanelH, {255, 246, 230}, {150, 80, 40}, kCentre);
    addText(*root_, "Quit?", kTitleSize, {kCentre.x, kTitleY});
    const engine::Point yesAt{kCentre.x - kButtonsApart / 2.0f, kButtonsY};
    const engine::Point noAt{kCentre.x + kButtonsApart / 2.0f, kButtonsY};
    yes_ = addBox(*root_, "quitYes", kButtonW, kButtonH, {255, 190, 205}, {150, 80, 40}, yesAt);
    no_ = addBox(*root_, "quitNo", kButtonW, kButtonH, {190, 225, 255}, {150, 80, 40}, noAt);
    addText(*root_, "Yes", kButtonTextSize, yesAt);
    addText(*root_, "No", kButtonTextSize, noAt);
}

QuitDialog::~QuitDialog() = default;

QuitDialog::Answer QuitDialog::answerAt(engine::Point world) const {
    return inside(yes_, world) ? Answer::Yes : Answer::No;
}

bool QuitDialog::overButton(engine::Point world) const {
    return inside(yes_, world) || inside(no_, world);
}

engine::Point QuitDialog::yesCentre() const {
    return yes_->position();
}

engine::Point QuitDialog::noCentre() const {
    return no_->position();
}

} // namespace frontend
