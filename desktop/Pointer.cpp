// The pointer rule: the topmost drawn node under the point, then whether a touch would reach it now.
#include "Pointer.h"

#include "engine/Sprite.h"

namespace frontend {

namespace {
// A node whose box covers more than this share of the design area is a backdrop, not a thing to touch.
constexpr float kBackdropShare = 0.6f;

bool draws(const engine::Node& n) {
    return dynamic_cast<const engine::Sprite*>(&n) || dynamic_cast<const engine::ImageButton*>(&n) ||
           dynamic_cast<const engine::Label*>(&n);
}

// The topmost visible drawn node of `node`'s subtree whose box contains `world`, in reverse draw order
// (children with z >= 0 from the last, the node itself, then the children with negative z).
const engine::Node* topmostAt(const engine::Node& node, engine::Point world, float screenArea) {
    if (!node.isVisible() || node.opacity() == 0) return nullptr;
    const auto& children = node.children();
    std::size_t i = children.size();
    for (; i > 0 && children[i - 1]->z() >= 0; --i)
        if (const engine::Node* hit = topmostAt(*children[i - 1], world, screenArea)) return hit;
    if (draws(node)) {
        const engine::Size size = node.size();
        const engine::Rect box =
            node.worldTransform().apply(engine::Rect{0.0f, 0.0f, size.width, size.height});
        if (box.contains(world) && box.size.width * box.size.height < kBackdropShare * screenArea)
            return &node;
    }
    for (; i > 0; --i)
        if (const engine::Node* hit = topmostAt(*children[i - 1], world, screenArea)) return hit;
    return nullptr;
}
} // namespace

bool touchableAt(engine::SceneRunner& runner, engine::Point world) {
    const engine::Scene* scene = runner.runningScene();
    if (!scene || runner.isFading()) return false;
    const engine::Size design = runner.designSize();
    const engine::Node* hit = topmostAt(*scene, world, design.width * design.height);
    if (!hit) return false;
    if (const auto* item = dynamic_cast<const engine::ImageButton*>(hit)) {
        const auto* menu = dynamic_cast<const engine::ButtonRow*>(item->parent());
        if (!item->isEnabled() || (menu && !menu->isEnabled())) return false;
    }
    return runner.input().acceptsTouchesFor(hit);
}

} // namespace frontend
