// The splash screen: one full-screen picture for one second, then the home screen.
#pragma once

#include "engine/Engine.h"

#include <memory>

class SplashScreen : public engine::Layer {
public:
    // A new scene holding a new splash layer (without it if the layer's init failed), for `engine` (which
    // must outlive it).
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine);
    // A new splash layer after init(); nullptr if init fails. Made for `engine`.
    static std::unique_ptr<SplashScreen> create(engine::Engine& engine);
    // Hides the host's more-games button, shows "Splash.png" filling the window, leaves after 1.0 s.
    bool init() override;
    std::string className() const override { return "SplashScreen"; }
    // Publishes the splash picture's file and whether the exit timer is pending.
    void inspect(engine::Inspector& out) const override;

    // One-shot timer (argument ignored): tells the bridge, then replaces the scene with a new home scene.
    void RunMyScene(float delta);

    // The splash picture, owned by the scene graph.
    engine::Sprite* splashImage = nullptr;
};
