#include "engine/ui/EventDispatch.h"

#include <cstdint>
#include <vector>

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiKinds.h"

namespace Engine {

namespace {

template <class Interface>
Interface* As(const Component& c) {
    return dynamic_cast<Interface*>(const_cast<Component*>(&c));
}

using UiKinds::kTrigger;

constexpr uint16_t Bit(EventTriggerType kind) { return UiKinds::Handler(kind); }

uint16_t KindsOf(const Component& c) { return UiKinds::Of(c); }

void Deliver(Component& c, EventTriggerType kind, PointerEventData& data) {
    if (KindsOf(c) & kTrigger) {
        static_cast<EventTrigger&>(c).Invoke(kind, data);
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
    uint16_t kinds = KindsOf(c);
    if (kinds & kTrigger) return static_cast<const EventTrigger&>(c).Handles(kind);
    return (kinds & Bit(kind)) != 0;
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
    constexpr EventTriggerType kDragKinds[] = {EventTriggerType::BeginDrag, EventTriggerType::Drag,
                                               EventTriggerType::EndDrag};
    const uint16_t mask = Bit(kDragKinds[0]) | Bit(kDragKinds[1]) | Bit(kDragKinds[2]);
    for (GameObject* g = from; g; g = g->Parent()) {
        if (!g->ActiveInHierarchy()) continue;
        for (const auto& c : g->Components()) {
            if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
            uint16_t kinds = KindsOf(*c);
            if (kinds & kTrigger) {
                for (auto kind : kDragKinds)
                    if (static_cast<const EventTrigger&>(*c).Handles(kind)) return g;
            } else if (kinds & mask) {
                return g;
            }
        }
    }
    return nullptr;
}

bool EventDispatch::Send(GameObject* target, EventTriggerType kind, PointerEventData& data) {
    if (!target || !target->ActiveInHierarchy()) return false;
    // Handlers may add or destroy components and objects: take the list first, check each again.
    // An object has one handler of a kind, rarely a few: the list stays on the stack.
    constexpr size_t kOnStack = 4;
    Ref<Component> first[kOnStack];
    std::vector<Ref<Component>> rest;
    size_t count = 0;
    for (const auto& c : target->Components()) {
        if (!Handles(*c, kind)) continue;
        if (count < kOnStack) first[count] = c.get();
        else rest.emplace_back(c.get());
        ++count;
    }
    for (size_t i = 0; i < count; ++i)
        if (Component* c = (i < kOnStack ? first[i] : rest[i - kOnStack]).Get(); c && Handles(*c, kind))
            Deliver(*c, kind, data);
    return count > 0;
}

GameObject* EventDispatch::SendUpwards(GameObject* from, EventTriggerType kind, PointerEventData& data) {
    GameObject* target = FindHandler(from, kind);
    if (target) Send(target, kind, data);
    return target;
}

}  // namespace Engine
