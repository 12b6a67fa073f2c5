#pragma once
// Where the audio system sends its channels: SDL2_mixer on a real or dummy audio driver, or the
// engine's silent device. Channels are small numbers handed out by the audio system; one channel
// plays one clip at a time.

#include <string>

namespace Engine {

class AudioClip;

enum class AudioDeviceKind { Silent, Mixer };

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual AudioDeviceKind Kind() const = 0;
    // Starts `clip` from its beginning on `channel`, replacing what played there. volume 0..1.
    // False when the clip could not be started (it is then not playing).
    virtual bool Start(int channel, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual void Pause(int channel) = 0;
    virtual void Resume(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    // Playing and not paused.
    virtual bool Playing(int channel) const = 0;
    // Real seconds since the previous frame (the silent device keeps time with it).
    virtual void Advance(double seconds) = 0;
    // Clips being decoded on a worker, or channels waiting for one (tests and benchmarks).
    virtual bool Decoding() const { return false; }
};

}  // namespace Engine
