// One engine: the scene runner, texture store, sound, settings and platform seam together.
#pragma once

#include "engine/Action.h"
#include "engine/Application.h"
#include "engine/Catalogue.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Inspect.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/SceneRunner.h"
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
    std::string settingsFile; // empty: Settings::defaultPath(appName), moved from legacyPath once
    std::string appName = "icecream";
    // Font file used for every system font name (labels are measured and drawn with it).
    std::string fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Open the platform's audio device (SDL2_mixer, or WebAudio in a browser; else the null backend).
    bool audio = false;
    // The design size the game lays its scenes out in (design units; the game knows it, the front end
    // passes it on). The view starts at this size in pixels. Without area the runner keeps a 1 x 1 design
    // and view until the game or the front end sets them.
    Size designSize{};
    // The language of the texts the player reads, as a catalogue name ("de", "pt_BR"); empty for the
    // texts the game is written in. Its catalogue is read from `<assetDir>/locale/<language>.mo`.
    std::string language{};
};

// Owns the subsystems. The front end (or a test) makes it and passes it on: to the application's hooks,
// and through them to the game's scenes, which are made for it (Scene, Layer::make) and reach it through
// Layer::services(). Nothing finds an engine by itself. Every node made for an engine must be gone before
// the engine is destroyed (debug builds stop with a message otherwise).
class Engine {
public:
    explicit Engine(EngineConfig config, Platform* platform = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    SceneRunner& runner() { return *runner_; }
    const SceneRunner& runner() const { return *runner_; }
    TextureStore& textures() { return *textures_; }
    const TextureStore& textures() const { return *textures_; }
    Sound& sound() { return *sound_; }
    const Sound& sound() const { return *sound_; }
    // The translations of the configured language (empty when there is none or its catalogue is missing).
    const Catalogue& texts() const { return texts_; }
    Settings& settings() { return *settings_; }
    const Settings& settings() const { return *settings_; }
    // The platform seam; a NullPlatform when the front end gave none.
    Platform& platform() { return *platform_; }
    const EngineConfig& config() const { return config_; }

    // Launches the current application: its surface request, then its launch hook. False when there is
    // no application or its launch failed.
    bool launch();
    // Tells the current application that the host lost / regained the foreground (nothing without one).
    void toBackground();
    void toForeground();

    // Adds a named section to the state dump (the game's globals, the host calls); `fill` fills it. A
    // section added again replaces the earlier one.
    void addDumpSection(const std::string& section, std::function<void(Inspector&)> fill);
    // True when a section of this name exists.
    bool hasDumpSection(const std::string& section) const;
    // The whole state of the engine as JSON text (see the README for the fields).
    std::string dumpState() const;

    // Opens the platform's audio device now, for an engine made without it (`audio` false): a front end
    // shows its first frame first and opens the device after it, before the first step. What the sound
    // holds (music, volumes, effects) carries over. Tried once; later calls answer as the first did. False
    // when no device opened (one log line; sounds stay silent).
    bool openAudio();

    // Advances one fixed step: the scene runner and the sound clocks.
    void step();

    // Nodes that belong to this engine and are alive now (scenes' trees and nodes not yet added).
    std::size_t liveNodes() const { return nodes_; }

private:
    friend class Node;
    void readCatalogue();
    EngineConfig config_;
    std::unique_ptr<NullPlatform> nullPlatform_;
    Platform* platform_;
    Catalogue texts_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<TextureStore> textures_;
    std::unique_ptr<Sound> sound_;
    std::unique_ptr<SceneRunner> runner_;
    std::vector<std::pair<std::string, std::function<void(Inspector&)>>> sections_;
    std::size_t nodes_ = 0;
    // Whether the audio device was asked for, and whether it opened.
    bool audioTried_ = false, audioOpen_ = false;
};

} // namespace engine
