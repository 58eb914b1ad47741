// One engine instance: the runner, texture cache, sound engine, settings and platform seam together.
// Front ends and tests make one; the subsystems' getInstance() return the current engine's.
#pragma once

#include "engine/Action.h"
#include "engine/Application.h"
#include "engine/SceneRunner.h"
#include "engine/Input.h"
#include "engine/Inspect.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// How to make an engine.
struct EngineConfig {
    std::string assetDir = "assets";
    std::string settingsFile; // empty: Settings::defaultPath(appName)
    std::string appName = "icecream";
    // Font file used for every system font name (labels are measured and drawn with it).
    std::string fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Open a real audio device through SDL2_mixer (falls back to the null backend if none opens).
    bool audio = false;
};

// Owns the subsystems; installs itself as the current engine for its lifetime (one at a time).
class Engine {
public:
    explicit Engine(EngineConfig config, Platform* platform = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // The current engine; aborts with a message if there is none.
    static Engine& current();
    static bool exists();

    SceneRunner& runner() { return *runner_; }
    TextureStore& textures() { return *textures_; }
    Sound& sound() { return *sound_; }
    Settings& settings() { return *settings_; }
    // The platform seam; a NullPlatform when the front end gave none.
    Platform& platform() { return *platform_; }
    const EngineConfig& config() const { return config_; }

    // Adds a named section to the state dump (the game's globals, the host calls); `fn` fills it.
    void addDumpSection(const std::string& section, std::function<void(Inspector&)> fn);
    const std::vector<std::pair<std::string, std::function<void(Inspector&)>>>& dumpSections() const {
        return inspectors_;
    }

    // Advances one fixed step: the runner and the sound clocks.
    void step();

private:
    EngineConfig config_;
    std::unique_ptr<NullPlatform> nullPlatform_;
    Platform* platform_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<TextureStore> textures_;
    std::unique_ptr<Sound> sound_;
    std::unique_ptr<SceneRunner> runner_;
    std::vector<std::pair<std::string, std::function<void(Inspector&)>>> inspectors_;
};

// The whole state of the current engine as JSON text (see the README for the fields).
std::string dumpState();

} // namespace engine
