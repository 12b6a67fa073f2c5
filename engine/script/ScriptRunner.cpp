/*
 * Plays the parsed lines one world frame at a time. Adding text fills lines; Step then takes the
 * line at next, works out its frames and points when it begins, pushes that frame's samples and
 * runs the world once. frameInAction tells how far the current line has got and is back at 0
 * whenever a new line begins. The first error is kept in error, and from then on no line is added
 * and no frame is run.
 */
#include "engine/script/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/Display.h"
#include "engine/input/Input.h"
#include "engine/script/SceneDump.h"

namespace Engine {

// A frame length of zero or less would spoil the division in FramesOf, so 1/60 s takes its place.
ScriptRunner::ScriptRunner(World& w, double frame) : world(w), frameSeconds(frame > 0 ? frame : 1.0 / 60.0) {}

// Returns false so that callers can fail and leave in one statement. Later messages do not replace
// the first, which names the line where the run went wrong.
bool ScriptRunner::Fail(const Line& line, const std::string& message) {
    // A script is outside input: a huge line is quoted only in part.
    if (error.empty())
        error = sourceName + ":" + std::to_string(line.number) + ": " + message + " in " + Log::Excerpt(line.text, 200);
    return false;
}

bool ScriptRunner::AddLine(const std::string& text) {
    if (Failed()) return false;
    Line line;
    // Counted before blank and comment lines are skipped, so the numbers in errors include them.
    line.number = ++linesRead;
    line.text = text;
    // getline leaves the carriage return of a Windows line end.
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    if (ScriptAction::IsSkipped(line.text)) return true;
    std::string why;
    if (!ScriptAction::Parse(line.text, line.action, why)) return Fail(line, why);
    lines.push_back(std::move(line));
    return true;
}

bool ScriptRunner::AddText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!AddLine(line)) return false;
    return true;
}

bool ScriptRunner::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error.empty()) error = "cannot read the script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    sourceName = path;
    return AddText(text.str());
}

// 0 means the action takes place between frames. At 1/60 s, a 0.25 s wait is 15 frames and a drag
// of that length 17, with its press and release frames. A wait that rounds to 0 also counts as
// frameless, and RunBetweenFrames then does nothing for it.
int ScriptRunner::FramesOf(const ScriptAction& action) const {
    auto frames = [this](double seconds) {
        // Lines are bounded (ScriptAction::kMaxSeconds); a very short frame must not wrap the count.
        return static_cast<int>(std::llround(std::min(seconds / frameSeconds, 1e9)));
    };
    switch (action.kind) {
        case ScriptActionKind::Wait: return frames(action.seconds);
        case ScriptActionKind::Tap: return 2;
        case ScriptActionKind::Press:
        case ScriptActionKind::Release: return 1;
        case ScriptActionKind::Drag: return std::max(1, frames(action.seconds)) + 2;
        case ScriptActionKind::WaitFor: return std::max(1, frames(action.seconds));
        default: return 0;
    }
}

std::string ScriptRunner::OutputPath(const std::string& file) const {
    std::filesystem::path path(file);
    if (path.is_relative() && !outputDir.empty()) path = std::filesystem::path(outputDir) / path;
    return path.string();
}

bool ScriptRunner::RunBetweenFrames(const Line& line) {
    const ScriptAction& a = line.action;
    std::string why;
    if (a.kind == ScriptActionKind::Dump) {
        if (!SceneDump::Write(world, OutputPath(a.file), why)) return Fail(line, why);
    } else if (a.kind == ScriptActionKind::Screenshot) {
        if (!world.System<Display>().SaveScreenshot(OutputPath(a.file)))
            return Fail(line, "the screenshot was not written");
    } else if (a.kind == ScriptActionKind::Quit) {
        quit = true;
        world.App().Quit();
    }
    return true;
}

bool ScriptRunner::ResolvePoints(const Line& line) {
    const ScriptAction& a = line.action;
    // The order matters: DragPoint walks the points from first to last. They are resolved once, as
    // the action begins, so a drag keeps its path even if an object moves meanwhile.
    std::vector<const ScriptTarget*> targets{&a.target};
    if (a.kind == ScriptActionKind::Drag) {
        for (const auto& v : a.via) targets.push_back(&v);
        targets.push_back(&a.to);
    }
    points.clear();
    skipTouches = false;
    for (const ScriptTarget* t : targets) {
        Vec2 p;
        std::string why;
        if (!t->Resolve(world, p, why)) {
            if (!t->optional) return Fail(line, why);
            skipTouches = true;  // the frames pass all the same, so the script's timing holds
            return true;
        }
        points.push_back(p);
    }
    return true;
}

Vec2 ScriptRunner::DragPoint(float t) const {
    // Needs at least one point. With three points and t = 0.75, s is 1.5, so the result is halfway
    // between the second and third. At t = 1, s equals segments, and the limit on i keeps i + 1
    // inside the list.
    size_t segments = points.size() - 1;
    if (segments == 0) return points[0];
    float s = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    size_t i = std::min(static_cast<size_t>(s), segments - 1);
    return Vec2::Lerp(points[i], points[i + 1], s - static_cast<float>(i));
}

void ScriptRunner::PushSamples(const ScriptAction& action, int frame) {
    Input& input = world.System<Input>();
    auto push = [&input](PointerPhase phase, Vec2 p) { input.Push({0, phase, p}); };
    switch (action.kind) {
        case ScriptActionKind::Tap: push(frame == 0 ? PointerPhase::Down : PointerPhase::Up, points[0]); break;
        case ScriptActionKind::Press: push(PointerPhase::Down, points[0]); break;
        case ScriptActionKind::Release: push(PointerPhase::Up, points[0]); break;
        case ScriptActionKind::Drag: {
            // Of 17 frames, 0 presses, 1 to 15 move and 16 releases. Frame 15 gives t = 1, so the
            // pointer reaches the end before it is let go.
            int moves = actionFrames - 2;
            if (frame == 0) push(PointerPhase::Down, points.front());
            else if (frame <= moves)
                push(PointerPhase::Move, DragPoint(static_cast<float>(frame) / static_cast<float>(moves)));
            else push(PointerPhase::Up, points.back());
            break;
        }
        default: break;
    }
}

bool ScriptRunner::Present(const ScriptTarget& target) const {
    std::string why;
    GameObject* go = target.FindObject(world, why);
    return go && go->ActiveInHierarchy();
}

bool ScriptRunner::Step() {
    while (!Failed() && !quit && !world.App().QuitRequested() && next < lines.size()) {
        const Line& line = lines[next];
        if (line.action.kind == ScriptActionKind::WaitFor) {
            // Looked up before the timeout is tested, so a target that appears during the last
            // allowed frame still counts.
            if (Present(line.action.target)) {
                frameInAction = 0;
                ++next;
                continue;
            }
            if (frameInAction >= FramesOf(line.action))
                return Fail(line, fmt::format("the target did not appear within {:g} s", line.action.seconds));
            ++frameInAction;
            world.Frame(frameSeconds);
            ++framesRun;
            return true;
        }
        if (frameInAction == 0) {
            actionFrames = FramesOf(line.action);
            // Frameless actions are done here and the loop goes on, so several can run in one call
            // before the next frame.
            if (actionFrames == 0) {
                if (!RunBetweenFrames(line)) return false;
                ++next;
                continue;
            }
            skipTouches = false;
            if (line.action.kind != ScriptActionKind::Wait && !ResolvePoints(line)) return false;
        }
        if (!skipTouches) PushSamples(line.action, frameInAction);
        if (++frameInAction >= actionFrames) {
            frameInAction = 0;
            ++next;
        }
        world.Frame(frameSeconds);
        ++framesRun;
        return true;
    }
    return false;
}

bool ScriptRunner::RunToEnd() {
    while (Step()) {
    }
    return !Failed();
}

}  // namespace Engine
