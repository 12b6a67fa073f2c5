/*
 * Owns the coroutine frames of top-level routines and resumes them when their waits are over.
 * Start runs a routine to its first wait; after that Tick handles every kind of wait except
 * EndOfFrame, which TickEndOfFrame handles. Finished slots stay in the list until Compact removes
 * them, so the loops can go by index.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    Routine::Handle h = routine.Release();
    // An empty routine gives a handle with id 0, which is not Valid().
    if (!h) return {};
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = nextId++;
    slot->scheduler = this;
    slot->top = h;
    slot->leaf = h;
    slot->host = host;
    // The coroutine keeps this raw pointer, so each slot is allocated on its own and stays put
    // when the vector grows.
    h.promise().slot = slot.get();
    RoutineSlot& s = *slot;
    slots.push_back(std::move(slot));
    if (host) ++host->routineCount;
    RoutineHandle handle{s.id};
    Resume(s);
    return handle;
}

void RoutineScheduler::Resume(RoutineSlot& slot) {
    slot.wait = RoutineWait::None;
    slot.running = true;
    slot.leaf.resume();
    slot.running = false;
    // A routine stopped while it was running is destroyed only here, once it has suspended.
    if (slot.done || slot.stopped) Finish(slot);
}

void RoutineScheduler::Finish(RoutineSlot& slot) {
    // An empty top means the slot is already finished, so a repeated call neither destroys the
    // frame twice nor lowers the host's routineCount twice.
    if (!slot.top) return;
    // Destroying the top frame destroys the awaited children it owns.
    slot.top.destroy();
    slot.top = {};
    slot.leaf = {};
    slot.done = true;
    slot.condition = nullptr;
    if (slot.host) --slot.host->routineCount;
    slot.host = nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& s : slots)
        if (s->id == handle.id && !s->done) {
            s->stopped = true;
            // A running routine's frame must not be destroyed under it; the stopped flag leaves
            // that to Resume.
            if (!s->running) Finish(*s);
            return;
        }
}

void RoutineScheduler::StopAll(Component* host) {
    if (!host || host->routineCount == 0) return;
    for (auto& s : slots)
        if (s->host == host && !s->done) {
            s->stopped = true;
            if (!s->running) Finish(*s);
        }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& s : slots)
        if (s->id == handle.id) return !s->done && !s->stopped;
    return false;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(slots.begin(), slots.end(), [](auto& s) { return !s->done; }));
}

void RoutineScheduler::Tick() {
    ++ticking;
    // Routines started during this loop were already run to their first wait.
    size_t n = slots.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& s = *slots[i];
        if (s.done || s.stopped || s.running) continue;
        // A wait begun in frame 10 has readyFrame 11, so even WaitSeconds(0) lasts until the next
        // frame.
        if (time.frameCount < s.readyFrame) continue;
        bool ready = false;
        switch (s.wait) {
            case RoutineWait::NextFrame: ready = true; break;
            // WaitSeconds(0.5f) begun at time 2.0 sets until to 2.5 and resumes in the first tick
            // at or past that.
            case RoutineWait::ScaledSeconds: ready = time.time >= s.until; break;
            case RoutineWait::RealSeconds: ready = time.unscaledTime >= s.until; break;
            case RoutineWait::Until: ready = !s.condition || s.condition(); break;
            case RoutineWait::EndOfFrame:
            case RoutineWait::None: break;
        }
        if (ready && !s.done && !s.stopped) Resume(s);
    }
    --ticking;
    // Erasing slots shifts the indexes, so it waits until no Tick is looping.
    if (ticking == 0) Compact();
}

void RoutineScheduler::TickEndOfFrame() {
    // While this is set, a new EndOfFrame wait is put off to the next frame.
    inEndOfFrame = true;
    size_t n = slots.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& s = *slots[i];
        if (s.done || s.stopped || s.running || s.wait != RoutineWait::EndOfFrame) continue;
        if (time.frameCount < s.readyFrame) continue;
        Resume(s);
    }
    inEndOfFrame = false;
    if (ticking == 0) Compact();
}

void RoutineScheduler::Compact() {
    // remove_if keeps the order of the remaining slots, so routines go on resuming in the order
    // they were started.
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](auto& s) { return s->done && !s->running; }),
                slots.end());
}

void RoutineScheduler::Clear() {
    // Slots hold bare coroutine handles, so dropping them without Finish would leak the frames.
    for (auto& s : slots) Finish(*s);
    slots.clear();
}

}  // namespace Engine
