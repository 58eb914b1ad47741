// The "Quit?" panel.
#include "QuitDialog.h"

#include "app/Design.h"
#include "app/Texts.h"
#include "bridge/OverlayPanel.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"

#include <cstdint>

namespace frontend {

namespace {
// Builds the quit question once as a node tree under root_, then answers clicks by testing points
// against the two button boxes kept from that build. Labels start in English, and speak() swaps in
// the engine's wording without rebuilding anything. Hit tests never look at whether the dialog is
// open, so callers check that first.
constexpr engine::Point kCentre{design::kSize.width / 2.0f, design::kSize.height / 2.0f};
constexpr int kPanelW = 420, kPanelH = 230, kButtonW = 150, kButtonH = 64;
constexpr float kButtonsY = 330.0f, kButtonsApart = 200.0f, kTitleY = 440.0f;
constexpr float kTitleSize = 48.0f, kButtonTextSize = 34.0f;

// A missing node counts as not hit, and the box's edges decide, not the picture's pixels.
bool inside(const engine::Node* n, engine::Point world) {
    return n && n->box().contains(world);
}
} // namespace

using bridge::addPanelBox;
using bridge::addPanelText;

QuitDialog::QuitDialog() : root_(std::make_unique<engine::Node>()) {
    root_->setSize(design::kSize);
    // Added back to front, since siblings of equal z are drawn in order of arrival: shade, panel,
    // then buttons before their captions.
    bridge::addPanelShade(*root_, "quitShade");
    addPanelBox(*root_, "quitPanel", kPanelW, kPanelH, bridge::kPanelFill, bridge::kPanelFrame, kCentre);
    title_ = addPanelText(*root_, game::textEntry(game::Text::QuitTitle).english, kTitleSize,
                          {kCentre.x, kTitleY});
    // Centres lie 100 units either side of the middle; with 150-wide buttons that leaves a gap of
    // 50.
    const engine::Point yesAt{kCentre.x - kButtonsApart / 2.0f, kButtonsY};
    const engine::Point noAt{kCentre.x + kButtonsApart / 2.0f, kButtonsY};
    yes_ = addPanelBox(*root_, "quitYes", kButtonW, kButtonH, {255, 190, 205}, bridge::kPanelFrame, yesAt);
    no_ = addPanelBox(*root_, "quitNo", kButtonW, kButtonH, {190, 225, 255}, bridge::kPanelFrame, noAt);
    yesText_ = addPanelText(*root_, game::textEntry(game::Text::QuitYes).english, kButtonTextSize, yesAt);
    noText_ = addPanelText(*root_, game::textEntry(game::Text::QuitNo).english, kButtonTextSize, noAt);
}

void QuitDialog::speak(const engine::Engine& engine) {
    title_->setText(game::say(engine, game::Text::QuitTitle));
    yesText_->setText(game::say(engine, game::Text::QuitYes));
    noText_->setText(game::say(engine, game::Text::QuitNo));
}

QuitDialog::~QuitDialog() = default;

QuitDialog::Answer QuitDialog::answerAt(engine::Point world) const {
    // No needs no test of its own, so a stray click can't quit.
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
