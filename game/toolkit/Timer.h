#pragma once
// A one-second-step countdown run as a routine on a host component: Start(5) reports 5, 4, 3,
// 2, 1, 0 and calls OnDone five seconds later (plus paused time, plus a full second after each
// resume). Stops silently with its host. Not a component; keep it as a member of the host.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Brix::Common {

class Timer {
public:
    std::function<void()> OnStart;
    std::function<void(int)> OnTimeChange;
    std::function<void()> OnDone;
    // While true the countdown does not advance.
    bool PauseClock = false;
    bool IsRunning = false;

    explicit Timer(Engine::Component* host) : _host(host) {}
    ~Timer() { Stop(false); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Stop(false), then counts down from `_time` whole seconds, each step one second of real time
    // (isUsingUnScaleTime) or of scaled game time.
    void Start(int _time, bool isUsingUnScaleTime);
    // Ends the countdown; with callDone, OnDone runs (once).
    void Stop(bool callDone);
    int CurrentTime() const { return currentTime; }

private:
    Engine::Routine Countdown(int time, bool realTime, uint64_t run);

    Engine::Ref<Engine::Component> _host;
    Engine::RoutineHandle _corou;
    int currentTime = 0;
    // Tells a countdown that was stopped from inside one of its own callbacks to go no further.
    uint64_t runId = 0;
};

}  // namespace Brix::Common
