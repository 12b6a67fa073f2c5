#include "engine/ui/EventDispatch.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

namespace {

template <class Interface>
Interface* As(const Component& c) {
    return dynamic_cast<Interface*>(const_cast<Component*>(&c));
}

constexpr uint8_t kTrigger = 1 << 7;

uint8_t Bit(EventTriggerType kind) { return static_cast<uint8_t>(1u << static_cast<unsigned>(kind)); }

// The handler interfaces a component implements, one bit per kind, or kTrigger for an event
// trigger (which is asked for its entries). A failed dynamic_cast compares type names, and every
// pointer event asks several of them for each object up the hierarchy; a registered type is
// asked once.
uint8_t ComputeKinds(const Component& c) {
    if (dynamic_cast<const EventTrigger*>(&c)) return kTrigger;
    uint8_t kinds = 0;
    if (As<IPointerDownHandler>(c)) kinds |= Bit(EventTriggerType::PointerDown);
    if (As<IPointerUpHandler>(c)) kinds |= Bit(EventTriggerType::PointerUp);
    if (As<IPointerClickHandler>(c)) kinds |= Bit(EventTriggerType::PointerClick);
    if (As<IBeginDragHandler>(c)) kinds |= Bit(EventTriggerType::BeginDrag);
    if (As<IDragHandler>(c)) kinds |= Bit(EventTriggerType::Drag);
    if (As<IEndDragHandler>(c)) kinds |= Bit(EventTriggerType::EndDrag);
    return kinds;
}

uint8_t KindsOf(const Component& c) {
    const TypeInfo* type = c.Type();
    if (!type) return ComputeKinds(c);
    // A press asks this a hundred times up a deep hierarchy: a few recent types answer without
    // hashing.
    struct Recent {
        const TypeInfo* type = nullptr;
        uint8_t kinds = 0;
    };
    thread_local Recent recent[16];
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) & 15];
    if (slot.type == type) return slot.kinds;
    thread_local std::unordered_map<const TypeInfo*, uint8_t> table;
    auto it = table.find(type);
    if (it == table.end()) it = table.emplace(type, ComputeKinds(c)).first;
    slot = {type, it->second};
    return it->second;
}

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
    uint8_t kinds = KindsOf(c);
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
    const uint8_t mask = Bit(kDragKinds[0]) | Bit(kDragKinds[1]) | Bit(kDragKinds[2]);
    for (GameObject* g = from; g; g = g->Parent()) {
        if (!g->ActiveInHierarchy()) continue;
        for (const auto& c : g->Components()) {
            if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
            uint8_t kinds = KindsOf(*c);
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
