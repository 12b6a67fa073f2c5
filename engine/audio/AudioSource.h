#pragma once
// A sound player on a scene object. Registered fields: clip (the clip's name), volume (0..1,
// default 1), loop, playOnAwake (plays whenever the object becomes active and enabled).
// Each source plays one clip at a time on its own channel of the world's AudioSystem: Play
// restarts from the beginning, and setting another clip stops the one playing. Deactivating the
// object or disabling the source stops it.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class AudioSystem;

class AudioSource : public Component {
public:
    // Starts the clip from its beginning; a source whose object is inactive, or that is
    // disabled, or that has no clip, plays nothing (the first two with a warning).
    void Play();
    void Stop();
    // Pause keeps the position; UnPause goes on from there. A paused source is not playing.
    void Pause();
    void UnPause();
    // True from Play until the clip ends (never, when looping), Stop or Pause; also at volume 0.
    bool IsPlaying() const;

    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& GetClip() const { return clip; }
    // 0..1 (clamped); applies at once to a clip that is playing.
    void SetVolume(float volume);
    float GetVolume() const { return volume; }
    // Read at Play.
    bool Loop() const { return loop; }
    void SetLoop(bool on) { loop = on; }
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool on) { playOnAwake = on; }

    static void Reflect(TypeBuilder<AudioSource>& b) {
        b.Field("clip", &AudioSource::clip).Field("volume", &AudioSource::volume);
        b.Field("loop", &AudioSource::loop).Field("playOnAwake", &AudioSource::playOnAwake);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem* System() const;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
};

}  // namespace Engine
