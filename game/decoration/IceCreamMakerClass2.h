// The decoration scene: the finished scoop in a cup, with cups, toppings and chocolate balls to add.
#pragma once

#include "engine/Engine.h"

#include <memory>

class IceCreamMakerClass2 : public engine::Layer {
public:
    // A new scene whose only child is a new decoration layer.
    static std::unique_ptr<engine::Scene> createScene();
    std::string className() const override { return "IceCreamMakerClass2"; }
};
