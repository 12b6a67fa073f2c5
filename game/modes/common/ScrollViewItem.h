#pragma once
// The strip's sparkles made smaller on near-4:3 screens (aspect strictly between 1.3 and 1.4),
// where the strip is narrower; once, when the strip is first activated.
//
// Set in the template: uIParticle.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
class ParticleSystem;
}

class ScrollViewItem : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> uIParticle;

    static constexpr float kNarrowScale = 0.45f;
    // Whether an aspect ratio (width over height) counts as near 4:3.
    static bool IsNarrow(float aspect) { return aspect > 1.3f && aspect < 1.4f; }

    static void Reflect(Engine::TypeBuilder<ScrollViewItem>& b);

protected:
    void Awake() override;
};
