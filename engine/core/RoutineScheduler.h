#pragma once
// The scheduler behind StartRoutine: runs each world's routines frame by frame (see Routine.h for
// the waits a routine can use).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

// Owns the running routines of one world; the world calls Tick in the routine phase and
// TickEndOfFrame after the late updates.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* host);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    void Tick();
    void TickEndOfFrame();
    void Clear();

    const Time& GetTime() const { return time; }
    bool InEndOfFramePhase() const { return inEndOfFrame; }

private:
    void Resume(RoutineSlot& slot);
    void Finish(RoutineSlot& slot);
    void Compact();

    const Time& time;
    std::vector<std::unique_ptr<RoutineSlot>> slots;
    uint64_t nextId = 1;
    bool inEndOfFrame = false;
    int ticking = 0;
};

}  // namespace Engine
