#pragma once
// The engine's silent device: plays nothing, but keeps each channel "playing" for its clip's
// length in real (unscaled) frame time, looping when asked, so game logic that waits for a sound
// behaves as it would with speakers. Used in headless runs, tests, and when no device opens.

#include <vector>

#include "engine/audio/AudioOutput.h"

namespace Engine {

class SilentAudioOutput : public AudioOutput {
public:
    AudioDeviceKind Kind() const override { return AudioDeviceKind::Silent; }
    bool Start(int channel, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int, float) override {}
    bool Playing(int channel) const override;
    void Advance(double seconds) override;

private:
    struct Voice {
        bool active = false;
        bool paused = false;
        bool loop = false;
        double length = 0;
        double elapsed = 0;
    };
    Voice* Find(int channel);
    std::vector<Voice> voices;
};

}  // namespace Engine
