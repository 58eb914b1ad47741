// The grown-up check: press and hold for three seconds.
#include "bridge/GrownUpCheck.h"

#include "bridge/OverlayPanel.h"

#include "app/Design.h"

#include <algorithm>

namespace bridge {

namespace {
constexpr engine::Point kCentre{design::kSize.width / 2.0f, design::kSize.height / 2.0f};
constexpr int kPanelW = 600, kPanelH = 340;
constexpr int kButtonW = 220, kButtonH = 84;
constexpr int kBarW = 400, kBarH = 24, kBarFrame = 8;
// The panel is 340 high around y 384, so it spans 214 to 554; any new row must keep its text or
// box inside that.
constexpr float kTitleY = 510.0f, kLine1Y = 455.0f, kLine2Y = 420.0f, kButtonY = 335.0f, kBarY = 260.0f;
constexpr float kTitleSize = 44.0f, kTextSize = 26.0f, kButtonTextSize = 34.0f;
constexpr PanelRgb kButtonFill{170, 225, 160};
constexpr PanelRgb kBarFill{90, 170, 80};
constexpr PanelRgb kBarEmpty{235, 225, 210};
} // namespace

GrownUpCheck::GrownUpCheck() : root_(std::make_unique<engine::Node>()) {
    root_->setSize(design::kSize);
    addPanelShade(*root_, "grownUpShade");
    panel_ = addPanelBox(*root_, "grownUpPanel", kPanelW, kPanelH, kPanelFill, kPanelFrame, kCentre);
    addPanelText(*root_, "Ask a grown-up", kTitleSize, {kCentre.x, kTitleY});
    addPanelText(*root_, "To open the web page, press and hold", kTextSize, {kCentre.x, kLine1Y});
    addPanelText(*root_, "the button for three seconds.", kTextSize, {kCentre.x, kLine2Y});
    const engine::Point buttonAt{kCentre.x, kButtonY};
    button_ = addPanelBox(*root_, "grownUpHold", kButtonW, kButtonH, kButtonFill, kPanelFrame, buttonAt);
    addPanelText(*root_, "Hold", kButtonTextSize, buttonAt);
    addPanelBox(*root_, "grownUpBarFrame", kBarW + kBarFrame, kBarH + kBarFrame, kBarEmpty, kPanelFrame,
                {kCentre.x, kBarY});
    // The bar is a 1 x 1 picture stretched to the hold's share of the frame, growing from its left end.
    bar_ = addPanelBox(*root_, "grownUpBar", 1, 1, kBarFill, kBarFill, {kCentre.x, kBarY});
    // held_ is still 0, so this hides the bar and gives it a scale before the first draw.
    showProgress();
}

GrownUpCheck::~GrownUpCheck() = default;

// Drops an allowed address nobody has taken yet and any running hold, so neither an earlier answer
// nor an earlier press counts for the new address.
void GrownUpCheck::ask(const std::string& address) {
    pending_ = address;
    allowed_.reset();
    stopHolding();
}

// Leaves allowed_ alone: an address already let through can still be taken.
void GrownUpCheck::cancel() {
    pending_.reset();
    stopHolding();
}

void GrownUpCheck::touchDown(engine::Point world) {
    if (!isOpen()) return;
    // The button lies inside the panel, so it must be tested first.
    if (panelHit(button_, world)) {
        holding_ = true;
        held_ = 0.0;
        showProgress();
    } else if (!panelHit(panel_, world)) {
        cancel();
    }
}

void GrownUpCheck::touchMove(engine::Point world) {
    // Sliding back on does not resume the hold; only a new touchDown starts one.
    if (holding_ && !panelHit(button_, world)) stopHolding();
}

void GrownUpCheck::touchUp(engine::Point) {
    stopHolding();
}

void GrownUpCheck::touchCancelled() {
    stopHolding();
}

bool GrownUpCheck::step(double seconds) {
    if (!isOpen() || !holding_) return false;
    // The cap keeps progress() at 1 or below, so the bar cannot outgrow its frame: 2.95 plus 0.1
    // gives 3.0.
    held_ = std::min(kHoldSeconds, held_ + seconds);
    showProgress();
    // Whole frames of a fixed step add up to a hair under the time: allow for the rounding.
    constexpr double kRounding = 1e-9;
    if (held_ + kRounding < kHoldSeconds) return false;
    allowed_ = std::move(pending_);
    // A moved-from optional still holds a value, so without this reset isOpen() would stay true.
    pending_.reset();
    // Clearing holding_ makes the next step return false, so one hold is reported once.
    stopHolding();
    return true;
}

std::optional<std::string> GrownUpCheck::takeAllowed() {
    std::optional<std::string> address = std::move(allowed_);
    // Needed after the move for the same reason as in step(); a second call then returns nothing.
    allowed_.reset();
    return address;
}

bool GrownUpCheck::overButton(engine::Point world) const {
    return panelHit(button_, world);
}

engine::Point GrownUpCheck::buttonCentre() const {
    return button_->position();
}

void GrownUpCheck::stopHolding() {
    holding_ = false;
    held_ = 0.0;
    showProgress();
}

void GrownUpCheck::showProgress() {
    const float width = static_cast<float>(kBarW) * static_cast<float>(progress());
    bar_->setVisible(width > 0.0f);
    bar_->setScale(std::max(width, 1.0f), static_cast<float>(kBarH));
    // The sprite is placed by its centre, so it shifts by half its width. At 1.5 seconds the width
    // is 200 and x is 512 - 200 + 100 = 412, which leaves the left end at 312.
    bar_->setX(kCentre.x - static_cast<float>(kBarW) / 2.0f + width / 2.0f);
}

} // namespace bridge
