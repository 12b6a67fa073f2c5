/*
 * Pointer events drive a press animation and a click callback. A press starts a routine that
 * scales the object up from the rest scale taken in Start; the release stops that routine and puts
 * the rest scale back. A click is checked against interactable and invokeOnce before the callbacks
 * run.
 */
#include "game/toolkit/ButtonBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Brix::Common {

ENGINE_REGISTER_TYPE(ButtonBase)

void ButtonBase::Reflect(Engine::TypeBuilder<ButtonBase>& b) {
    b.Field("invokeOnce", &ButtonBase::invokeOnce).Field("activeScale", &ButtonBase::activeScale);
    b.Field("interactable", &ButtonBase::interactable).Field("isClickScale", &ButtonBase::isClickScale);
}

void ButtonBase::Start() {
    if (isClickScale) baseScale = GetGameObject()->LocalScale();
}

void ButtonBase::OnEnable() { invoked = false; }

void ButtonBase::OnPointerDown(Engine::PointerEventData&) {
    if (!interactable) return;
    // The newest press owns the scale.
    if (pressRoutine.Valid()) StopRoutine(pressRoutine);
    pressRoutine = StartRoutine(PressRoutine());
}

void ButtonBase::OnPointerUp(Engine::PointerEventData&) {
    if (pressRoutine.Valid()) StopRoutine(pressRoutine);
    pressRoutine = {};
    if (interactable && isClickScale) GetGameObject()->SetLocalScale(baseScale);
}

void ButtonBase::OnPointerClick(Engine::PointerEventData&) {
    if (!interactable || (invokeOnce && invoked)) return;
    onClick.Invoke();
    invoked = true;
}

Engine::Routine ButtonBase::PressRoutine() {
    float counter = 0;
    while (counter < ZoomOutTime) {
        counter += GetWorld().GetTime().deltaTime;
        if (isClickScale) {
            Engine::Vec3 pressed = baseScale * activeScale;
            // Halfway, at 0.05 s with activeScale 1.05, the object stands at 1.025 times its rest
            // scale. The min keeps the last step, which may run past ZoomOutTime, from
            // overshooting the pressed size.
            GetGameObject()->SetLocalScale(baseScale + (pressed - baseScale) * std::min(counter / ZoomOutTime, 1.0f));
        }
        co_await Engine::NextFrame();
    }
}

}  // namespace Brix::Common
