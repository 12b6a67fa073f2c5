/*
 * Follows pointer samples from press to release and writes each finished gesture as script lines.
 * Observe collects the samples in path, Finish picks the kind of action, and WriteWaitUntil and
 * WriteLine keep scriptTime at the point a replay would have reached. Waits are measured from
 * scriptTime, so the frame counts used here must match those ScriptRunner spends on the same
 * lines.
 */
#include "engine/script/ScriptRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {

constexpr double kReplayFrame = 1.0 / 60.0;

double Frames(double seconds) { return static_cast<double>(std::llround(seconds / kReplayFrame)); }

// Tenths of canvas units, thousandths of seconds; written as short as they go ("12.5", "300").
std::string Number(double v, double perUnit) {
    double r = std::round(v * perUnit) / perUnit;
    return fmt::format("{}", r == 0 ? 0.0 : r);
}

}  // namespace

ScriptRecorder::ScriptRecorder(World& w) : world(w) {}

ScriptRecorder::~ScriptRecorder() { Close(); }

bool ScriptRecorder::Open(const std::string& file, std::string& error) {
    std::error_code ec;
    std::filesystem::path p(file);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    out.open(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    out << "# Recorded by pomko on a " << world.App().screenWidth << "x" << world.App().screenHeight
        << " screen; replay with: pomko --headless --script " << p.filename().string() << "\n";
    out.flush();
    startTime = world.GetTime().unscaledTime;
    scriptTime = 0;
    pressed = moved = false;
    path.clear();
    return true;
}

double ScriptRecorder::Now() const {
    // A frame's samples belong to the start of that frame, which is where a replay pushes them.
    const Time& t = world.GetTime();
    return t.unscaledTime - t.unscaledDeltaTime - startTime;
}

void ScriptRecorder::Observe() {
    if (!out.is_open()) return;
    Input* input = world.FindSystem<Input>();
    if (!input) return;
    for (const PointerSample& s : input->FrameSamples()) {
        if (s.pointerId != 0) continue;
        Sample sample{Now(), s.position};
        if (s.phase == PointerPhase::Down) {
            pressed = true;
            moved = false;
            // A press starts a fresh path, so path.front() is the press position that the distance
            // test and Finish rely on.
            path.assign(1, sample);
        } else if (pressed) {
            // Once set, moved stays set: a pointer that goes 20 pixels away and comes back still
            // makes a drag.
            if (Vec2::Distance(s.position, path.front().position) > kMovePixels) moved = true;
            path.push_back(sample);
            if (s.phase == PointerPhase::Up) Finish(sample);
        }
    }
}

std::string ScriptRecorder::Point(Vec2 screen) const {
    Vec2 c = ScreenMapping::Of(world).ScreenToCanvas(screen);
    return "[" + Number(c.x, 10) + ", " + Number(c.y, 10) + "]";
}

void ScriptRecorder::WriteWaitUntil(double time) {
    // scriptTime advances by the whole frames written, not by the time asked for, so rounding does
    // not add up over a long recording. From 1.0 to 1.51 is 30.6 frames: 31 are written as 0.517,
    // and the next wait is measured from about 1.5167.
    double frames = Frames(time - scriptTime);
    if (frames <= 0) return;
    out << "{\"wait\": " << Number(frames * kReplayFrame, 1000) << "}\n";
    scriptTime += frames * kReplayFrame;
}

void ScriptRecorder::WriteLine(const std::string& line, double replaySeconds) {
    out << line << "\n";
    out.flush();
    scriptTime += replaySeconds;
}

std::string ScriptRecorder::DragLine(const Sample& up) const {
    const Sample& down = path.front();
    // A replayed drag releases one frame after its last move, so it moves for one frame less
    // than the person held.
    double duration = std::max(kReplayFrame, up.time - down.time - kReplayFrame);
    // Held for 0.5 s, the duration is about 0.483 s; 4.83 steps round to 5, and 4 points split the
    // drag into 5 equal parts.
    int via = std::max(0, static_cast<int>(std::lround(duration / kViaSeconds)) - 1);
    std::string line = "{\"drag\": {\"from\": " + Point(down.position) + ", \"to\": " + Point(up.position) +
                       ", \"duration\": " + Number(duration, 1000);
    if (via > 0) {
        line += ", \"via\": [";
        size_t j = 0;
        for (int i = 1; i <= via; ++i) {
            double t = down.time + duration * i / (via + 1);
            while (j + 1 < path.size() && path[j + 1].time <= t) ++j;
            Vec2 p = path[j].position;
            // Here t lies between sample j and the next one, and f is how far along it is: with
            // samples at 1.0 and 1.2, t = 1.05 gives 0.25. Past the last sample the point stays
            // there.
            if (j + 1 < path.size() && path[j + 1].time > path[j].time) {
                float f = static_cast<float>((t - path[j].time) / (path[j + 1].time - path[j].time));
                p = Vec2::Lerp(p, path[j + 1].position, f);
            }
            line += (i > 1 ? ", " : "") + Point(p);
        }
        line += "]";
    }
    return line + "}}";
}

void ScriptRecorder::Finish(const Sample& up) {
    pressed = false;
    const Sample& down = path.front();
    double held = up.time - down.time;
    WriteWaitUntil(down.time);
    if (moved) {
        // Counts as ScriptRunner does: one press frame, at least one move frame, one release
        // frame. 0.5 s held is 30 frames, so 29 moves plus 2 make 31.
        WriteLine(DragLine(up), (std::max(1.0, Frames(held) - 1) + 2) * kReplayFrame);
    } else if (held <= kTapSeconds) {
        WriteLine("{\"tap\": " + Point(down.position) + "}", 2 * kReplayFrame);
    } else {
        WriteLine("{\"press\": " + Point(down.position) + "}", kReplayFrame);
        WriteWaitUntil(up.time);
        WriteLine("{\"release\": " + Point(up.position) + "}", kReplayFrame);
    }
    // down refers into path, so the path is cleared last.
    path.clear();
}

void ScriptRecorder::Close() {
    if (!out.is_open()) return;
    // Now() gives the start of the latest frame; adding its length makes the final wait reach that
    // frame's end.
    WriteWaitUntil(Now() + world.GetTime().unscaledDeltaTime);
    out.close();
}

}  // namespace Engine
