// One engine instance: builds the subsystems, installs itself as current and runs fixed steps.
#include "engine/Engine.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(EngineConfig config, Platform* platform) : config_(std::move(config)), platform_(platform) {
    if (currentEngine) log("engine", "a second engine replaces the current one");
    // Current before the subsystems exist, so their constructors may already ask for it.
    currentEngine = this;
    if (!platform_) {
        nullPlatform_ = std::make_unique<NullPlatform>();
        platform_ = nullPlatform_.get();
    }
    settings_ = std::make_unique<Settings>(
        config_.settingsFile.empty() ? Settings::defaultPath(config_.appName) : config_.settingsFile);
    textures_ = std::make_unique<TextureStore>(config_.assetDir);
    std::unique_ptr<SoundBackend> backend;
    if (config_.audio) {
        backend = makeSdlSoundBackend();
        if (!backend) log("sound", "no audio device opened; sounds stay silent");
    }
    if (!backend) backend = makeNullSoundBackend();
    sound_ = std::make_unique<Sound>(config_.assetDir, std::move(backend));
    runner_ = std::make_unique<SceneRunner>();
}

Engine::~Engine() {
    // The scenes die first, while textures, sounds and settings they may use in destructors still exist.
    runner_.reset();
    sound_.reset();
    textures_.reset();
    settings_.reset();
    if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::current() {
    if (!currentEngine) {
        std::fputs("engine: no engine exists (make an engine::Engine first)\n", stderr);
        std::abort();
    }
    return *currentEngine;
}

bool Engine::exists() {
    return currentEngine != nullptr;
}

void Engine::addDumpSection(const std::string& section, std::function<void(Inspector&)> fn) {
    for (auto& [name, fill] : inspectors_) {
        if (name == section) {
            fill = std::move(fn);
            return;
        }
    }
    inspectors_.emplace_back(section, std::move(fn));
}

void Engine::step() {
    const bool paused = runner_->isPaused();
    runner_->advanceFrame();
    // Effect clocks run on scene time, which stops while the runner is paused.
    sound_->advance(paused ? 0.0 : runner_->frameInterval());
}

} // namespace engine
