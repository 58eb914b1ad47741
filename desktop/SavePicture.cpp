// The "Save picture" button and the file it writes.
#include "SavePicture.h"

#include "app/Design.h"
#include "app/Texts.h"
#include "bridge/OverlayPanel.h"
#include "decoration/IceCreamMakerClass2.h"
#include "engine/Density.h"
#include "engine/Files.h"
#include "render/NodePicture.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace frontend {

namespace {
// The button stands in the top left corner, over the bare kitchen wall: clear of the menu button (top
// right), the delete button and the page buttons (left, lower down), the list board and the category row.
constexpr float kLeft = 14.0f, kTop = 754.0f;
constexpr float kTextSize = 24.0f;
constexpr int kPadX = 20, kButtonH = 50;
constexpr bridge::PanelRgb kButtonFill{255, 226, 150};
// Clear pixels around the ice cream in the saved picture.
constexpr int kMarginPixels = 16;
// Names tried before the folder counts as full.
constexpr int kMostNumbers = 100000;
constexpr const char* kStem = "my-ice-cream-";

void clear(engine::Node& root) {
    while (!root.children().empty())
        root.remove(root.children().front());
}

// Writes `bytes` into a new file at `path`, created exclusively (never through a link, never over a file);
// EEXIST in `err` when the name is taken. A file left partly written is removed.
bool writeNewFile(const std::string& path, const std::string& bytes, int* err) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    *err = done == bytes.size() ? 0 : (errno != 0 ? errno : ENOSPC);
    if (*err == 0 && ::fsync(fd) != 0) *err = errno;
    if (::close(fd) != 0 && *err == 0) *err = errno;
    if (*err != 0) ::unlink(path.c_str());
    return *err == 0;
}
} // namespace

SaveButton::SaveButton() : root_(std::make_unique<engine::Node>()) {
    root_->setSize(design::kSize);
    build(game::textEntry(game::Text::SavePicture).english);
}

SaveButton::~SaveButton() = default;

void SaveButton::speak(const engine::Engine& engine) {
    build(game::say(engine, game::Text::SavePicture));
}

void SaveButton::build(const std::string& text) {
    clear(*root_);
    // The label first, to size the box by it; the box is drawn under it (z -1).
    engine::Label* label = bridge::addPanelText(*root_, text, kTextSize, {0.0f, 0.0f});
    const int w = static_cast<int>(std::ceil(label->size().width)) + 2 * kPadX;
    const engine::Point at{kLeft + static_cast<float>(w) / 2.0f, kTop - static_cast<float>(kButtonH) / 2.0f};
    label->setPosition(at);
    box_ = bridge::addPanelBox(*root_, "savePicture", w, kButtonH, kButtonFill, bridge::kPanelFrame, at);
    box_->setZ(-1);
}

bool SaveButton::hit(engine::Point world) const {
    return bridge::panelHit(box_, world);
}

engine::Rect SaveButton::box() const {
    return box_->box();
}

engine::Point SaveButton::centre() const {
    return box_->position();
}

bool iceCreamToKeep(const engine::SceneRunner& runner) {
    return !decoration::dressedIceCreamOf(runner).empty();
}

KeptPicture keepIceCream(const engine::SceneRunner& runner, const std::string& folder) {
    KeptPicture kept;
    const std::vector<const engine::Node*> nodes = decoration::dressedIceCreamOf(runner);
    if (nodes.empty()) {
        kept.error = "no ice cream to keep";
        return kept;
    }
    const render::NodePicture picture = render::drawNodes(*runner.runningScene(), nodes, runner.designSize(),
                                                          engine::kDensity2x, kMarginPixels, &kept.error);
    std::string png;
    if (picture.empty() || !render::encodeNodePicture(picture, &png, &kept.error)) {
        if (kept.error.empty()) kept.error = "nothing of the ice cream is drawn";
        return kept;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int err = 0;
    for (int n = 1; n <= kMostNumbers; ++n) {
        kept.path = (std::filesystem::path(folder) / (kStem + std::to_string(n) + ".png")).string();
        if (writeNewFile(kept.path, png, &err)) {
            kept.ok = true;
            return kept;
        }
        if (err != EEXIST) break;
    }
    kept.error = "cannot write " + engine::printablePath(kept.path) + ": " + std::strerror(err);
    kept.path.clear();
    return kept;
}

} // namespace frontend
