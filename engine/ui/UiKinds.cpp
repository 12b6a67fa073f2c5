/*
 * Works out a component's kind bits with dynamic casts and stores them on the component.
 * Components with type information share one answer per type through a table, so the casts run
 * once per type and thread.
 */
#include "engine/ui/UiKinds.h"

#include <unordered_map>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"

namespace Engine::UiKinds {

namespace {

// Matches derived classes as well, so one component can collect several bits.
template <class T>
bool Is(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

uint16_t Compute(const Component& c) {
    // Makes the result nonzero even for a component with no part in the UI; otherwise Of would
    // call Learn for it every time.
    uint16_t k = kKnown;
    if (Is<Graphic>(c)) k |= kGraphic;
    if (Is<RectMask>(c)) k |= kMask;
    if (Is<CanvasGroup>(c)) k |= kGroup;
    if (Is<Canvas>(c)) k |= kCanvas;
    if (Is<CanvasScaler>(c)) k |= kScaler;
    if (Is<Selectable>(c)) k |= kSelectable;
    // A trigger is asked for its entries; the interfaces are not looked for on it.
    if (Is<EventTrigger>(c)) return k | kTrigger;
    if (Is<IPointerDownHandler>(c)) k |= Handler(EventTriggerType::PointerDown);
    if (Is<IPointerUpHandler>(c)) k |= Handler(EventTriggerType::PointerUp);
    if (Is<IPointerClickHandler>(c)) k |= Handler(EventTriggerType::PointerClick);
    if (Is<IBeginDragHandler>(c)) k |= Handler(EventTriggerType::BeginDrag);
    if (Is<IDragHandler>(c)) k |= Handler(EventTriggerType::Drag);
    if (Is<IEndDragHandler>(c)) k |= Handler(EventTriggerType::EndDrag);
    return k;
}

}  // namespace

uint16_t Learn(const Component& c) {
    uint16_t k;
    if (const TypeInfo* type = c.Type()) {
        // Worlds may run on several threads (tests): each keeps its own table.
        thread_local std::unordered_map<const TypeInfo*, uint16_t> byType;
        auto it = byType.find(type);
        // The first component met answers for its whole type, so kinds may depend only on the
        // class, not on an instance's state.
        if (it == byType.end()) it = byType.emplace(type, Compute(c)).first;
        k = it->second;
    } else {
        // Without type information there is no key for the table, so the casts run for this
        // component alone.
        k = Compute(c);
    }
    c.SetCachedKinds(k);
    return k;
}

}  // namespace Engine::UiKinds
