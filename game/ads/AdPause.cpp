#include "game/ads/AdPause.h"

#include "engine/audio/AudioSource.h"

namespace Brix::Ads {

void AdPause::Pause(const Engine::GameObject* ownSounds) {
    if (holders++ > 0) return;
    Engine::Time& time = world.GetTime();
    savedTimeScale = time.timeScale;
    time.timeScale = 0;
    pausedSources.clear();
    for (Engine::AudioSource* s : world.FindObjectsOfType<Engine::AudioSource>()) {
        const Engine::GameObject* go = s->GetGameObject();
        if (ownSounds && (go == ownSounds || go->IsChildOf(ownSounds))) continue;
        if (!s->IsPlaying()) continue;
        s->Pause();
        pausedSources.emplace_back(s);
    }
}

void AdPause::Resume() {
    if (holders == 0 || --holders > 0) return;
    world.GetTime().timeScale = savedTimeScale;
    // Only what the ad stopped goes on: a sound the game had paused itself stays paused.
    for (auto& source : pausedSources)
        if (Engine::AudioSource* s = source.Get()) s->UnPause();
    pausedSources.clear();
}

}  // namespace Brix::Ads
