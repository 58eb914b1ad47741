// The notice: a cream panel as wide as its text, near the window's bottom.
#include "Notice.h"

#include "bridge/OverlayPanel.h"

#include <cmath>

namespace frontend {

namespace {
constexpr engine::Point kAt{512.0f, 70.0f};
constexpr float kTextSize = 26.0f;
constexpr int kPadX = 28, kPanelH = 56;

void clear(engine::Node& root) {
    while (!root.children().empty())
        root.remove(root.children().front());
}
} // namespace

Notice::Notice() : root_(std::make_unique<engine::Node>()) {
    root_->setSize({1024.0f, 768.0f});
}

Notice::~Notice() = default;

void Notice::show(const std::string& text, int steps) {
    clear(*root_);
    text_ = text;
    left_ = steps;
    // the label first, to size the panel by it; the panel is drawn under it (z -1)
    engine::Label* label = bridge::addPanelText(*root_, text, kTextSize, kAt);
    const int w = static_cast<int>(std::ceil(label->size().width)) + 2 * kPadX;
    bridge::addPanelBox(*root_, "noticePanel", w, kPanelH, bridge::kPanelFill, bridge::kPanelFrame, kAt)
        ->setZ(-1);
}

bool Notice::step() {
    if (left_ <= 0) return false;
    if (--left_ > 0) return false;
    text_.clear();
    clear(*root_);
    return true;
}

} // namespace frontend
