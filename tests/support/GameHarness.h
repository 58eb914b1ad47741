// Test harness: one engine with the generated assets, a private settings file and no sound device, plus
// input helpers that go through the real touch path (view pixels -> runner -> listeners), by node name.
#pragma once

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#ifndef ICECREAM_TEST_ASSET_DIR
#error "tests must define ICECREAM_TEST_ASSET_DIR (the build's generated asset folder)"
#endif

namespace harness {

// A fresh settings file path in the system's temporary folder.
inline std::string tempSettingsPath(const std::string& stem = "settings") {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() / "icecream-tests";
    std::filesystem::create_directories(dir);
    return (dir / (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json"))
        .string();
}

// The tests' view in pixels, and the design size the engine starts with (the game's, which its launch
// sets again; the engine's own tests lay out in it too).
inline constexpr engine::Size kTestView{1024.0f, 768.0f};

inline engine::EngineConfig testConfig() {
    engine::EngineConfig c;
    c.designSize = kTestView;
    c.assetDir = ICECREAM_TEST_ASSET_DIR;
    c.settingsFile = tempSettingsPath();
    c.audio = false;
    return c;
}

class GameHarness {
public:
    explicit GameHarness(engine::EngineConfig config = testConfig()) : engine_(std::move(config)) {
        engine::setLogQuiet(true);
        runner().setView("test", kTestView);
    }
    engine::Engine& engine() { return engine_; }
    engine::SceneRunner& runner() { return engine_.runner(); }

    // Runs `scene` as the first scene.
    void run(std::unique_ptr<engine::Scene> scene) { runner().run(std::move(scene)); }
    // One fixed step.
    void step() { engine_.step(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }
    // Steps until `seconds` of frames have passed (rounded up to whole frames).
    void wait(double seconds) {
        const double dt = runner().frameInterval();
        int n = static_cast<int>(seconds / dt + 0.999);
        steps(n);
    }
    // Design point (origin bottom left) -> view pixels (origin top left).
    engine::Point toView(engine::Point design) { return runner().designToView(design); }

    void down(float x, float y) { runner().touchDown(toView({x, y})); }
    void move(float x, float y) { runner().touchMove(toView({x, y})); }
    void up(float x, float y) { runner().touchUp(toView({x, y})); }
    // Down, one frame, up.
    void tap(float x, float y) {
        down(x, y);
        step();
        up(x, y);
    }
    // Down at (x1, y1), a move every frame for `seconds` along the line, up at (x2, y2).
    void drag(float x1, float y1, float x2, float y2, double seconds = 0.3) {
        down(x1, y1);
        const int n = std::max(1, static_cast<int>(seconds / runner().frameInterval()));
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            step();
            move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        }
        step();
        up(x2, y2);
    }

    // The running scene's layer (the node that publishes state), nullptr if none.
    engine::Node* layer() {
        auto* s = runner().runningScene();
        return s ? s->layer() : nullptr;
    }
    // Class name of the running scene's layer, "" if none.
    std::string sceneClass() {
        auto* l = layer();
        return l ? l->className() : std::string();
    }
    // Node named `name` in the running scene; fails the test if missing.
    engine::Node* node(const std::string& name) {
        auto* s = runner().runningScene();
        engine::Node* n = s ? s->find(name) : nullptr;
        EXPECT_NE(n, nullptr) << "no node named " << name << " in the running scene";
        return n;
    }
    // World (design) centre of the node's bounding box.
    engine::Point centre(const std::string& name) {
        engine::Node* n = node(name);
        if (!n) return {};
        engine::Rect box = n->box();
        engine::Point local{box.centerX(), box.centerY()};
        return n->parent() ? n->parent()->toWorld(local) : local;
    }
    void tapNode(const std::string& name, engine::Point offset = {}) {
        auto c = centre(name) + offset;
        tap(c.x, c.y);
    }
    void dragNode(const std::string& from, const std::string& to, double seconds = 0.3) {
        auto a = centre(from), b = centre(to);
        drag(a.x, a.y, b.x, b.y, seconds);
    }
    // The running layer's published state.
    engine::Inspector state() {
        engine::Inspector out;
        if (auto* l = layer()) l->inspect(out);
        return out;
    }
    // A published number (flags as 0/1); NaN if missing.
    double num(const std::string& key) {
        auto v = state().number(key);
        return v ? *v : std::nan("");
    }
    std::string text(const std::string& key) {
        auto v = state().get(key);
        if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
        return {};
    }

private:
    engine::Engine engine_;
};

} // namespace harness
