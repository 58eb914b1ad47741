// The sound backend that plays through SDL2_mixer on the machine's audio device (native builds). The mixer
// library, and the codec libraries it brings with it, are loaded when a device is first opened rather than
// when the program starts: loading and binding them would cost the first frame several milliseconds.
#include "../SoundBackend.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// The mixer's functions the backend calls, found in the library loaded at run time.
struct Mixer {
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_SetPanning) SetPanning = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
};

// The mixer's file names: Debian's, then the plain name a phone's host loads.
constexpr const char* kMixerFiles[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};

template <class F> bool bind(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}

// Loads the library (kept for the life of the process) and binds every function; false, with a log line,
// when the library or one of them is missing.
bool loadMixer(Mixer& m) {
    void* lib = nullptr;
    for (const char* file : kMixerFiles)
        if (!lib) lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        log("sound", std::string("no sound library: ") + (why ? why : "not found"));
        return false;
    }
    const bool bound =
        bind(lib, "Mix_Init", m.Init) && bind(lib, "Mix_Quit", m.Quit) &&
        bind(lib, "Mix_OpenAudio", m.OpenAudio) && bind(lib, "Mix_CloseAudio", m.CloseAudio) &&
        bind(lib, "Mix_AllocateChannels", m.AllocateChannels) && bind(lib, "Mix_QuerySpec", m.QuerySpec) &&
        bind(lib, "Mix_HaltChannel", m.HaltChannel) && bind(lib, "Mix_HaltMusic", m.HaltMusic) &&
        bind(lib, "Mix_FreeChunk", m.FreeChunk) && bind(lib, "Mix_FreeMusic", m.FreeMusic) &&
        bind(lib, "Mix_LoadWAV_RW", m.LoadWAV_RW) && bind(lib, "Mix_GetChunk", m.GetChunk) &&
        bind(lib, "Mix_PlayChannelTimed", m.PlayChannelTimed) && bind(lib, "Mix_Volume", m.Volume) &&
        bind(lib, "Mix_SetPanning", m.SetPanning) && bind(lib, "Mix_Pause", m.Pause) &&
        bind(lib, "Mix_Resume", m.Resume) && bind(lib, "Mix_LoadMUS", m.LoadMUS) &&
        bind(lib, "Mix_PlayMusic", m.PlayMusic) && bind(lib, "Mix_PauseMusic", m.PauseMusic) &&
        bind(lib, "Mix_ResumeMusic", m.ResumeMusic) && bind(lib, "Mix_VolumeMusic", m.VolumeMusic);
    if (!bound) {
        const char* why = dlerror();
        log("sound", std::string("the sound library lacks a function: ") + (why ? why : "?"));
    }
    return bound;
}

// The mixer, loaded on first use; nullptr when it cannot be.
const Mixer* mixer() {
    static Mixer m;
    static const bool loaded = loadMixer(m);
    return loaded ? &m : nullptr;
}

// The loaded mixer; only called once open() found it.
const Mixer& mix() {
    return *mixer();
}

class SdlSoundBackend : public SoundBackend {
public:
    bool open() {
        if (!mixer()) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("sound", std::string("no audio device: ") + SDL_GetError());
            return false;
        }
        mix().Init(MIX_INIT_MP3);
        if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("sound", std::string("cannot open audio: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        mix().AllocateChannels(32);
        int channels = 0;
        Uint16 format = 0;
        mix().QuerySpec(&freq_, &format, &channels);
        bytesPerSecond_ = static_cast<double>(freq_) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        const char* driver = SDL_GetCurrentAudioDriver();
        name_ = std::string("sdl:") + (driver ? driver : "?");
        open_ = true;
        return true;
    }
    ~SdlSoundBackend() override {
        if (!open_) return;
        mix().HaltChannel(-1);
        mix().HaltMusic();
        for (auto& [path, chunk] : chunks_)
            mix().FreeChunk(chunk);
        if (music_) mix().FreeMusic(music_);
        mix().CloseAudio();
        mix().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    double loadEffect(const std::string& path) override {
        if (auto it = chunks_.find(path); it != chunks_.end()) return length(it->second);
        // The sound engine logs the failure once and never asks for this file again.
        Mix_Chunk* c = mix().LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!c) return -2.0;
        chunks_[path] = c;
        return length(c);
    }
    void unloadEffect(const std::string& path) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return;
        for (int ch = 0; ch < mix().AllocateChannels(-1); ++ch)
            if (mix().GetChunk(ch) == it->second) mix().HaltChannel(ch);
        mix().FreeChunk(it->second);
        chunks_.erase(it);
    }
    int playEffect(const std::string& path, bool loop, float volume, float pan) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) return -1;
        int ch = mix().PlayChannelTimed(-1, it->second, loop ? -1 : 0, -1);
        if (ch < 0) return -1;
        mix().Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
        const int right = static_cast<int>(std::lround((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 127.5f));
        mix().SetPanning(ch, static_cast<Uint8>(255 - right), static_cast<Uint8>(right));
        return ch;
    }
    void stopChannel(int ch) override {
        if (ch >= 0) mix().HaltChannel(ch);
    }
    void pauseChannel(int ch) override {
        if (ch >= 0) mix().Pause(ch);
    }
    void resumeChannel(int ch) override {
        if (ch >= 0) mix().Resume(ch);
    }
    void setChannelVolume(int ch, float volume) override {
        if (ch >= 0) mix().Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
    bool playMusic(const std::string& path, bool loop) override {
        mix().HaltMusic();
        if (music_) mix().FreeMusic(music_);
        music_ = mix().LoadMUS(path.c_str());
        if (!music_) return false; // logged once by the sound engine
        return mix().PlayMusic(music_, loop ? -1 : 1) == 0;
    }
    void stopMusic() override { mix().HaltMusic(); }
    void pauseMusic() override { mix().PauseMusic(); }
    void resumeMusic() override { mix().ResumeMusic(); }
    void setMusicVolume(float volume) override {
        mix().VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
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
