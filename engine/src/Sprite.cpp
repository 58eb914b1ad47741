// Sprites, image buttons and menus (labels live in Label.cpp).
#include "engine/Sprite.h"

#include "CoreInternal.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>

namespace engine {

namespace {
std::shared_ptr<Texture> loadTexture(const std::string& file) {
    if (!Engine::exists()) {
        log("sprite", "cannot load '" + file + "' without an engine");
        return nullptr;
    }
    return Engine::current().textures().addImage(file);
}
} // namespace

// --- Sprite
// -------------------------------------------------------------------------------------------------

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(file);
    return sprite;
}

void Sprite::setTexture(const std::string& file) {
    setTexture(loadTexture(file));
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    if (!texture) return;
    texture_ = std::move(texture);
    setContentSize(texture_->getContentSize());
}

std::string Sprite::imageFile() const {
    return texture_ ? texture_->file() : std::string();
}

// --- MenuItemImage
// ------------------------------------------------------------------------------------------

MenuItemImage::MenuItemImage() {
    setAnchorPoint({0.5f, 0.5f});
}

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                                     MenuCallback callback) {
    auto item = std::make_unique<MenuItemImage>();
    item->setNormalImage(normal);
    item->setSelectedImage(pressed.empty() ? normal : pressed);
    item->callback_ = std::move(callback);
    return item;
}

void MenuItemImage::setNormalImage(const std::string& file) {
    normalFile_ = file;
    if (auto tex = loadTexture(file)) {
        normalTex_ = std::move(tex);
        setContentSize(normalTex_->getContentSize());
    }
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    selectedFile_ = file;
    if (auto tex = loadTexture(file)) selectedTex_ = std::move(tex);
}

void MenuItemImage::activate() {
    if (!callback_) return;
    // A copy: the callback may remove this button (and with it callback_) while it runs.
    MenuCallback cb = callback_;
    cb(this);
}

// --- Menu
// ---------------------------------------------------------------------------------------------------

Menu::Menu() {
    Size win{1024.0f, 768.0f};
    if (Director* d = detail::liveDirector()) win = d->getWinSize();
    // The menu draws nothing itself: its box is its origin; its buttons carry the pictures.
    setPosition(win.width * 0.5f, win.height * 0.5f);
    installListener();
}

Menu::~Menu() = default;

std::unique_ptr<Menu> Menu::create(std::vector<std::unique_ptr<MenuItemImage>> items) {
    auto menu = std::make_unique<Menu>();
    for (auto& item : items) {
        if (!item) continue;
        menu->items_.push_back(menu->addChild(std::move(item)));
    }
    return menu;
}

std::unique_ptr<Menu> Menu::create(std::unique_ptr<MenuItemImage> item) {
    std::vector<std::unique_ptr<MenuItemImage>> items;
    items.push_back(std::move(item));
    return create(std::move(items));
}

void Menu::installListener() {
    Director* d = detail::liveDirector();
    if (!d) {
        log("menu", "menu made without an engine; it will not respond to touches");
        return;
    }
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!enabled_ || !isVisibleOnScreen()) return false;
        MenuItemImage* item = itemAt(touch->getLocation());
        if (!item) return false;
        tracking_ = item;
        item->setSelected(true);
        return true;
    };
    // Buttons the game removed while the finger was down are no longer children; never touch them.
    auto stillMine = [this](MenuItemImage* item) {
        const auto& kids = getChildren();
        return item && std::find(kids.begin(), kids.end(), item) != kids.end();
    };
    listener->onTouchMoved = [this, stillMine](Touch* touch, Event*) {
        if (!stillMine(tracking_)) {
            tracking_ = nullptr;
            return;
        }
        const Vec2 local = convertToNodeSpace(touch->getLocation());
        tracking_->setSelected(tracking_->getBoundingBox().containsPoint(local));
    };
    listener->onTouchEnded = [this, stillMine](Touch* touch, Event*) {
        MenuItemImage* item = tracking_;
        tracking_ = nullptr;
        if (!stillMine(item)) return;
        item->setSelected(false);
        const Vec2 local = convertToNodeSpace(touch->getLocation());
        const bool fires = enabled_ && isVisibleOnScreen() && item->isEnabled() && item->isVisible() &&
                           item->getBoundingBox().containsPoint(local);
        // Nothing of the menu is used after this: the callback may remove the menu or the button.
        if (fires) item->activate();
    };
    listener->onTouchCancelled = [this, stillMine](Touch*, Event*) {
        MenuItemImage* item = tracking_;
        tracking_ = nullptr;
        if (stillMine(item)) item->setSelected(false);
    };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(listener), this);
}

MenuItemImage* Menu::itemAt(Vec2 world) const {
    const Vec2 local = convertToNodeSpace(world);
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getBoundingBox().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<MenuItemImage*> row;
    for (Node* child : getChildren())
        if (auto* item = dynamic_cast<MenuItemImage*>(child)) row.push_back(item);
    if (row.empty()) return;
    float total = padding * static_cast<float>(row.size() - 1);
    for (const MenuItemImage* item : row)
        total += item->getContentSize().width * item->getScaleX();
    float x = -total * 0.5f;
    for (MenuItemImage* item : row) {
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w * item->getAnchorPoint().x, 0.0f);
        x += w + padding;
    }
}

} // namespace engine
