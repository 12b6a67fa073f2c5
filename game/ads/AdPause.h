#pragma once
// The game held still while a full-screen ad is up, shared by both ad sources: the time scale at
// 0 and the sounds that were playing paused. Pauses nest (an ad that opens while another holds
// the game): the first pause saves the time scale and the sources actually playing, the last
// resume restores exactly those, and a resume without a pause does nothing. One per world, main
// thread only.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {
class AudioSource;
}

namespace Brix::Ads {

class AdPause : public Engine::WorldSystem {
public:
    explicit AdPause(Engine::World& world) : world(world) {}
    static AdPause& Of(Engine::World& world) { return world.System<AdPause>(); }

    // One more holder. Sources under `ownSounds` (the ad screen's own) are never paused.
    void Pause(const Engine::GameObject* ownSounds = nullptr);
    // One holder fewer; the last one gives the game back as it was at the first pause.
    void Resume();
    int Holders() const { return holders; }

private:
    Engine::World& world;
    int holders = 0;
    float savedTimeScale = 1;
    std::vector<Engine::Ref<Engine::AudioSource>> pausedSources;
};

}  // namespace Brix::Ads
