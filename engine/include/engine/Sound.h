// The sound engine: one looping background track and any number of one-shot effects, by file name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What actually makes noise. The engine keeps all state itself; a backend only plays. The null backend
// (no device, headless runs) plays nothing and knows no clip lengths.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Loads an effect; returns its length in seconds, -1 if unknown, or -2 if the file could not be loaded.
    virtual double loadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Starts an effect; returns a channel handle (-1 if none was free).
    virtual int playEffect(const std::string& path, bool loop, float volume, float pan) = 0;
    virtual void stopChannel(int channel) = 0;
    virtual void pauseChannel(int channel) = 0;
    virtual void resumeChannel(int channel) = 0;
    virtual void setChannelVolume(int channel, float volume) = 0;
    // Plays a music file (false if it could not be opened).
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Short description for the dump ("sdl:pulseaudio", "null").
    virtual std::string name() const = 0;
};

// A backend that plays nothing.
std::unique_ptr<SoundBackend> makeNullSoundBackend();
// SDL2_mixer on the machine's (or SDL's dummy) audio device; nullptr if no device opens.
std::unique_ptr<SoundBackend> makeSdlSoundBackend();

// One effect that has been played and not yet stopped, unloaded or finished.
struct LiveEffect {
    unsigned id = 0;
    std::string file;
    bool loop = false;
    bool paused = false;
    // Scene seconds it has played so far (paused time not counted).
    double played = 0.0;
    // Clip length in seconds, < 0 when the backend does not know it (such a one-shot ends after 10 s).
    double length = -1.0;
    int channel = -1;
};

// Owned by the Engine. Volumes are clamped to 0..1. A file that is missing or cannot be decoded logs one
// line, is remembered as missing and plays nothing for the rest of the run.
class Sound {
public:
    Sound(std::string assetDir, std::unique_ptr<SoundBackend> backend);
    ~Sound();
    // The sound engine of the current engine.
    static Sound* getInstance();

    // Starts `file` as background music (replacing the current track).
    void playMusic(const std::string& file, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    // File of the current track, empty if none.
    const std::string& musicFile() const { return music_; }
    bool isMusicPlaying() const { return !music_.empty() && !musicPaused_; }
    bool isMusicLooping() const { return musicLoop_; }
    // Plays `file` once (or looping); returns the effect's id (0 if it could not be played; never the id of
    // an effect that is still live). Pitch is
    // accepted for callers' sake; gain multiplies the effect volume; pan is -1 (left) .. 1 (right).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Stops the effect `id` if it is still live (never another effect that took over its channel).
    void stopEffect(unsigned id);
    void pauseEffects();
    void resumeEffects();
    void stopEffects();
    // Stops every playing copy of `file` and frees it.
    void unloadEffect(const std::string& file);
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    // Effects playing or paused now.
    const std::vector<LiveEffect>& liveEffects() const { return live_; }
    // Every effect file played so far in this run, in order of first play.
    const std::vector<std::string>& playedFiles() const { return played_; }
    // Files that could not be loaded so far.
    const std::vector<std::string>& missingFiles() const { return missing_; }
    // Advances effect clocks by `dt` scene seconds and forgets effects that have ended (called each step).
    void advance(double dt);
    std::string backendName() const { return backend_->name(); }

private:
    unsigned freshId();
    bool ensureLoaded(const std::string& file, double* length);
    std::string path(const std::string& file) const;
    std::string assetDir_;
    std::unique_ptr<SoundBackend> backend_;
    std::string music_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextId_ = 1;
    std::vector<LiveEffect> live_;
    std::vector<std::pair<std::string, double>> loaded_;
    std::vector<std::string> played_;
    std::vector<std::string> missing_;
};

} // namespace engine
