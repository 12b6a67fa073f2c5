/*
 * Passes control between nested coroutines and their scheduler. Awaiting a routine makes it the
 * leaf of the shared RoutineSlot and starts it at once; when it ends, control returns to the
 * routine that awaited it. A wait stores in the slot when the leaf may run again, which the
 * scheduler's ticks read.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.slot) p.slot->leaf = p.continuation;
        return p.continuation;
    }
    // With no parent to go back to, control returns to the scheduler's Resume, which sees done and
    // destroys the suspended frame.
    if (p.slot) p.slot->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("A routine failed: {}", e.what());
    } catch (...) {
        Log::Error("A routine failed with an unknown exception");
    }
    // The routine ends here; a parent awaiting it carries on.
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    auto& child = handle.promise();
    child.slot = awaiting.promise().slot;
    child.continuation = awaiting;
    if (child.slot) child.slot->leaf = handle;
    return handle;
}

void RoutineWaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineSlot* slot = h.promise().slot;
    if (!slot) return;
    const Time& t = slot->scheduler->GetTime();
    slot->leaf = h;
    slot->wait = kind;
    slot->readyFrame = t.frameCount + 1;
    slot->condition = std::move(condition);
    if (kind == RoutineWait::ScaledSeconds) slot->until = t.time + seconds;
    if (kind == RoutineWait::RealSeconds) slot->until = t.unscaledTime + seconds;
    // Asked for in frame 10 before the end-of-frame phase, this resumes in frame 10; asked for
    // inside that phase, in frame 11, so a loop on EndOfFrame() runs once a frame.
    if (kind == RoutineWait::EndOfFrame && !slot->scheduler->InEndOfFramePhase()) slot->readyFrame = t.frameCount;
}

}  // namespace Engine
