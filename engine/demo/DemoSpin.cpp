/*
 * Advances a rotation and an image fill by the frame's delta time, so both keep their speed at any
 * frame rate.
 */
#include "engine/demo/DemoSpin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace Engine {

ENGINE_REGISTER_TYPE(DemoSpin)

void DemoSpin::Update() {
    float dt = GetWorld().GetTime().deltaTime;
    GameObject& go = *GetGameObject();
    if (degreesPerSecond != 0) go.SetLocalRotation(Quat::AngleAxis(degreesPerSecond * dt, axis) * go.LocalRotation());
    if (fillSeconds > 0)
        if (auto* image = GetComponent<Image>()) {
            // The remainder is carried over: with fillSeconds 2, a time of 1.9 plus 0.2 becomes
            // 0.1, a fill of 0.05.
            fillTime = std::fmod(fillTime + dt, fillSeconds);
            image->SetFillAmount(fillTime / fillSeconds);
        }
}

}  // namespace Engine
