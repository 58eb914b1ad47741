// What the game's scenes share in their set-up: a new scene around one new layer, and the Back-key and
// one-touch listeners bound to the layer's handlers.
#pragma once

#include "engine/Engine.h"

#include <memory>

namespace scenes {

// A new scene of `engine` whose only child is a new `Layer` made by `Layer::create(engine)`; an empty scene
// if that fails.
template <class Layer> std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
    auto scene = std::make_unique<engine::Scene>(engine);
    if (auto layer = Layer::create(engine)) scene->add(std::move(layer));
    return scene;
}

// The two listeners of a scene, owned by the event router and alive as long as the layer.
struct Listeners {
    engine::KeyHandler* keys = nullptr;
    engine::TouchHandler* touches = nullptr;
};

// Registers, with the layer's scene-graph priority, a key listener calling `layer.onKeyReleased` (disabled,
// switched on by the layer's `EnableKeyBack` timer after 1 s) and a one-touch listener calling the
// layer's `onTouchesBegan`, `onTouchesMoved` and `onTouchesEnded` (enabled, not swallowing), whose touch
// check is the layer's `takesTouchAt`.
template <class Layer> Listeners wireListeners(Layer& layer) {
    auto* router = &layer.services().runner().input();
    Listeners out;

    auto keys = std::make_unique<engine::KeyHandler>();
    keys->onRelease = [&layer](engine::Key key) { layer.onKeyReleased(key); };
    out.keys = router->add(std::move(keys), &layer);
    out.keys->setEnabled(false);
    layer.callAfter(
        1.0f, [&layer] { layer.EnableKeyBack(); }, "EnableKeyBack");

    auto touches = std::make_unique<engine::TouchHandler>();
    touches->onDown = [&layer](engine::Touch* t) { return layer.onTouchesBegan(t); };
    touches->onMove = [&layer](engine::Touch* t) { layer.onTouchesMoved(t); };
    touches->onUp = [&layer](engine::Touch* t) { layer.onTouchesEnded(t); };
    touches->takes = [&layer](engine::Point world) { return layer.takesTouchAt(world); };
    touches->setExclusive(false);
    out.touches = router->add(std::move(touches), &layer);
    return out;
}

} // namespace scenes
