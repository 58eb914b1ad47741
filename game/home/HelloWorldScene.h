// The home screen: title, play button, settings panel with the sound switch, privacy link, title music.
#pragma once

#include "engine/Engine.h"

#include <memory>

class HelloWorld : public engine::Layer {
public:
    // A new scene whose only child is a new home layer.
    static std::unique_ptr<engine::Scene> createScene();
    std::string className() const override { return "HelloWorld"; }
};
