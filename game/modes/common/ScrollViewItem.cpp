/*
 * Shrinks the strip's particle effect at Awake on near-4:3 screens: 1024 by 768 gives 1.333 and
 * qualifies, while 3:2 gives 1.5 and does not.
 */
#include "game/modes/common/ScrollViewItem.h"

#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/particles/ParticleSystem.h"

ENGINE_REGISTER_TYPE(ScrollViewItem)

void ScrollViewItem::Reflect(Engine::TypeBuilder<ScrollViewItem>& b) {
    b.Field("uIParticle", &ScrollViewItem::uIParticle);
}

void ScrollViewItem::Awake() {
    if (uIParticle && IsNarrow(Engine::ScreenMapping::Of(GetWorld()).Aspect())) uIParticle->scale = kNarrowScale;
}
