#pragma once
// Routines: C++20 coroutines hosted by a component, resumed by the engine frame by frame.
//
//     Routine Blink() {
//         while (true) { image->SetEnabled(!image->Enabled()); co_await WaitSeconds(0.5f); }
//     }
//     StartRoutine(Blink());
//
// Waits: NextFrame(), WaitSeconds(s) (scaled game time), WaitRealSeconds(s) (unscaled),
// EndOfFrame() (after the late updates of this frame), WaitUntil(condition) (checked once a
// frame), and `co_await` another Routine to run it to its end. Every wait lasts until the next
// frame at least, except EndOfFrame.
//
// With g++ 12, a lambda with captures made inside a `co_await` expression can be freed too early;
// name it first: `auto ready = [p] { ... }; co_await WaitUntil(ready);`.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Component;
struct ObjectLife;
class RoutineScheduler;
struct Time;

enum class RoutineWait { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

struct RoutineHandle {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
};

// One running top-level routine.
struct RoutineSlot {
    uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> top;
    std::coroutine_handle<> leaf;
    Component* host = nullptr;
    RoutineWait wait = RoutineWait::None;
    double until = 0;
    int64_t readyFrame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        RoutineSlot* slot = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    Handle handle;
};

struct RoutineWaitAwaiter {
    RoutineWait kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

inline RoutineWaitAwaiter NextFrame() { return {RoutineWait::NextFrame}; }
inline RoutineWaitAwaiter WaitSeconds(float seconds) { return {RoutineWait::ScaledSeconds, seconds}; }
inline RoutineWaitAwaiter WaitRealSeconds(float seconds) { return {RoutineWait::RealSeconds, seconds}; }
inline RoutineWaitAwaiter EndOfFrame() { return {RoutineWait::EndOfFrame}; }
inline RoutineWaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait::Until, 0, std::move(condition)};
}

}  // namespace Engine
