/*
 * Advances a world's scaled and unscaled clocks frame by frame, and measures real frame lengths
 * with the steady clock.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace Engine {

void Time::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    unscaledDeltaTime = static_cast<float>(realSeconds);
    // A 0.5 s frame at time scale 1 gives a deltaTime of 1/3, while unscaledTime still grows by
    // 0.5.
    deltaTime = std::min(unscaledDeltaTime * timeScale, maximumDeltaTime);
    // A negative time scale counts as a pause, so time never runs backwards.
    if (deltaTime < 0) deltaTime = 0;
    time += deltaTime;
    unscaledTime += realSeconds;
    ++frameCount;
}

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealClock::RealClock() : last(SteadySeconds()) {}

double RealClock::NextFrameSeconds() {
    double now = SteadySeconds();
    double d = now - last;
    last = now;
    return d;
}

}  // namespace Engine
