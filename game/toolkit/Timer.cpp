/*
 * Counts down in a routine on the host, with runId as the link: Start and Stop change it, and
 * Countdown compares its own copy after callbacks and waits to learn whether it is still the
 * current run.
 */
#include "game/toolkit/Timer.h"

namespace Brix::Common {

void Timer::Start(int _time, bool isUsingUnScaleTime) {
    Stop(false);
    Engine::Component* host = _host.Get();
    if (!host) return;
    _corou = host->StartRoutine(Countdown(_time, isUsingUnScaleTime, ++runId));
}

void Timer::Stop(bool callDone) {
    IsRunning = false;
    currentTime = 0;
    ++runId;
    if (_corou.Valid()) {
        if (Engine::Component* host = _host.Get()) host->StopRoutine(_corou);
        _corou = {};
    }
    if (callDone && OnDone) OnDone();
}

Engine::Routine Timer::Countdown(int time, bool realTime, uint64_t run) {
    PauseClock = false;
    IsRunning = true;
    if (OnStart) OnStart();
    // OnStart may have called Stop or Start, and then currentTime is no longer this run's to set.
    if (run != runId) co_return;
    currentTime = time;
    if (OnTimeChange) OnTimeChange(currentTime);
    while (run == runId) {
        // Start(0) reports 0 and finishes here without waiting.
        if (currentTime <= 0) {
            IsRunning = false;
            // Cleared before OnDone, so that a Start made inside it does not try to stop the
            // routine it is running in.
            _corou = {};
            if (OnDone) OnDone();
            co_return;
        }
        if (realTime) co_await Engine::WaitRealSeconds(1.0f);
        else co_await Engine::WaitSeconds(1.0f);
        if (PauseClock) {
            while (PauseClock) co_await Engine::NextFrame();
            if (realTime) co_await Engine::WaitRealSeconds(1.0f);
            else co_await Engine::WaitSeconds(1.0f);
        }
        if (run != runId) co_return;
        --currentTime;
        if (OnTimeChange) OnTimeChange(currentTime);
    }
}

}  // namespace Brix::Common
