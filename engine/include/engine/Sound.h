// Sound: one looping background track and any number of one-shot effects, by file name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SoundBackend;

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
    // Plays through `backend` (engine-internal; null: a backend that plays nothing).
    Sound(std::string assetDir, std::unique_ptr<SoundBackend> backend);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Starts `file` as background music (replacing the current track).
    void playMusic(const std::string& file, bool loop);
    // Stops the track for good, or holds it and goes on from where it was.
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    // Music volume 0..1; it stays when the track changes.
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    // File of the current track, empty if none.
    const std::string& musicFile() const { return music_; }
    bool isMusicPlaying() const { return !music_.empty() && !musicPaused_; }
    bool isMusicLooping() const { return musicLoop_; }
    // Plays `file` once (or looping); returns the effect's id (0 if it could not be played; never the id of
    // an effect that is still live). Pan is -1 (left) .. 1 (right); gain multiplies the effects volume.
    unsigned playEffect(const std::string& file, bool loop = false, float pan = 0.0f, float gain = 1.0f);
    // Stops the effect `id` if it is still live (never another effect that took over its channel).
    void stopEffect(unsigned id);
    // Holds every playing effect / lets the held ones go on / stops them all.
    void pauseEffects();
    void resumeEffects();
    void stopEffects();
    // Stops every playing copy of `file` and frees it.
    void unloadEffect(const std::string& file);
    // Effects volume 0..1, for playing and later effects.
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
    // Plays through `backend` from now on (engine-internal; ignored when null). The music goes on there
    // from its start, at the same volume and paused if it was; effects live on the old backend stay
    // counted until they end but are not heard; effects are loaded again as they are played.
    void useBackend(std::unique_ptr<SoundBackend> backend);
    // What plays the sound ("sdl:<driver>", "null"), for the dump.
    std::string backendName() const;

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
