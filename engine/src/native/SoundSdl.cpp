// The sound backend that plays through SDL2_mixer on the machine's audio device (native builds).
#include "../SoundBackend.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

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

std::unique_ptr<SoundBackend> makeSdlSoundBackend() {
    auto b = std::make_unique<SdlSoundBackend>();
    if (!b->open()) return nullptr;
    return b;
}

std::unique_ptr<SoundBackend> makeDeviceSoundBackend() {
    return makeSdlSoundBackend();
}

} // namespace engine
