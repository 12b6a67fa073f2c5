#pragma once
// What a component is to the UI: a graphic, a rect mask, a canvas group, a canvas, a canvas
// scaler, a selectable, an event trigger, and which pointer handler interfaces it implements.
// Worked out once per component type (a failed dynamic_cast compares type names) and kept on the
// component itself (Component::CachedKinds), so that a walk or a pointer event reads one field.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"

namespace Engine::UiKinds {

enum : uint16_t {
    kKnown = 1 << 0,  // set on every answer, so that 0 means "not worked out yet"
    kGraphic = 1 << 1,
    kMask = 1 << 2,
    kGroup = 1 << 3,
    kCanvas = 1 << 4,
    kScaler = 1 << 5,
    kSelectable = 1 << 6,
    kTrigger = 1 << 7,       // an event trigger, asked for its entries instead of the interfaces
    kFirstHandler = 1 << 8,  // then one bit per EventTriggerType, in its order
};

// The bit of the handler interface for that kind of pointer event.
constexpr uint16_t Handler(EventTriggerType kind) {
    return static_cast<uint16_t>(kFirstHandler << static_cast<unsigned>(kind));
}

// Works the kinds out and keeps them on the component.
uint16_t Learn(const Component& c);

// The kinds of `c` (kKnown included).
inline uint16_t Of(const Component& c) {
    uint16_t k = c.CachedKinds();
    return k ? k : Learn(c);
}

// The first component of `go` of that kind that is not being destroyed (what GetComponent<T>
// finds, when T is the class of that kind), or null.
template <class T>
T* First(const GameObject& go, uint16_t kind) {
    for (const auto& c : go.Components())
        if ((Of(*c) & kind) && !c->IsDestroying()) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace Engine::UiKinds
