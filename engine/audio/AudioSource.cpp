/*
 * Passes a scene object's playback calls on to its world's AudioSystem, which finds the channel by
 * this source's address. The source itself holds only settings, so without an owner or a system
 * the calls to stop, pause or resume do nothing and IsPlaying is false.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

ENGINE_REGISTER_TYPE(AudioSource)

AudioSystem* AudioSource::System() const {
    GameObject* owner = GetGameObject();
    return owner ? owner->GetWorld().FindSystem<AudioSystem>() : nullptr;
}

void AudioSource::Play() {
    if (!GetGameObject()) return;
    if (!IsActiveAndEnabled()) {
        Log::Warningf("Audio source {} cannot play: it is disabled or its object is inactive", GetGameObject()->Path());
        return;
    }
    if (!clip) return;
    GetWorld().System<AudioSystem>().Play(*this);
}

void AudioSource::Stop() {
    if (AudioSystem* s = System()) s->Stop(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* s = System()) s->Pause(*this);
}

void AudioSource::UnPause() {
    if (AudioSystem* s = System()) s->UnPause(*this);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* s = System();
    return s && s->IsPlaying(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> newClip) {
    // Setting the same clip again leaves it playing.
    if (newClip == clip) return;
    Stop();
    clip = std::move(newClip);
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (AudioSystem* s = System()) s->SetVolume(*this, volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    // Release rather than Stop: the system's map is keyed by this address and must drop it before
    // the memory goes.
    if (AudioSystem* s = System()) s->Release(*this);
}

}  // namespace Engine
