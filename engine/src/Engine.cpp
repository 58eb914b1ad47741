// One engine: builds the subsystems, launches the application and runs fixed steps.
#include "engine/Engine.h"

#include "CoreInternal.h"
#include "SoundBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

void detail::programmingError(const std::string& what) {
#ifdef NDEBUG
    log("engine", "programming error: " + what);
#else
    std::fprintf(stderr, "engine: programming error: %s\n", what.c_str());
    std::abort();
#endif
}

Engine::Engine(EngineConfig config, Platform* platform) : config_(std::move(config)), platform_(platform) {
    if (!platform_) {
        nullPlatform_ = std::make_unique<NullPlatform>();
        platform_ = nullPlatform_.get();
    }
    std::string settingsFile = config_.settingsFile;
    if (settingsFile.empty()) {
        // The settings are configuration: earlier versions kept them with the data, and move over once.
        settingsFile = Settings::defaultPath(config_.appName);
        Settings::moveLegacyFile(Settings::legacyPath(config_.appName), settingsFile);
    }
    settings_ = std::make_unique<Settings>(settingsFile);
    textures_ = std::make_unique<TextureStore>(config_.assetDir);
    readCatalogue();
    sound_ = std::make_unique<Sound>(config_.assetDir, makeNullSoundBackend());
    if (config_.audio) openAudio();
    runner_ = std::make_unique<SceneRunner>();
    // Pictures follow the view's pixel density: 2x pictures in a view large enough to show their detail.
    runner_->setViewListener([this](Size view, Size design) {
        textures_->setDensity(densityForView(view.width, view.height, design.width, design.height));
    });
    if (config_.designSize.width > 0.0f && config_.designSize.height > 0.0f) {
        runner_->setDesignSize(config_.designSize);
        runner_->setViewSize(config_.designSize);
    }
}

Engine::~Engine() {
    // The scenes die first, while the runner they unregister from and the textures, sounds and settings
    // they may use in destructors still exist.
    runner_->closeScenes();
    if (nodes_ != 0) detail::programmingError(std::to_string(nodes_) + " node(s) outlive their engine");
    runner_.reset();
    sound_.reset();
    textures_.reset();
    settings_.reset();
    if (Application* app = Application::current(); app && app->engine_ == this) app->engine_ = nullptr;
}

void Engine::readCatalogue() {
    if (config_.language.empty()) return;
    textures_->setWordFolder("locale/" + config_.language);
    const std::string path = config_.assetDir + "/locale/" + config_.language + ".mo";
    std::string why;
    if (!texts_.read(path, &why)) log("texts", path + ": " + why + "; the game's own texts are shown");
}

bool Engine::launch() {
    Application* app = Application::current();
    if (!app) {
        log("engine", "launch without an application; nothing runs");
        return false;
    }
    app->engine_ = this;
    SurfaceFormat format = runner_->surfaceFormat();
    app->onSurfaceRequest(format);
    runner_->setSurfaceFormat(format);
    return app->onLaunch(*this);
}

void Engine::toBackground() {
    if (Application* app = Application::current()) app->onBackground(*this);
}

void Engine::toForeground() {
    if (Application* app = Application::current()) app->onForeground(*this);
}

void Engine::addDumpSection(const std::string& section, std::function<void(Inspector&)> fill) {
    for (auto& [name, existing] : sections_) {
        if (name == section) {
            existing = std::move(fill);
            return;
        }
    }
    sections_.emplace_back(section, std::move(fill));
}

bool Engine::hasDumpSection(const std::string& section) const {
    return std::any_of(sections_.begin(), sections_.end(), [&](const auto& s) { return s.first == section; });
}

bool Engine::openAudio() {
    if (audioTried_) return audioOpen_;
    audioTried_ = true;
    std::unique_ptr<SoundBackend> backend = makeDeviceSoundBackend();
    if (!backend) {
        log("sound", "no audio device opened; sounds stay silent");
        return false;
    }
    sound_->useBackend(std::move(backend));
    audioOpen_ = true;
    return true;
}

void Engine::step() {
    const bool paused = runner_->isPaused();
    runner_->advanceFrame();
    // Effect clocks run on scene time, which stops while the runner is paused.
    sound_->advance(paused ? 0.0 : runner_->frameInterval());
}

} // namespace engine
