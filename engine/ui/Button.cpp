/*
 * Turns pointer events into a pressed tint and a click callback. Pressing needs an interactable
 * button, but release and disabling clear the state without asking, so a button made
 * non-interactable in mid-press still loses its tint on release.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiKinds.h"

namespace Engine {

ENGINE_REGISTER_TYPE(Button)

void Button::Reflect(TypeBuilder<Button>& b) {
    b.Inherit<Selectable>();
    b.Field("pressedColor", &Button::pressedColor).Field("targetGraphic", &Button::targetGraphic);
}

// Looked up at each call; when it gives null, SetPressed still records the state and only the tint
// is skipped.
Graphic* Button::Target() const {
    if (targetGraphic) return targetGraphic.Get();
    return GetGameObject() ? UiKinds::First<Graphic>(*GetGameObject(), UiKinds::kGraphic) : nullptr;
}

void Button::SetPressed(bool on) {
    pressed = on;
    if (Graphic* g = Target()) g->SetStateTint(on ? pressedColor : Color::White());
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) SetPressed(true);
}

void Button::OnPointerUp(PointerEventData&) { SetPressed(false); }

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && IsActiveAndEnabled()) onClick.Invoke();
}

void Button::OnDisable() {
    if (pressed) SetPressed(false);
    Selectable::OnDisable();
}

}  // namespace Engine
