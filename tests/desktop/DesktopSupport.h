// Small fixtures for the front-end tests: solid-colour textures, a touch pad layer that records what
// reaches it, and a temporary folder.
#pragma once

#include "engine/Engine.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace desktoptest {

// A w x h texture in one colour (0xRRGGBBAA); `rightHalf` colours the right half differently if non-zero.
inline std::shared_ptr<engine::Texture> solid(int w, int h, std::uint32_t rgba, std::uint32_t rightHalf = 0) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = (rightHalf && x >= w / 2) ? rightHalf : rgba;
            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<std::uint8_t>(c >> 24);
            p[1] = static_cast<std::uint8_t>((c >> 16) & 0xff);
            p[2] = static_cast<std::uint8_t>((c >> 8) & 0xff);
            p[3] = static_cast<std::uint8_t>(c & 0xff);
        }
    return std::make_shared<engine::Texture>("solid", w, h, std::move(px));
}

inline std::unique_ptr<engine::Sprite> solidSprite(const std::string& name, int w, int h, std::uint32_t rgba,
                                                   engine::Point at) {
    auto s = std::make_unique<engine::Sprite>();
    s->setImage(solid(w, h, rgba));
    s->setName(name);
    s->setPosition(at);
    return s;
}

// A full-screen layer that records every touch and Back key that reaches it and publishes the counts.
// Its "touchGate" and "stage" are plain members the tests set.
class TouchPad : public engine::Layer {
public:
    std::string className() const override { return "TouchPad"; }
    bool init() override {
        engine::Layer::init();
        auto* d = &services().runner().input();
        auto touch = std::make_unique<engine::TouchHandler>();
        touch->onDown = [this](engine::Touch* t) {
            began.push_back(t->point());
            beganFrame = services().runner().frameCount();
            return true;
        };
        touch->onMove = [this](engine::Touch* t) { moved.push_back(t->point()); };
        touch->onUp = [this](engine::Touch* t) {
            ended.push_back(t->point());
            endedFrame = services().runner().frameCount();
        };
        listener = d->add(std::move(touch), this);
        auto keys = std::make_unique<engine::KeyHandler>();
        keys->onRelease = [this](engine::Key k) {
            if (k == engine::Key::Back) ++backs;
        };
        d->add(std::move(keys), this);
        return true;
    }
    void inspect(engine::Inspector& out) const override {
        out.set("stage", stage);
        out.set("touchGate", gate);
        out.set("began", static_cast<int>(began.size()));
        out.set("moved", static_cast<int>(moved.size()));
        out.set("ended", static_cast<int>(ended.size()));
        out.set("backs", backs);
    }
    std::vector<engine::Point> began, moved, ended;
    std::uint64_t beganFrame = 0, endedFrame = 0;
    int backs = 0;
    int stage = 0;
    bool gate = true;
    engine::TouchHandler* listener = nullptr;
};

// Runs a new scene holding a TouchPad on `eng`; returns the pad (owned by the scene).
inline TouchPad* runTouchPad(engine::Engine& eng) {
    auto scene = std::make_unique<engine::Scene>(eng);
    auto pad = engine::Layer::make<TouchPad>(eng);
    TouchPad* raw = scene->add(std::move(pad));
    eng.runner().run(std::move(scene));
    return raw;
}

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        static int n = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("icecream-desktop-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace desktoptest
