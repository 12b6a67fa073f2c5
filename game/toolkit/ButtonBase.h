#pragma once
// A button of the in-house toolkit that grows a little while it is pressed (to activeScale times
// its rest scale over 0.1 s of scaled time), snaps back when released, and calls onClick on a
// click - with invokeOnce, only once until it is enabled again or ResetInvokeState is called.
// Its callbacks are wired where the button is built. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerHandlers.h"

namespace Brix::Common {

class ButtonBase : public Engine::Component,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerClickHandler {
public:
    static constexpr float ZoomOutTime = 0.1f;  // seconds
    static constexpr float ZoomInTime = 0.1f;   // seconds

    // Call onClick at most once per activation.
    bool invokeOnce = false;
    // Scale factor while pressed.
    float activeScale = 1.05f;
    // Reacts to the pointer at all.
    bool interactable = true;
    // Animates the press.
    bool isClickScale = true;
    Engine::CallbackList<> onClick;

    // Lets onClick run again after an invokeOnce click.
    void ResetInvokeState() { invoked = false; }
    bool Invoked() const { return invoked; }

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;

    static void Reflect(Engine::TypeBuilder<ButtonBase>& b);

protected:
    void OnEnable() override;
    void Start() override;

private:
    Engine::Routine PressRoutine();

    bool invoked = false;
    Engine::Vec3 baseScale{1, 1, 1};
    Engine::RoutineHandle pressRoutine;
};

}  // namespace Brix::Common
