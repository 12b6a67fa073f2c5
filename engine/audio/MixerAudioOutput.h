#pragma once
// SDL2_mixer as the audio output: one mixer channel per channel number, clips decoded into
// chunks on first play and kept until the output closes. Only one mixer output can be open in
// the process at a time.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace Engine {

class MixerAudioOutput : public AudioOutput {
public:
    // Opens the mixer on the audio driver SDL picks (SDL_AUDIODRIVER or the platform's), then on
    // SDL's "dummy" driver. `why` tells why the first driver was passed over (empty when it
    // opened); null, with both reasons in `why`, when neither opens.
    static std::unique_ptr<MixerAudioOutput> Open(std::string& why);
    ~MixerAudioOutput() override;

    // The SDL audio driver in use ("alsa", "pulseaudio", "dummy", "disk" ...).
    const std::string& Driver() const { return driver; }

    AudioDeviceKind Kind() const override { return AudioDeviceKind::Mixer; }
    bool Start(int channel, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool Playing(int channel) const override;
    void Advance(double) override {}

private:
    explicit MixerAudioOutput(std::string driver) : driver(std::move(driver)) {}
    static bool OpenOnCurrentDriver(std::string& error);
    Mix_Chunk* Chunk(const AudioClip& clip);
    bool Owns(int channel) const;

    std::string driver;
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // by file; null when it failed to decode
};

}  // namespace Engine
