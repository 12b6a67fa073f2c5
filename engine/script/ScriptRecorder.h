#pragma once
// Writes what a person does with the pointer as a play script (see ScriptAction.h), so that any
// run can be replayed with ScriptRunner. Call Observe() after every world frame: it reads the
// frame's pointer samples (pointer 0) from Input. A press is written when it is released:
//   - held briefly (0.2 s or less) without moving past 10 pixels: a "tap";
//   - held longer without moving: "press", a "wait", "release";
//   - moved further: a "drag" with its duration and "via" points every 0.1 s.
// The time between actions becomes "wait" lines, counted from Open(). Points are written in
// canvas units. Each action is flushed to the file at once, so a crash keeps what came before.

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class World;

class ScriptRecorder {
public:
    explicit ScriptRecorder(World& world);
    ~ScriptRecorder();

    // Starts a new file (replacing one of that name) with a comment line; false with a message.
    bool Open(const std::string& file, std::string& error);
    void Observe();
    // Writes the wait from the last action to now and closes the file.
    void Close();

    static constexpr double kTapSeconds = 0.2;
    static constexpr float kMovePixels = 10;
    static constexpr double kViaSeconds = 0.1;

private:
    struct Sample {
        double time;
        Vec2 position;  // screen pixels
    };

    void Finish(const Sample& up);
    void WriteWaitUntil(double time);
    void WriteLine(const std::string& line, double replaySeconds);
    std::string Point(Vec2 screen) const;
    std::string DragLine(const Sample& up) const;
    double Now() const;

    World& world;
    std::ofstream out;
    double startTime = 0;
    double scriptTime = 0;  // where a replay of what was written so far ends, seconds after Open()
    bool pressed = false;
    bool moved = false;
    std::vector<Sample> path;  // the press and every move since
};

}  // namespace Engine
