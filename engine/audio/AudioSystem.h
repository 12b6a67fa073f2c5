#pragma once
// The world's audio: one output device for every AudioSource, each source on its own channel.
//
// The device is chosen once per world, with one log line naming it:
//   OpenMixer()  SDL2_mixer on the system's audio driver, else on SDL's "dummy" driver, else the
//                silent device (windowed runs);
//   OpenSilent() the engine's silent device, which plays nothing but reports each clip as
//                playing for its length in unscaled frame time (headless runs and tests).
// When nothing was chosen, the first playback picks the silent device, so headless runs and
// tests never touch SDL audio unless they ask for it.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/World.h"

namespace Engine {

class AudioSource;

// A clip that a source started, for tests and scripted runs.
struct StartedClip {
    std::string clip;    // the clip's name
    std::string source;  // the name of the source's object
    double time = 0;     // the world's unscaled time when it started, seconds
};

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Choose the device (see above); once one is chosen these change nothing and return it.
    AudioDeviceKind OpenMixer();
    AudioDeviceKind OpenSilent();
    // The device in use; picks the silent device when none was chosen yet.
    AudioDeviceKind Device();
    bool DeviceChosen() const { return output != nullptr; }
    // "silent" or "SDL2_mixer/<driver>"; "" before a device is chosen.
    std::string DeviceName() const;

    // The clips started since the world began (or since ClearStartedClips), oldest first. A long
    // run keeps only the most recent ones: at least kStartedClipsKept, fewer than twice that.
    const std::vector<StartedClip>& StartedClips() const { return started; }
    static constexpr size_t kStartedClipsKept = 4096;
    void ClearStartedClips() { started.clear(); }

    // The calls behind AudioSource; a source gets a channel at its first Play.
    bool Play(AudioSource& source);
    void Stop(const AudioSource& source);
    void Pause(const AudioSource& source);
    void UnPause(const AudioSource& source);
    void SetVolume(const AudioSource& source, float volume);
    bool IsPlaying(const AudioSource& source) const;
    // Clips still being decoded by the device, or sources waiting for theirs (tests).
    bool Decoding() const { return output && output->Decoding(); }
    // Stops the source and gives its channel back (a source being destroyed).
    void Release(const AudioSource& source);

    void OnPhase(FramePhase phase) override;
    void OnObjectFreed(GameObject& go) override;

private:
    int ChannelOf(const AudioSource& source) const;
    int AcquireChannel(const AudioSource& source);

    World& world;
    std::unique_ptr<AudioOutput> output;
    std::string driver;
    std::unordered_map<const AudioSource*, int> channels;
    std::vector<int> freeChannels;
    int nextChannel = 0;
    std::vector<StartedClip> started;
};

}  // namespace Engine
