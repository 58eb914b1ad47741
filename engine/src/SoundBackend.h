// The part of the sound that makes noise, behind one small interface (engine-internal).
#pragma once

#include <memory>
#include <string>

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
// The platform's own audio device: SDL2_mixer natively, WebAudio in the browser; nullptr if none opens.
std::unique_ptr<SoundBackend> makeDeviceSoundBackend();

} // namespace engine
