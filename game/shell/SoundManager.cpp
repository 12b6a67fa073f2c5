/*
 * Plays music and effects through two audio sources bound by Reflect. Start subscribes to the
 * half-game event and starts the home music, and OnDestroy ends that subscription. The effect
 * methods turn their argument into an index and meet in PlaySfxClip, which checks channel and
 * range, so callers need no checks of their own. Muting only changes a channel's volume.
 */
#include "game/shell/SoundManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/EventManager.h"
#include "game/toolkit/SingleInstance.h"

ENGINE_REGISTER_TYPE(SoundManager)

Engine::Ref<SoundManager> SoundManager::instance;

void SoundManager::Reflect(Engine::TypeBuilder<SoundManager>& b) {
    b.Field("music", &SoundManager::music).Field("sfx", &SoundManager::sfx);
    b.Field("homeMusic", &SoundManager::homeMusic).Field("ingameMusics", &SoundManager::ingameMusics);
    b.Field("sfxPomko", &SoundManager::sfxPomko).Field("sfxMirra", &SoundManager::sfxMirra);
    b.Field("sfxOthers", &SoundManager::sfxOthers).Field("sfxNumbers", &SoundManager::sfxNumbers);
}

void SoundManager::Awake() { Brix::Common::SingleInstance::Claim(instance, this); }

void SoundManager::Start() {
    forLifetime.Listen<&SoundManager::GetCompletedHalfGame>(EventManager::OnCompletedHalfGame, this);
    if (music) music->SetClip(homeMusic);
    // Loads the click clip without playing it. Click is index 0, so a non-empty list is enough to
    // make the lookup valid.
    if (sfx && !sfxOthers.empty()) sfx->SetClip(sfxOthers[static_cast<int>(SfxOtherType::Click)]);
    if (music) music->Play();
}

void SoundManager::OnDestroy() { forLifetime.Clear(); }

void SoundManager::PlayPomkoSfx(SfxPomkoType type, CharacterAnimation::SexType sexType) {
    // Every value other than Girl falls through to the hero's lines.
    if (sexType == CharacterAnimation::SexType::Girl) PlaySfxClip(sfxMirra, static_cast<int>(type), "sfxMirra");
    else PlaySfxClip(sfxPomko, static_cast<int>(type), "sfxPomko");
}

void SoundManager::PlayVoiceSfx(const std::vector<std::shared_ptr<Engine::AudioClip>>& lines, SfxPomkoType type) {
    PlaySfxClip(lines, static_cast<int>(type), "voiceLines");
}

void SoundManager::PlayOtherSfx(SfxOtherType type) { PlaySfxClip(sfxOthers, static_cast<int>(type), "sfxOthers"); }

void SoundManager::PlayCountNumber(int idx) { PlaySfxClip(sfxNumbers, idx, "sfxNumbers"); }

void SoundManager::PlayIngame() {
    if (!music || ingameMusics.empty()) {
        Engine::Log::Error("SoundManager: no music channel or no in-game music to play");
        return;
    }
    // The draw is used directly as an index, so it relies on Range leaving out its upper bound:
    // three pieces give 0, 1 or 2.
    int pick = GetWorld().GetRandom().Range(0, static_cast<int>(ingameMusics.size()));
    music->SetClip(ingameMusics[pick]);
    music->Play();
}

void SoundManager::MuteSound(SoundType type) {
    if (Engine::AudioSource* channel = Channel(type)) channel->SetVolume(0);
}

void SoundManager::EnableSound(SoundType type) {
    if (Engine::AudioSource* channel = Channel(type)) channel->SetVolume(1);
}

void SoundManager::GetCompletedHalfGame() {
    int count = static_cast<int>(sfxPomko.size());
    auto excepted = [this](int i) {
        return std::find(exceptionIdx.begin(), exceptionIdx.end(), i) != exceptionIdx.end();
    };
    // Drawing until an allowed line comes up would never end when none is allowed.
    bool anyAllowed = false;
    // With three lines and exceptionIdx {0, 2} the scan stops at 1, and the loop below redraws
    // until it gets 1. An empty sfxPomko leaves anyAllowed false, so Range is not asked for an
    // empty span.
    for (int i = 0; i < count && !anyAllowed; ++i) anyAllowed = !excepted(i);
    if (!anyAllowed) return;
    int pick;
    do {
        pick = GetWorld().GetRandom().Range(0, count);
    } while (excepted(pick));
    PlaySfxClip(sfxPomko, pick, "sfxPomko");
}

void SoundManager::PlaySfxClip(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips, int index,
                               const char* listName) {
    if (!sfx) {
        Engine::Log::Error("SoundManager: there is no effects channel");
        return;
    }
    // The size is cast to int so that a negative index is compared as a signed number.
    if (index < 0 || index >= static_cast<int>(clips.size())) {
        Engine::Log::Errorf("SoundManager: {} has no clip {}", listName, index);
        return;
    }
    sfx->SetClip(clips[index]);
    sfx->Play();
}

Engine::AudioSource* SoundManager::Channel(SoundType type) const {
    // Any type but Music selects the effects channel. The result is null when that source is not
    // set, hence the test in MuteSound and EnableSound.
    return type == SoundType::Music ? music.Get() : sfx.Get();
}
