// Sprites, image buttons and button rows (labels live in Label.cpp).
#include "engine/Sprite.h"

#include "CoreInternal.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneRunner.h"

#include <algorithm>

namespace engine {

namespace {
// `file` from the texture store of the engine `node` belongs to; nullptr (a programming error) without one.
std::shared_ptr<Texture> loadTexture(const Node& node, const std::string& file) {
    Engine* eng = node.engine();
    if (!eng) {
        // A node must have joined an engine before a picture is set by file name, because the
        // texture store is reached through that engine.
        detail::programmingError("picture '" + file + "' asked for by a node that belongs to no engine");
        return nullptr;
    }
    return eng->textures().load(file);
}
} // namespace

// --- Sprite
// -------------------------------------------------------------------------------------------------

Sprite::Sprite() {
    setPivot({0.5f, 0.5f});
}

std::unique_ptr<Sprite> Sprite::make(Engine& engine, const std::string& file) {
    auto sprite = std::make_unique<Sprite>();
    // Joining comes before setImage: without an engine loadTexture would return null and the
    // sprite would stay without a picture.
    sprite->join(engine);
    sprite->setImage(file);
    return sprite;
}

void Sprite::setImage(const std::string& file) {
    setImage(loadTexture(*this, file));
}

void Sprite::setImage(std::shared_ptr<Texture> texture) {
    // A null texture, such as the result of a failed load, leaves the previous picture and size in
    // place.
    if (!texture) return;
    texture_ = std::move(texture);
    setSize(texture_->size());
}

std::string Sprite::imageFile() const {
    return texture_ ? texture_->file() : std::string();
}

// --- ImageButton
// ------------------------------------------------------------------------------------------

ImageButton::ImageButton() {
    setPivot({0.5f, 0.5f});
}

std::unique_ptr<ImageButton> ImageButton::make(Engine& engine, const std::string& normal,
                                               const std::string& pressed, ButtonCallback callback) {
    auto item = std::make_unique<ImageButton>();
    item->join(engine);
    item->setImage(normal);
    // An empty pressed name falls back to the normal picture, so the button looks the same while
    // held.
    item->setPressedImage(pressed.empty() ? normal : pressed);
    item->callback_ = std::move(callback);
    return item;
}

void ImageButton::setImage(const std::string& file) {
    // The requested name is kept even when loading fails, while texture and size change only on
    // success.
    normalFile_ = file;
    if (auto tex = loadTexture(*this, file)) {
        normalTex_ = std::move(tex);
        setSize(normalTex_->size());
    }
}

void ImageButton::setPressedImage(const std::string& file) {
    pressedFile_ = file;
    // The size is left alone: it follows the normal picture, so the touch area does not change
    // with the pressed one.
    if (auto tex = loadTexture(*this, file)) pressedTex_ = std::move(tex);
}

void ImageButton::fire() {
    if (!callback_) return;
    // A copy: the callback may remove this button (and with it callback_) while it runs.
    ButtonCallback cb = callback_;
    cb(this);
}

// --- ButtonRow
// ---------------------------------------------------------------------------------------------------

ButtonRow::ButtonRow() = default;

ButtonRow::~ButtonRow() = default;

std::unique_ptr<ButtonRow> ButtonRow::make(Engine& engine, std::vector<std::unique_ptr<ImageButton>> items) {
    auto row = std::make_unique<ButtonRow>();
    // The row draws nothing itself: its box is its origin; its buttons carry the pictures.
    const Size win = engine.runner().designSize();
    // Puts the row's origin at the centre of the design area; a 960 by 640 design gives (480,
    // 320). layOutInRow then places the buttons around that origin.
    row->setPosition(win.width * 0.5f, win.height * 0.5f);
    row->join(engine);
    for (auto& item : items) {
        if (!item) continue;
        // Ownership moves to the row through add; items_ keeps only the pointer that add returns.
        // Null entries were skipped above.
        row->items_.push_back(row->add(std::move(item)));
    }
    return row;
}

std::unique_ptr<ButtonRow> ButtonRow::make(Engine& engine, std::unique_ptr<ImageButton> item) {
    // The vector is filled with push_back because an initializer list can only copy its elements,
    // and a unique_ptr cannot be copied.
    std::vector<std::unique_ptr<ImageButton>> items;
    items.push_back(std::move(item));
    return make(engine, std::move(items));
}

// Sets up one touch handler for the whole row. Its callbacks share tracking_: down picks a button,
// move updates its pressed look, up releases and may fire it, cancel only releases it.
void ButtonRow::joined(Engine& engine) {
    auto handler = std::make_unique<TouchHandler>();
    handler->setExclusive(true);
    handler->takes = [this](Point world) { return pressableAt(world) != nullptr; };
    handler->onDown = [this](Touch* touch) {
        // The button is looked up again here, and false is returned if none is found, so tracking_
        // is set only to a button that can be pressed.
        ImageButton* item = pressableAt(touch->point());
        if (!item) return false;
        tracking_ = item;
        item->setPressed(true);
        return true;
    };
    // Buttons the game removed while the finger was down are no longer children; never touch them.
    auto stillMine = [this](ImageButton* item) {
        const auto& kids = children();
        // Only the pointer's value is compared with the current children. The button itself is not
        // touched, so the test works even after it has been destroyed.
        return item && std::find(kids.begin(), kids.end(), item) != kids.end();
    };
    handler->onMove = [this, stillMine](Touch* touch) {
        if (!stillMine(tracking_)) {
            tracking_ = nullptr;
            return;
        }
        const Point local = toLocal(touch->point());
        // Sliding off the button shows it released and sliding back shows it pressed again.
        // tracking_ stays the same, so one touch never moves on to a neighbouring button.
        tracking_->setPressed(tracking_->box().contains(local));
    };
    handler->onUp = [this, stillMine](Touch* touch) {
        ImageButton* item = tracking_;
        // Cleared before anything else, because the callback run by fire() may destroy the row and
        // no member could be written after that.
        tracking_ = nullptr;
        if (!stillMine(item)) return;
        item->setPressed(false);
        const Point local = toLocal(touch->point());
        // The row or button may have been disabled or hidden while the finger was down, so all of
        // this is checked again. The result is worked out in full before fire() runs.
        const bool fires = enabled_ && isVisibleOnScreen() && item->isEnabled() && item->isVisible() &&
                           item->box().contains(local);
        // Nothing of the row is used after this: the callback may remove the row or the button.
        if (fires) item->fire();
    };
    handler->onCancel = [this, stillMine](Touch*) {
        ImageButton* item = tracking_;
        tracking_ = nullptr;
        if (stillMine(item)) item->setPressed(false);
    };
    engine.runner().input().add(std::move(handler), this);
}

ImageButton* ButtonRow::pressableAt(Point world) const {
    // A disabled or hidden row offers no button at all; itemAt checks only the single buttons.
    if (!enabled_ || !isVisibleOnScreen()) return nullptr;
    return itemAt(world);
}

ImageButton* ButtonRow::itemAt(Point world) const {
    const Point local = toLocal(world);
    const auto& kids = children();
    // Goes from the last child to the first, so where two buttons overlap the later one gets the
    // touch.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<ImageButton*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->box().contains(local)) return item;
    }
    return nullptr;
}

// Lines up the buttons in child order, centred on the row's origin. Hidden buttons take up space
// too.
void ButtonRow::layOutInRow(float padding) {
    std::vector<ImageButton*> row;
    for (Node* child : children())
        if (auto* item = dynamic_cast<ImageButton*>(child)) row.push_back(item);
    // Needed before the next line: size() is unsigned, so an empty row minus one would wrap to a
    // huge number.
    if (row.empty()) return;
    float total = padding * static_cast<float>(row.size() - 1);
    for (const ImageButton* item : row)
        total += item->size().width * item->scaleX();
    float x = -total * 0.5f;
    for (ImageButton* item : row) {
        const float w = item->size().width * item->scaleX();
        // A position is where the pivot goes, so the pivot's share of the width is added to the
        // left edge x. Unscaled widths 100 and 60 with padding 20 total 180: x starts at -90, and
        // with centred pivots the buttons sit at -40 and 60.
        item->setPosition(x + w * item->pivot().x, 0.0f);
        x += w + padding;
    }
}

} // namespace engine
