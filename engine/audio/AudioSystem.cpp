/*
 * Gives each AudioSource that plays a channel number and turns its calls into calls on the one
 * output device. Play settles the device, acquires the channel, starts the clip and logs it in the
 * started list; the other calls look the channel up and do nothing for a source that has none. A
 * source keeps its number through Stop and the clip's end, until Release hands it to the free
 * list.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

AudioSystem::AudioSystem(World& w) : world(w) {}

AudioSystem::~AudioSystem() = default;

AudioDeviceKind AudioSystem::OpenMixer() {
    // The first choice stands: the output is never replaced, so channel numbers stay valid for the
    // device that got them.
    if (output) return output->Kind();
    std::string why;
    // Clips are decoded on the mixer's worker and handed over at the start of a frame.
    World* w = &world;
    // A filled `why` does not mean failure: the mixer also opens on the dummy driver and then
    // tells why the real one failed.
    if (auto mixer = MixerAudioOutput::Open(why, [w](std::function<void()> fn) { w->Post(std::move(fn)); })) {
        driver = mixer->Driver();
        if (why.empty()) Log::Infof("Audio: SDL2_mixer on the \"{}\" driver", driver);
        else Log::Infof("Audio: SDL2_mixer on the \"{}\" driver (no audio device: {})", driver, why);
        output = std::move(mixer);
    } else {
        Log::Infof("Audio: the silent device (no audio device: {})", why);
        output = std::make_unique<SilentAudioOutput>();
    }
    return output->Kind();
}

AudioDeviceKind AudioSystem::OpenSilent() {
    if (output) return output->Kind();
    Log::Info("Audio: the silent device");
    output = std::make_unique<SilentAudioOutput>();
    return output->Kind();
}

AudioDeviceKind AudioSystem::Device() { return output ? output->Kind() : OpenSilent(); }

std::string AudioSystem::DeviceName() const {
    if (!output) return "";
    return output->Kind() == AudioDeviceKind::Mixer ? "SDL2_mixer/" + driver : "silent";
}

int AudioSystem::ChannelOf(const AudioSource& source) const {
    auto it = channels.find(&source);
    return it == channels.end() ? -1 : it->second;
}

// Reuses freed numbers before making new ones, since the mixer allocates channels up to the
// highest number it is given.
int AudioSystem::AcquireChannel(const AudioSource& source) {
    int channel = ChannelOf(source);
    if (channel >= 0) return channel;
    if (!freeChannels.empty()) {
        channel = freeChannels.back();
        freeChannels.pop_back();
    } else {
        channel = nextChannel++;
    }
    channels[&source] = channel;
    return channel;
}

bool AudioSystem::Play(AudioSource& source) {
    const auto& clip = source.GetClip();
    if (!clip) return false;
    Device();
    int channel = AcquireChannel(source);
    // A failed start leaves the channel with the source for its next try and adds nothing to the
    // started list.
    if (!output->Start(channel, *clip, source.Loop(), source.GetVolume())) return false;
    GameObject* owner = source.GetGameObject();
    // The game plays for hours: the oldest half goes at once rather than one entry per clip.
    if (started.size() >= 2 * kStartedClipsKept)
        started.erase(started.begin(), started.begin() + static_cast<std::ptrdiff_t>(kStartedClipsKept));
    // With 8192 entries, the oldest 4096 have just gone and this one makes 4097.
    started.push_back({clip->Name(), owner ? owner->Name() : "", world.GetTime().unscaledTime});
    return true;
}

void AudioSystem::Stop(const AudioSource& source) {
    // A channel exists only after Play has settled the device, so `output` needs no null check
    // here or in the calls below.
    if (int ch = ChannelOf(source); ch >= 0) output->Stop(ch);
}

void AudioSystem::Pause(const AudioSource& source) {
    if (int ch = ChannelOf(source); ch >= 0) output->Pause(ch);
}

void AudioSystem::UnPause(const AudioSource& source) {
    if (int ch = ChannelOf(source); ch >= 0) output->Resume(ch);
}

void AudioSystem::SetVolume(const AudioSource& source, float volume) {
    if (int ch = ChannelOf(source); ch >= 0) output->SetVolume(ch, volume);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    int ch = ChannelOf(source);
    return ch >= 0 && output->Playing(ch);
}

void AudioSystem::Release(const AudioSource& source) {
    int ch = ChannelOf(source);
    if (ch < 0) return;
    // Stopped before the number is freed, or the next source to get it would take over a channel
    // still sounding.
    output->Stop(ch);
    channels.erase(&source);
    freeChannels.push_back(ch);
}

void AudioSystem::OnPhase(FramePhase phase) {
    // Once a frame, in unscaled time, so the game's time scale does not change how long a clip
    // lasts.
    if (phase == FramePhase::Input && output) output->Advance(world.GetTime().unscaledDeltaTime);
}

// Drops the object's sources from the map before their addresses go stale; one already released
// has no channel, so a second Release does nothing.
void AudioSystem::OnObjectFreed(GameObject& go) {
    if (channels.empty()) return;
    for (const auto& c : go.Components())
        if (auto* source = dynamic_cast<const AudioSource*>(c.get())) Release(*source);
}

}  // namespace Engine
