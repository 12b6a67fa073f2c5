#include "engine/demo/DemoTapBurst.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"

namespace Engine {

ENGINE_REGISTER_TYPE(DemoTapBurst)

void DemoTapBurst::Update() {
    Input& input = GetWorld().System<Input>();
    for (int i = 0; i < input.TouchCount(); ++i) {
        Touch touch = input.GetTouch(i);
        if (touch.phase != TouchPhase::Began) continue;
        ++taps;
        ParticleSystem* fx = particles.Get();
        if (!fx) continue;
        GameObject& go = *fx->GetGameObject();
        go.SetPosition(ScreenMapping::Of(GetWorld()).ScreenToWorld(touch.position, go.Position().z));
        go.SetAsLastSibling();
        fx->Play();
        // The tap sound goes here (an AudioSource on this object, played with the burst).
    }
}

}  // namespace Engine
