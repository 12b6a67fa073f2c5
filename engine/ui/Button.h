#pragma once
// A button: a click on it (press and release on it without a drag) runs onClick while it is
// interactable. While pressed, its target graphic (the Graphic on the same object unless set) is
// tinted with pressedColor. Sounds are the game's business.

#include "engine/core/Object.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Ref<Graphic> targetGraphic;
    CallbackList<> onClick;

    static void Reflect(TypeBuilder<Button>& b);

    bool IsPressed() const { return pressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    Graphic* Target() const;
    void SetPressed(bool on);
    bool pressed = false;
};

}  // namespace Engine
