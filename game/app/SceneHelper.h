// What the game's scenes share in their set-up: a new scene around one new layer, and the Back-key and
// one-touch listeners bound to the layer's handlers.
#pragma once

#include "engine/Engine.h"

#include <memory>

namespace scenes {

// A new scene whose only child is a new `Layer` made by `Layer::create()`; an empty scene if that fails.
template <class Layer> std::unique_ptr<engine::Scene> createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = Layer::create()) scene->addChild(std::move(layer));
    return scene;
}

// The two listeners of a scene, owned by the event dispatcher and alive as long as the layer.
struct Listeners {
    engine::EventListenerKeyboard* keys = nullptr;
    engine::EventListenerTouchOneByOne* touches = nullptr;
};

// Registers, with the layer's scene-graph priority, a key listener calling `layer.onKeyReleased` (disabled,
// switched on by the layer's `EnableKeyBack` timer after 1 s) and a one-touch listener calling the
// layer's `onTouchesBegan`, `onTouchesMoved` and `onTouchesEnded` (enabled, not swallowing).
template <class Layer> Listeners wireListeners(Layer& layer) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    Listeners out;

    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&layer](engine::KeyCode key, engine::Event* event) {
        layer.onKeyReleased(key, event);
    };
    out.keys = dispatcher->addEventListenerWithSceneGraphPriority(std::move(keys), &layer);
    out.keys->setEnabled(false);
    layer.scheduleOnce([&layer] { layer.EnableKeyBack(); }, 1.0f, "EnableKeyBack");

    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&layer](engine::Touch* t, engine::Event* e) {
        return layer.onTouchesBegan(t, e);
    };
    touches->onTouchMoved = [&layer](engine::Touch* t, engine::Event* e) { layer.onTouchesMoved(t, e); };
    touches->onTouchEnded = [&layer](engine::Touch* t, engine::Event* e) { layer.onTouchesEnded(t, e); };
    touches->setSwallowTouches(false);
    out.touches = dispatcher->addEventListenerWithSceneGraphPriority(std::move(touches), &layer);
    return out;
}

} // namespace scenes
