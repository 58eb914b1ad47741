// The pointer rule: the topmost drawn node under the point, then whether a touch would reach it now.
#include "Pointer.h"

#include "engine/Sprite.h"

namespace frontend {

namespace {
// A node whose box covers more than this share of the design area is a backdrop, not a thing to touch.
constexpr float kBackdropShare = 0.6f;

bool draws(const engine::Node& n) {
    return dynamic_cast<const engine::Sprite*>(&n) || dynamic_cast<const engine::MenuItemImage*>(&n) ||
           dynamic_cast<const engine::Label*>(&n);
}

// The topmost visible drawn node of `node`'s subtree whose box contains `world`, in reverse draw order
// (children with z >= 0 from the last, the node itself, then the children with negative z).
const engine::Node* topmostAt(const engine::Node& node, engine::Vec2 world, float screenArea) {
    if (!node.isVisible() || node.getOpacity() == 0) return nullptr;
    const auto& children = node.getChildren();
    std::size_t i = children.size();
    for (; i > 0 && children[i - 1]->getLocalZOrder() >= 0; --i)
        if (const engine::Node* hit = topmostAt(*children[i - 1], world, screenArea)) return hit;
    if (draws(node)) {
        const engine::Size size = node.getContentSize();
        const engine::Rect box =
            node.getNodeToWorldTransform().apply(engine::Rect{0.0f, 0.0f, size.width, size.height});
        if (box.containsPoint(world) && box.size.width * box.size.height < kBackdropShare * screenArea)
            return &node;
    }
    for (; i > 0; --i)
        if (const engine::Node* hit = topmostAt(*children[i - 1], world, screenArea)) return hit;
    return nullptr;
}
} // namespace

bool touchableAt(engine::Director& director, engine::Vec2 world) {
    const engine::Scene* scene = director.getRunningScene();
    if (!scene || director.isInTransition()) return false;
    const engine::Size design = director.getWinSize();
    const engine::Node* hit = topmostAt(*scene, world, design.width * design.height);
    if (!hit) return false;
    if (const auto* item = dynamic_cast<const engine::MenuItemImage*>(hit)) {
        const auto* menu = dynamic_cast<const engine::Menu*>(item->getParent());
        if (!item->isEnabled() || (menu && !menu->isEnabled())) return false;
    }
    return director.getEventDispatcher()->acceptsTouchesFor(hit);
}

} // namespace frontend
