#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

World& Component::GetWorld() const { return gameObject->GetWorld(); }

std::string Component::TypeName() const { return type ? type->name : std::string(typeid(*this).name()); }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    if (gameObject) Lifecycle::ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabledState; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject || !gameObject->ActiveInHierarchy() || destroyed) {
        // An inactive host cannot run a routine: its routines stop when it goes inactive, and one
        // started meanwhile would run on behind an object nobody sees.
        return {};
    }
    return GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (gameObject) GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (gameObject) GetWorld().Routines().StopAll(this);
}

}  // namespace Engine
