// The sound engine's bookkeeping (ids, live effects, volumes) and its two backends: SDL2_mixer and null.
#include "engine/Sound.h"

#include "SoundBackend.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace engine {

namespace {

float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

class NullSoundBackend : public SoundBackend {
public:
    double loadEffect(const std::string&) override { return -1.0; }
    void unloadEffect(const std::string&) override {}
    int playEffect(const std::string&, bool, float, float) override { return -1; }
    void stopChannel(int) override {}
    void pauseChannel(int) override {}
    void resumeChannel(int) override {}
    void setChannelVolume(int, float) override {}
    bool playMusic(const std::string&, bool) override { return true; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    std::string name() const override { return "null"; }
};

class SdlSoundBackend : public SoundBackend {
public:
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("sound", std::string("no audio device: ") + SDL_GetError());
            return false;
        }
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("sound", std::string("cannot open audio: ") + Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(32);
        int channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq_, &format, &channels);
        bytesPerSecond_ = static_cast<double>(freq_) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        const char* driver = SDL_GetCurrentAudioDriver();
        name_ = std::string("sdl:") + (driver ? driver : "?");
        open_ = true;
        return true;
    }
    ~SdlSoundBackend() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks_)
            Mix_FreeChunk(chunk);
        if (music_) Mix_FreeMusic(music_);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    double loadEffect(const std::string& path) override {
        if (auto it = chunks_.find(path); it != chunks_.end()) return length(it->second);
        // The sound engine logs the failure once and never asks for this file again.
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) return -2.0;
        chunks_[path] = c;
        return length(c);
    }
    void unloadEffect(const std::string& path) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return;
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }
    int playEffect(const std::string& path, bool loop, float volume, float pan) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return -1;
        int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
        if (ch < 0) return -1;
        Mix_Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
        const int right = static_cast<int>(std::lround((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 127.5f));
        Mix_SetPanning(ch, static_cast<Uint8>(255 - right), static_cast<Uint8>(right));
        return ch;
    }
    void stopChannel(int ch) override {
        if (ch >= 0) Mix_HaltChannel(ch);
    }
    void pauseChannel(int ch) override {
        if (ch >= 0) Mix_Pause(ch);
    }
    void resumeChannel(int ch) override {
        if (ch >= 0) Mix_Resume(ch);
    }
    void setChannelVolume(int ch, float volume) override {
        if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
    bool playMusic(const std::string& path, bool loop) override {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) return false; // logged once by the sound engine
        return Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
    }
    void stopMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    void setMusicVolume(float volume) override {
        Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
    std::string name() const override { return name_; }

private:
    double length(const Mix_Chunk* c) const { return bytesPerSecond_ > 0 ? c->alen / bytesPerSecond_ : -1.0; }
    bool open_ = false;
    int freq_ = 0;
    double bytesPerSecond_ = 0;
    std::string name_;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
};

} // namespace

std::unique_ptr<SoundBackend> makeNullSoundBackend() {
    return std::make_unique<NullSoundBackend>();
}

std::unique_ptr<SoundBackend> makeSdlSoundBackend() {
    auto b = std::make_unique<SdlSoundBackend>();
    if (!b->open()) return nullptr;
    return b;
}

Sound::Sound(std::string assetDir, std::unique_ptr<SoundBackend> backend)
    : assetDir_(std::move(assetDir)), backend_(backend ? std::move(backend) : makeNullSoundBackend()) {}

Sound::~Sound() = default;

std::string Sound::backendName() const {
    return backend_->name();
}

std::string Sound::path(const std::string& file) const {
    return assetDir_.empty() ? file : assetDir_ + "/" + file;
}

bool Sound::ensureLoaded(const std::string& file, double* length) {
    for (const auto& [f, len] : loaded_) {
        if (f == file) {
            *length = len;
            return true;
        }
    }
    // A file that failed once (missing, or not a sound the backend can decode) is not tried again.
    if (std::find(missing_.begin(), missing_.end(), file) != missing_.end()) return false;
    std::error_code ec;
    double len = -2.0;
    if (!file.empty() && std::filesystem::is_regular_file(path(file), ec))
        len = backend_->loadEffect(path(file));
    if (len <= -2.0) {
        missing_.push_back(file);
        log("sound", "cannot load sound '" + printablePath(file) +
                         "' (missing, or not a sound it can play); it stays silent");
        return false;
    }
    loaded_.emplace_back(file, len);
    *length = len;
    return true;
}

void Sound::playMusic(const std::string& file, bool loop) {
    std::error_code ec;
    if (std::find(missing_.begin(), missing_.end(), file) != missing_.end()) return; // said once already
    if (file.empty() || !std::filesystem::is_regular_file(path(file), ec) ||
        !backend_->playMusic(path(file), loop)) {
        missing_.push_back(file);
        log("sound", "cannot play music '" + printablePath(file) + "'");
        return;
    }
    backend_->setMusicVolume(musicVolume_);
    music_ = file;
    musicLoop_ = loop;
    musicPaused_ = false;
}

void Sound::stopMusic() {
    backend_->stopMusic();
    music_.clear();
    musicPaused_ = false;
}

void Sound::pauseMusic() {
    if (music_.empty()) return;
    backend_->pauseMusic();
    musicPaused_ = true;
}

void Sound::resumeMusic() {
    if (music_.empty()) return;
    backend_->resumeMusic();
    musicPaused_ = false;
}

void Sound::setMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    backend_->setMusicVolume(musicVolume_);
}

unsigned Sound::playEffect(const std::string& file, bool loop, float pan, float gain) {
    double length = -1.0;
    if (!ensureLoaded(file, &length)) return 0;
    const int channel = backend_->playEffect(path(file), loop, clamp01(effectsVolume_ * gain), pan);
    // A channel handed out again means the effect that had it has ended: stopping that effect's id later
    // must not stop this one.
    if (channel >= 0)
        for (auto& other : live_)
            if (other.channel == channel) other.channel = -1;
    LiveEffect e;
    e.id = freshId();
    e.file = file;
    e.loop = loop;
    e.length = length;
    e.channel = channel;
    live_.push_back(e);
    if (std::find(played_.begin(), played_.end(), file) == played_.end()) played_.push_back(file);
    return e.id;
}

unsigned Sound::freshId() {
    // After 2^32 plays the counter wraps: 0 means "not played", and an id still live is never given twice.
    for (;;) {
        const unsigned id = nextId_++;
        if (id == 0) continue;
        if (std::none_of(live_.begin(), live_.end(), [&](const LiveEffect& e) { return e.id == id; }))
            return id;
    }
}

void Sound::stopEffect(unsigned id) {
    auto it = std::find_if(live_.begin(), live_.end(), [&](const LiveEffect& e) { return e.id == id; });
    if (it == live_.end()) return;
    if (it->channel >= 0) backend_->stopChannel(it->channel);
    live_.erase(it);
}

void Sound::pauseEffects() {
    for (auto& e : live_) {
        if (e.paused) continue;
        backend_->pauseChannel(e.channel);
        e.paused = true;
    }
}

void Sound::resumeEffects() {
    for (auto& e : live_) {
        if (!e.paused) continue;
        backend_->resumeChannel(e.channel);
        e.paused = false;
    }
}

void Sound::stopEffects() {
    for (auto& e : live_)
        backend_->stopChannel(e.channel);
    live_.clear();
}

void Sound::unloadEffect(const std::string& file) {
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [&](const LiveEffect& e) {
                                   if (e.file != file) return false;
                                   backend_->stopChannel(e.channel);
                                   return true;
                               }),
                live_.end());
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& p) { return p.first == file; });
    if (it == loaded_.end()) return;
    backend_->unloadEffect(path(file));
    loaded_.erase(it);
}

void Sound::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    for (auto& e : live_)
        backend_->setChannelVolume(e.channel, effectsVolume_);
}

void Sound::advance(double dt) {
    for (auto& e : live_)
        if (!e.paused) e.played += dt;
    // A one-shot whose length the backend does not know (no sound device) counts as ended after the longest
    // effect the game has; otherwise the list of live effects would only ever grow.
    constexpr double kUnknownLength = 10.0;
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [](const LiveEffect& e) {
                                   const double length = e.length >= 0 ? e.length : kUnknownLength;
                                   return !e.loop && e.played >= length;
                               }),
                live_.end());
}

} // namespace engine
