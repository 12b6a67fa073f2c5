#pragma once
// A hub of pointer callbacks on one object: one entry per event kind, each a list of callbacks run
// in the order added. An entry is made by the first callback added for its kind and then stays,
// also once its callbacks are removed: the object goes on catching that kind of event (an emptied
// entry swallows it) until RemoveEntry. The object handles exactly the kinds that have an entry,
// so a trigger with only a Drag entry does not take clicks from a button above it.
// Callbacks are added by code at run time; they are not saved and not copied by instantiate.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

enum class EventTriggerType { PointerDown = 0, PointerUp = 1, PointerClick = 2, BeginDrag = 3, Drag = 4, EndDrag = 5 };
constexpr int kEventTriggerTypeCount = 6;

class EventTrigger : public Component {
public:
    using Callback = std::function<void(PointerEventData&)>;

    static void Reflect(TypeBuilder<EventTrigger>&) {}

    // Returns an id for RemoveListener.
    int AddListener(EventTriggerType kind, Callback fn);
    void RemoveListener(int id);
    // Adds `fn` and returns the call that removes it; safe after the trigger is gone.
    std::function<void()> Connect(EventTriggerType kind, Callback fn);
    // Empty the entry (or every entry); the entries stay and keep catching their events.
    void RemoveAllListeners(EventTriggerType kind);
    void RemoveAllListeners();
    // Drops the entry with its callbacks: the kind of event passes on to the objects above.
    void RemoveEntry(EventTriggerType kind);

    bool Handles(EventTriggerType kind) const { return present[Index(kind)]; }
    // Runs the entry's callbacks in order; callbacks added meanwhile run from the next event.
    void Invoke(EventTriggerType kind, PointerEventData& data);

private:
    static size_t Index(EventTriggerType kind) { return static_cast<size_t>(kind); }
    struct Listener {
        int id;
        Callback fn;
    };
    std::array<std::vector<Listener>, kEventTriggerTypeCount> entries;
    std::array<bool, kEventTriggerTypeCount> present{};
    int nextId = 1;
};

}  // namespace Engine
