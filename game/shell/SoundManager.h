#pragma once
// The one player of the game's music and sound effects, on the main scene. It has two channels:
// music and effects. Every effect goes onto the effects channel and starts it, so a new effect
// cuts off the one before (the crayon sound of the gloves relies on this to play only while the
// channel is silent). Clips are picked by the enumerations below, which index the clip lists
// set on the manager's template ("SoundManager"): the voice lines once per speaker, the other
// effects and the spoken numbers of the heat dial.
//
// The single manager is reached through `SoundManager::instance` (empty until one has been
// created). Main thread only.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "game/characters/CharacterAnimation.h"

// A voice line; index into sfxPomko and sfxMirra.
enum class SfxPomkoType { Hello = 0, Hooray = 1, Hoow = 2, Sad = 3, Wow = 4, Great = 5, Laugh = 6 };

// Other effects; index into sfxOthers.
enum class SfxOtherType {
    Click = 0,
    Draw = 1,
    Correct = 2,
    Incorrect = 3,
    Lighting = 4,
    BallThrowing = 5,
    Firework = 6,
    FillCake = 7,
    Tick = 8,
};

// A channel.
enum class SoundType { Music = 0, SFx = 1 };

class SoundManager : public Engine::Component {
public:
    // The first manager created; empty before, and again once it has been freed.
    static Engine::Ref<SoundManager> instance;

    // Plays voice line `type` of Mirra (Girl) or of the hero (Boy) on the effects channel.
    void PlayPomkoSfx(SfxPomkoType type, CharacterAnimation::SexType sexType);
    // Plays line `type` of a character's own voice lines (indexed by SfxPomkoType) on the
    // effects channel; a list without that line logs an error and plays nothing.
    void PlayVoiceSfx(const std::vector<std::shared_ptr<Engine::AudioClip>>& lines, SfxPomkoType type);
    // Plays effect `type` on the effects channel.
    void PlayOtherSfx(SfxOtherType type);
    // Says the number `idx` (an index into sfxNumbers) on the effects channel.
    void PlayCountNumber(int idx);
    // Switches the music to an in-game piece drawn at random from ingameMusics.
    void PlayIngame();
    // Volume 0 for the channel; it keeps playing silently, and clips started on it stay silent.
    void MuteSound(SoundType type);
    // Volume 1 for the channel.
    void EnableSound(SoundType type);

    // The effects channel, for callers that ask whether an effect is still playing; null when
    // the template sets none.
    Engine::AudioSource* Sfx() const { return sfx.Get(); }
    Engine::AudioSource* Music() const { return music.Get(); }

    // Handler of the bus event OnCompletedHalfGame: a random hero voice line whose index is not
    // in exceptionIdx; nothing when every line is excepted.
    void GetCompletedHalfGame();

    // Indices of sfxPomko that GetCompletedHalfGame skips; empty at start.
    std::vector<int> exceptionIdx;

    static void Reflect(Engine::TypeBuilder<SoundManager>& b);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Puts the clip at `index` of `clips` on the effects channel and starts it; a missing index
    // or channel logs an error and plays nothing.
    void PlaySfxClip(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips, int index, const char* listName);
    Engine::AudioSource* Channel(SoundType type) const;

    Engine::Ref<Engine::AudioSource> music;
    Engine::Ref<Engine::AudioSource> sfx;
    std::shared_ptr<Engine::AudioClip> homeMusic;
    std::vector<std::shared_ptr<Engine::AudioClip>> ingameMusics;
    std::vector<std::shared_ptr<Engine::AudioClip>> sfxPomko;
    std::vector<std::shared_ptr<Engine::AudioClip>> sfxMirra;
    std::vector<std::shared_ptr<Engine::AudioClip>> sfxOthers;
    std::vector<std::shared_ptr<Engine::AudioClip>> sfxNumbers;
    Engine::Subscriptions forLifetime;
};
