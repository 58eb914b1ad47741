// The sound engine's bookkeeping (ids, live effects, volumes) and the null backend (the device backends live
// beside it, one file a platform).
#include "engine/Sound.h"

#include "SoundBackend.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace engine {

namespace {

float clamp01(float v) {
    // NaN is tested first because every comparison with it is false, so std::clamp would hand it
    // back unchanged. 1.7 becomes 1, -0.2 becomes 0 and NaN becomes 0.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

class NullSoundBackend : public SoundBackend {
public:
    // -1 means "length unknown", not "failed", so ensureLoaded counts the file as loaded and
    // effects still get ids and run out by time in advance().
    double loadEffect(const std::string&) override { return -1.0; }
    void unloadEffect(const std::string&) override {}
    // No channel is ever given, yet Sound::playEffect still lists the effect and returns an id for
    // it.
    int playEffect(const std::string&, bool, float, float) override { return -1; }
    void stopChannel(int) override {}
    void pauseChannel(int) override {}
    void resumeChannel(int) override {}
    void setChannelVolume(int, float) override {}
    // True lets Sound::playMusic record the track as current although nothing is heard.
    bool playMusic(const std::string&, bool) override { return true; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    std::string name() const override { return "null"; }
};

} // namespace

std::unique_ptr<SoundBackend> makeNullSoundBackend() {
    return std::make_unique<NullSoundBackend>();
}

// A null backend is replaced by the null one, and useBackend refuses null, so the methods below
// call backend_ without checking it.
Sound::Sound(std::string assetDir, std::unique_ptr<SoundBackend> backend)
    : assetDir_(std::move(assetDir)), backend_(backend ? std::move(backend) : makeNullSoundBackend()) {}

Sound::~Sound() = default;

void Sound::useBackend(std::unique_ptr<SoundBackend> backend) {
    if (!backend) return;
    // Channel numbers mean something only to the backend that gave them. Resetting them to -1
    // keeps a later stopEffect from stopping an unrelated channel of the new backend. The effects
    // keep their ids and go on ageing, but are not started again.
    for (LiveEffect& e : live_) {
        if (e.channel >= 0) backend_->stopChannel(e.channel);
        e.channel = -1;
    }
    backend_->stopMusic();
    backend_ = std::move(backend);
    // The clips were loaded into the old backend, so each must be loaded again on its next play.
    // missing_ is kept: files that failed before stay refused.
    loaded_.clear();
    backend_->setMusicVolume(musicVolume_);
    // The current track is started again from the remembered name and loop flag. The pause comes
    // last, since it needs a track that has been started.
    if (music_.empty()) return;
    backend_->playMusic(path(music_), musicLoop_);
    backend_->setMusicVolume(musicVolume_);
    if (musicPaused_) backend_->pauseMusic();
}

std::string Sound::backendName() const {
    return backend_->name();
}

std::string Sound::path(const std::string& file) const {
    return assetDir_.empty() ? file : assetDir_ + "/" + file;
}

// Looks in the loaded list, then in the failed list, and only then asks the backend. *length is
// written only when the result is true.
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
    // Starting at -2 sends an empty name or a missing file down the same path as a backend that
    // failed to load. A result of -1 passes as loaded with unknown length.
    double len = -2.0;
    // With an error_code the file check does not throw; a path that cannot be examined simply
    // reads as not a regular file.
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

// The failed list is shared with the effects, so a name that failed as either is refused as both.
// The music fields change only after the backend has accepted the track.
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
    // An empty name is the mark for "no music": it turns pauseMusic and resumeMusic into no-ops
    // and keeps useBackend from starting a track.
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

// Returns 0 only if the file cannot be loaded. When no channel was free the effect is still
// listed, with channel -1 and a valid id.
unsigned Sound::playEffect(const std::string& file, bool loop, float pan, float gain) {
    double length = -1.0;
    if (!ensureLoaded(file, &length)) return 0;
    // The product is clamped, not the gain alone: volume 0.5 with gain 3 gives 1.5 and plays at 1.
    // The pan is passed on as given.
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
        // Unsigned overflow is well defined: 4294967295 is followed by 0, which is skipped, then
        // by 1, which is skipped too while an effect with id 1 is still live.
        const unsigned id = nextId_++;
        if (id == 0) continue;
        if (std::none_of(live_.begin(), live_.end(), [&](const LiveEffect& e) { return e.id == id; }))
            return id;
    }
}

void Sound::stopEffect(unsigned id) {
    auto it = std::find_if(live_.begin(), live_.end(), [&](const LiveEffect& e) { return e.id == id; });
    // An id that is 0, already stopped or already ended is not in the list and is ignored.
    if (it == live_.end()) return;
    if (it->channel >= 0) backend_->stopChannel(it->channel);
    live_.erase(it);
}

void Sound::pauseEffects() {
    for (auto& e : live_) {
        // The flag keeps a second call from pausing a channel twice, and advance() adds no time to
        // an effect while it is set.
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
    // Channels playing this file are stopped before the backend drops the clip. remove_if calls
    // the test exactly once per element, so stopping inside it happens once for each effect.
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [&](const LiveEffect& e) {
                                   if (e.file != file) return false;
                                   backend_->stopChannel(e.channel);
                                   return true;
                               }),
                live_.end());
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& p) { return p.first == file; });
    // A file that is not loaded has nothing to release. After a release, the next play loads it
    // anew through ensureLoaded.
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
                                   // A negative length is the "unknown" mark, so 10 seconds are
                                   // used instead. Looping effects never end here; they stay until
                                   // stopped or unloaded.
                                   const double length = e.length >= 0 ? e.length : kUnknownLength;
                                   return !e.loop && e.played >= length;
                               }),
                live_.end());
}

} // namespace engine
