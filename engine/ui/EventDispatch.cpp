#include "engine/ui/EventDispatch.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiKinds.h"

namespace Engine {

namespace {

template <class Interface>
Interface* Cast(Component& c) {
    return dynamic_cast<Interface*>(&c);
}

// Where each handler interface sits inside a component of one class. Every object of
// a class has its bases at the same places, so a delivery adds the place instead of casting across
// the hierarchy (a cast that compares type names at each base).
struct HandlerPlaces {
    std::ptrdiff_t at[kEventTriggerTypeCount];
};

std::ptrdiff_t PlaceOf(Component& c, const void* base) {
    return base ? static_cast<const char*>(base) - reinterpret_cast<const char*>(&c) : 0;
}

HandlerPlaces FindPlaces(Component& c) {
    HandlerPlaces p{};
    p.at[static_cast<int>(EventTriggerType::PointerDown)] = PlaceOf(c, Cast<IPointerDownHandler>(c));
    p.at[static_cast<int>(EventTriggerType::PointerUp)] = PlaceOf(c, Cast<IPointerUpHandler>(c));
    p.at[static_cast<int>(EventTriggerType::PointerClick)] = PlaceOf(c, Cast<IPointerClickHandler>(c));
    p.at[static_cast<int>(EventTriggerType::BeginDrag)] = PlaceOf(c, Cast<IBeginDragHandler>(c));
    p.at[static_cast<int>(EventTriggerType::Drag)] = PlaceOf(c, Cast<IDragHandler>(c));
    p.at[static_cast<int>(EventTriggerType::EndDrag)] = PlaceOf(c, Cast<IEndDragHandler>(c));
    return p;
}

// Keyed by the object's own class (what typeid reads from it), whether registered or not.
const HandlerPlaces& PlacesOf(Component& c) {
    // Worlds may run on several threads (tests): each keeps its own table.
    thread_local std::unordered_map<const std::type_info*, HandlerPlaces> places;
    const std::type_info* type = &typeid(c);
    auto it = places.find(type);
    if (it == places.end()) it = places.emplace(type, FindPlaces(c)).first;
    return it->second;
}

// The interface for `kind` of a component that implements it.
template <class Interface>
Interface* As(Component& c, EventTriggerType kind) {
    return reinterpret_cast<Interface*>(reinterpret_cast<char*>(&c) + PlacesOf(c).at[static_cast<int>(kind)]);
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
        case EventTriggerType::PointerDown: As<IPointerDownHandler>(c, kind)->OnPointerDown(data); break;
        case EventTriggerType::PointerUp: As<IPointerUpHandler>(c, kind)->OnPointerUp(data); break;
        case EventTriggerType::PointerClick: As<IPointerClickHandler>(c, kind)->OnPointerClick(data); break;
        case EventTriggerType::BeginDrag: As<IBeginDragHandler>(c, kind)->OnBeginDrag(data); break;
        case EventTriggerType::Drag: As<IDragHandler>(c, kind)->OnDrag(data); break;
        case EventTriggerType::EndDrag: As<IEndDragHandler>(c, kind)->OnEndDrag(data); break;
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
