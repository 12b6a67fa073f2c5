/*
 * Keeps a callback list and a presence flag per event kind. Emptying a list leaves its flag set,
 * so Handles stays true until RemoveEntry clears both.
 */
#include "engine/ui/EventTrigger.h"

namespace Engine {

ENGINE_REGISTER_TYPE(EventTrigger)

int EventTrigger::AddListener(EventTriggerType kind, Callback fn) {
    entries[Index(kind)].push_back({nextId, std::move(fn)});
    present[Index(kind)] = true;
    return nextId++;
}

void EventTrigger::RemoveListener(int id) {
    // Ids come from one counter shared by the kinds, so the id alone is enough to find a listener.
    for (auto& entry : entries) std::erase_if(entry, [id](const Listener& l) { return l.id == id; });
}

std::function<void()> EventTrigger::Connect(EventTriggerType kind, Callback fn) {
    int id = AddListener(kind, std::move(fn));
    return [self = Ref<EventTrigger>(this), id] {
        if (EventTrigger* trigger = self.Get()) trigger->RemoveListener(id);
    };
}

void EventTrigger::RemoveAllListeners(EventTriggerType kind) { entries[Index(kind)].clear(); }

void EventTrigger::RemoveAllListeners() {
    for (auto& entry : entries) entry.clear();
}

void EventTrigger::RemoveEntry(EventTriggerType kind) {
    entries[Index(kind)].clear();
    present[Index(kind)] = false;
}

void EventTrigger::Invoke(EventTriggerType kind, PointerEventData& data) {
    // Running a copy lets callbacks add or remove listeners; one removed meanwhile still runs for
    // this event.
    auto snapshot = entries[Index(kind)];
    for (auto& listener : snapshot)
        if (listener.fn) listener.fn(data);
}

}  // namespace Engine
