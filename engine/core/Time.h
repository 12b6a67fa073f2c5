#pragma once
// Frame time of a world. Scaled frame time = real frame time x time scale, capped at
// maximumDeltaTime (1/3 s); the unscaled frame time is the real one. Times are in seconds.

#include <cstdint>

namespace Engine {

struct Time {
    float deltaTime = 0;          // scaled, capped
    float unscaledDeltaTime = 0;  // real
    float timeScale = 1;          // 0 pauses scaled time
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;          // the game clock: sum of scaled frame times
    double unscaledTime = 0;  // sum of real frame times
    int64_t frameCount = 0;   // frames begun so far

    // Starts a frame that lasted `realSeconds`.
    void BeginFrame(double realSeconds);
};

// Where the frame loop gets the length of each frame from.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds since the previous call (the first call returns the first frame's length).
    virtual double NextFrameSeconds() = 0;
};

// Real time from the steady clock.
class RealClock : public FrameClock {
public:
    RealClock();
    double NextFrameSeconds() override;

private:
    double last;
};

// Fixed steps, so that every run of a test is the same.
class TestClock : public FrameClock {
public:
    explicit TestClock(double step = 1.0 / 60.0) : step(step) {}
    double NextFrameSeconds() override { return step; }
    double Step() const { return step; }

private:
    double step;
};

}  // namespace Engine
