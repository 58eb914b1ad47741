// A running scene with one layer on a fresh engine, plus small builders for the engine tests.
#pragma once

#include "GameHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace coretest {

// Design point for readable failure messages.
inline std::string str(engine::Point p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}
inline std::string str(const engine::Rect& r) {
    return "[x " + std::to_string(r.origin.x) + ", y " + std::to_string(r.origin.y) + ", w " +
           std::to_string(r.size.width) + ", h " + std::to_string(r.size.height) + "]";
}

// A layer that counts its destruction and records what happens to it.
class ProbeLayer : public engine::Layer {
public:
    explicit ProbeLayer(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~ProbeLayer() override {
        if (destroyed_) ++*destroyed_;
    }
    std::string className() const override { return "ProbeLayer"; }
    std::vector<std::string> events;

private:
    int* destroyed_;
};

// A new scene of `eng` holding one ProbeLayer; `layer` receives the layer.
inline std::unique_ptr<engine::Scene> probeScene(engine::Engine& eng, ProbeLayer** layer,
                                                 int* destroyed = nullptr) {
    auto scene = std::make_unique<engine::Scene>(eng);
    *layer = scene->add(std::make_unique<ProbeLayer>(destroyed));
    return scene;
}

// A plain node of the given size, with its pivot at its centre like a sprite.
inline std::unique_ptr<engine::Node> box(engine::Point at, engine::Size size) {
    auto n = std::make_unique<engine::Node>();
    n->setSize(size);
    n->setPivot({0.5f, 0.5f});
    n->setPosition(at);
    return n;
}

class CoreTest : public ::testing::Test {
protected:
    CoreTest() { h.run(probeScene(h.engine(), &layer)); }
    engine::SceneRunner& runner() { return h.runner(); }
    // Frames in `seconds` at the fixed step.
    static int frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

    harness::GameHarness h;
    ProbeLayer* layer = nullptr;
};

} // namespace coretest
