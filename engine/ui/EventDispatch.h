#pragma once
// Finding the object that handles a kind of pointer event and delivering it there.
// A component handles a kind when it is active and enabled and implements the kind's handler
// interface, or is an EventTrigger with callbacks for that kind.

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class EventDispatch {
public:
    static bool Handles(const Component& c, EventTriggerType kind);
    static bool Handles(const GameObject& go, EventTriggerType kind);
    // The nearest object from `from` upwards (itself included) that handles `kind`, or null.
    static GameObject* FindHandler(GameObject* from, EventTriggerType kind);
    // The nearest object from `from` upwards that handles any drag kind (begin drag, drag, end drag).
    static GameObject* FindDragHandler(GameObject* from);
    // Delivers to every component of `target` that handles `kind`, in component order; false when none does.
    static bool Send(GameObject* target, EventTriggerType kind, PointerEventData& data);
    // FindHandler, then Send; returns the object that took the event, or null.
    static GameObject* SendUpwards(GameObject* from, EventTriggerType kind, PointerEventData& data);
};

}  // namespace Engine
