// The sound backend that plays through the page's WebAudio player (browser builds). The page's player
// (web/site/audio.js) fetches and decodes each file itself; the engine keeps all bookkeeping, as natively.
#include "../SoundBackend.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, icecream_audio_ready, (), { return Module.icecreamAudio ? 1 : 0; });
EM_JS(void, icecream_audio_load, (const char* path), { Module.icecreamAudio.load(UTF8ToString(path)); });
EM_JS(void, icecream_audio_unload, (const char* path), { Module.icecreamAudio.unload(UTF8ToString(path)); });
EM_JS(int, icecream_audio_play, (const char* path, int loop, float volume, float pan), {
  return Module.icecreamAudio.play(UTF8ToString(path), loop !== 0, volume, pan);
});
EM_JS(void, icecream_audio_channel, (int op, int channel, float volume), {
  Module.icecreamAudio.channel(op, channel, volume);
});
EM_JS(int, icecream_audio_music, (int op, const char* path, int loop, float volume), {
  return Module.icecreamAudio.music(op, path ? UTF8ToString(path) : "", loop !== 0, volume) ? 1 : 0;
});
// clang-format on

namespace engine {

namespace {

// Operations on one playing channel, as the page's player numbers them.
enum ChannelOp { kStop = 0, kPause = 1, kResume = 2, kVolume = 3 };
// Operations on the music, as the page's player numbers them.
enum MusicOp { kPlay = 0, kHalt = 1, kPauseMusic = 2, kResumeMusic = 3, kMusicVolume = 4 };

class WebAudioBackend : public SoundBackend {
public:
    // Lengths are not known before the browser has decoded a file, which happens later: -1.
    double loadEffect(const std::string& path) override {
        icecream_audio_load(path.c_str());
        return -1.0;
    }
    void unloadEffect(const std::string& path) override { icecream_audio_unload(path.c_str()); }
    int playEffect(const std::string& path, bool loop, float volume, float pan) override {
        return icecream_audio_play(path.c_str(), loop ? 1 : 0, volume, pan);
    }
    void stopChannel(int channel) override { icecream_audio_channel(kStop, channel, 0.0f); }
    void pauseChannel(int channel) override { icecream_audio_channel(kPause, channel, 0.0f); }
    void resumeChannel(int channel) override { icecream_audio_channel(kResume, channel, 0.0f); }
    void setChannelVolume(int channel, float volume) override {
        icecream_audio_channel(kVolume, channel, volume);
    }
    bool playMusic(const std::string& path, bool loop) override {
        return icecream_audio_music(kPlay, path.c_str(), loop ? 1 : 0, 1.0f) != 0;
    }
    void stopMusic() override { icecream_audio_music(kHalt, nullptr, 0, 0.0f); }
    void pauseMusic() override { icecream_audio_music(kPauseMusic, nullptr, 0, 0.0f); }
    void resumeMusic() override { icecream_audio_music(kResumeMusic, nullptr, 0, 0.0f); }
    void setMusicVolume(float volume) override { icecream_audio_music(kMusicVolume, nullptr, 0, volume); }
    std::string name() const override { return "webaudio"; }
};

} // namespace

std::unique_ptr<SoundBackend> makeDeviceSoundBackend() {
    if (icecream_audio_ready() == 0) return nullptr;
    return std::make_unique<WebAudioBackend>();
}

std::unique_ptr<SoundBackend> makeSdlSoundBackend() {
    return nullptr;
}

} // namespace engine
