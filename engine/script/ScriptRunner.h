#pragma once
// Plays a script of pointer actions against a world, on fixed frames of 1/60 s (the test clock),
// so the same script on the same game always gives the same result. The format, one JSON object
// per line, is described in ScriptAction.h; blank lines and lines starting with '#' are skipped.
//
//     ScriptRunner runner(world);
//     if (!runner.LoadFile("play.jsonl")) fail(runner.Error());
//     if (!runner.RunToEnd()) fail(runner.Error());
//
// Pointer actions reach the game through Input (pointer 0, screen pixels), exactly as a mouse
// would. Lines that cannot be understood are refused when they are added; targets that cannot be
// found, and files that cannot be written, fail the run when their line is reached. Every error
// names the source and line: "play.jsonl:3: unknown action \"jump\" in {\"jump\": 1}".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/script/ScriptAction.h"

namespace Engine {

class World;

class ScriptRunner {
public:
    explicit ScriptRunner(World& world, double frameSeconds = 1.0 / 60.0);

    // Adds lines at the end of the script. False at the first line that cannot be understood
    // (the run has then failed; the lines before it stay).
    bool AddLine(const std::string& line);
    bool AddText(const std::string& text);
    // Reads a whole script file; its path names the source in errors.
    bool LoadFile(const std::string& path);
    // The name errors give for lines added with AddLine/AddText ("script" by default).
    void SetSourceName(std::string name) { sourceName = std::move(name); }
    // Relative screenshot and dump files go here (default: the working folder).
    void SetOutputDir(std::string dir) { outputDir = std::move(dir); }

    // Performs the actions that are due (screenshots, dumps and quits happen between frames),
    // pushes this frame's pointer samples and runs one world frame. False, with no frame run,
    // once the script is used up, has quit, or has failed, or the game asked to quit.
    bool Step();
    // Steps until Step() returns false; true unless the run failed.
    bool RunToEnd();

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    // Every line added so far has been performed.
    bool Done() const { return next >= lines.size(); }
    bool QuitRequested() const { return quit; }
    int64_t FramesRun() const { return framesRun; }
    double FrameSeconds() const { return frameSeconds; }

private:
    struct Line {
        ScriptAction action;
        int number = 0;
        std::string text;
    };

    bool Fail(const Line& line, const std::string& message);
    bool RunBetweenFrames(const Line& line);
    int FramesOf(const ScriptAction& action) const;
    bool ResolvePoints(const Line& line);
    // The target's object exists and is active in the hierarchy.
    bool Present(const ScriptTarget& target) const;
    void PushSamples(const ScriptAction& action, int frame);
    Vec2 DragPoint(float t) const;
    std::string OutputPath(const std::string& file) const;

    World& world;
    double frameSeconds;
    std::string sourceName = "script";
    std::string outputDir;
    std::vector<Line> lines;
    int linesRead = 0;
    size_t next = 0;
    int frameInAction = 0;
    int actionFrames = 0;
    std::vector<Vec2> points;  // screen pixels: the target, or from, via ..., to
    bool skipTouches = false;  // an optional target of the current line is not there
    std::string error;
    bool quit = false;
    int64_t framesRun = 0;
};

}  // namespace Engine
