#pragma once
// Demo: a particle burst under every tap, anywhere on the screen (like the game's tap confetti):
// when a touch begins, the effect moves to it, comes to the front of its siblings and plays.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"

namespace Engine {

class DemoTapBurst : public Component {
public:
    Ref<ParticleSystem> particles;
    int taps = 0;  // taps seen so far

    static void Reflect(TypeBuilder<DemoTapBurst>& b) { b.Field("particles", &DemoTapBurst::particles); }

protected:
    void Update() override;
};

}  // namespace Engine
