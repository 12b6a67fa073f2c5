/*
 * Decides whether a control may be used from its own flag and the canvas groups around it, and
 * drops the event system's selection when the selected control is disabled.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

ENGINE_REGISTER_TYPE(Selectable)

void Selectable::Reflect(TypeBuilder<Selectable>& b) { b.Field("interactable", &Selectable::interactable); }

bool Selectable::IsInteractable() const {
    return interactable && GetGameObject() && groups.AllowsInteraction(*GetGameObject());
}

void Selectable::OnDisable() {
    if (auto* events = GetWorld().FindSystem<EventSystem>(); events && events->CurrentSelected() == GetGameObject())
        events->SetSelected(nullptr);
}

}  // namespace Engine
