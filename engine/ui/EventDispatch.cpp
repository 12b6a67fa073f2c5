#include "engine/ui/EventDispatch.h"

#include <vector>

#include "engine/ui/PointerHandlers.h"

namespace Engine {

namespace {

template <class Interface>
Interface* As(const Component& c) {
    return dynamic_cast<Interface*>(const_cast<Component*>(&c));
}

void Deliver(Component& c, EventTriggerType kind, PointerEventData& data) {
    if (auto* trigger = dynamic_cast<EventTrigger*>(&c)) {
        trigger->Invoke(kind, data);
        return;
    }
    switch (kind) {
        case EventTriggerType::PointerDown: As<IPointerDownHandler>(c)->OnPointerDown(data); break;
        case EventTriggerType::PointerUp: As<IPointerUpHandler>(c)->OnPointerUp(data); break;
        case EventTriggerType::PointerClick: As<IPointerClickHandler>(c)->OnPointerClick(data); break;
        case EventTriggerType::BeginDrag: As<IBeginDragHandler>(c)->OnBeginDrag(data); break;
        case EventTriggerType::Drag: As<IDragHandler>(c)->OnDrag(data); break;
        case EventTriggerType::EndDrag: As<IEndDragHandler>(c)->OnEndDrag(data); break;
    }
}

}  // namespace

bool EventDispatch::Handles(const Component& c, EventTriggerType kind) {
    if (!c.IsActiveAndEnabled() || c.IsDestroying()) return false;
    if (auto* trigger = dynamic_cast<const EventTrigger*>(&c)) return trigger->Handles(kind);
    switch (kind) {
        case EventTriggerType::PointerDown: return As<IPointerDownHandler>(c) != nullptr;
        case EventTriggerType::PointerUp: return As<IPointerUpHandler>(c) != nullptr;
        case EventTriggerType::PointerClick: return As<IPointerClickHandler>(c) != nullptr;
        case EventTriggerType::BeginDrag: return As<IBeginDragHandler>(c) != nullptr;
        case EventTriggerType::Drag: return As<IDragHandler>(c) != nullptr;
        case EventTriggerType::EndDrag: return As<IEndDragHandler>(c) != nullptr;
    }
    return false;
}

bool EventDispatch::Handles(const GameObject& go, EventTriggerType kind) {
    if (!go.ActiveInHierarchy()) return false;
    for (const auto& c : go.Components())
        if (Handles(*c, kind)) return true;
    return false;
}

GameObject* EventDispatch::FindHandler(GameObject* from, EventTriggerType kind) {
    for (GameObject* g = from; g; g = g->Parent())
        if (Handles(*g, kind)) return g;
    return nullptr;
}

GameObject* EventDispatch::FindDragHandler(GameObject* from) {
    for (GameObject* g = from; g; g = g->Parent())
        for (auto kind : {EventTriggerType::BeginDrag, EventTriggerType::Drag, EventTriggerType::EndDrag})
            if (Handles(*g, kind)) return g;
    return nullptr;
}

bool EventDispatch::Send(GameObject* target, EventTriggerType kind, PointerEventData& data) {
    if (!target || !target->ActiveInHierarchy()) return false;
    // Handlers may add or destroy components and objects: take the list first, check each again.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->Components())
        if (Handles(*c, kind)) handlers.emplace_back(c.get());
    for (auto& ref : handlers)
        if (Component* c = ref.Get(); c && Handles(*c, kind)) Deliver(*c, kind, data);
    return !handlers.empty();
}

GameObject* EventDispatch::SendUpwards(GameObject* from, EventTriggerType kind, PointerEventData& data) {
    GameObject* target = FindHandler(from, kind);
    if (target) Send(target, kind, data);
    return target;
}

}  // namespace Engine
