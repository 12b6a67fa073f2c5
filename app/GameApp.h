#pragma once
// One run of the game from the command line: the world, the audio device, the window (or none),
// the first scene, and the frame loop, with an optional play script, recording and final
// screenshot.
//
// A data folder that cannot be written is named in one error line at start; the game then plays
// without saving (what is stored there is still read when it can be).
//
// Headless runs step the test clock (1/60 s), held to real time unless --fast, and use the silent
// audio device (unless --audio).
// A window runs on real time with the audio device. A script always runs on the test clock; when
// it ends, a headless run ends, and a window goes on in real time until it is closed.
//
// Start-up order of a window run (so that the first picture comes soon): the world, then the
// pictures the last start showed first are read from the data folder's raster cache on worker
// threads, and the first scene runs its first frame (the services start their checks) before the
// window and its renderer are made. On a first start on this screen (nothing to read) frames go
// on before the window until a scene shows something, at most 0.1 s, and the pictures it needs
// are asked for at once, so that the workers make them while the window is made. Sprites are
// then rasterised on workers while frames go on; a draw still missing pictures is held back
// (RasterCache). --frame-log FILE writes each start-up
// step and frame as a JSON line with its steady-clock time (ns), for the start-up benchmark.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Time.h"

namespace Engine {
class World;
class ScriptRunner;
class ScriptRecorder;
class Display;
}  // namespace Engine

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();

    // Runs to the end; the process exit code: 0, or 1 when something failed (logged).
    int Run();

private:
    bool SetUp();
    // The data folder the world may use: options.dataDir, or "" (memory only, one error line)
    // when it cannot be written.
    std::string UsableDataFolder();
    bool OpenDisplay();
    bool StartRecording();
    // One frame; false when the run is over.
    bool Frame();
    bool ScriptFrame(double& seconds);
    bool TimeIsUp() const;
    void Finish();
    void HoldToRealTime();
    void SetUpRasterCache();
    // A window run's first frame, before the window is made; on a first start on this screen,
    // also the frames until the first pictures are asked for (Display::AskForPictures).
    void FirstFrameBeforeWindow();
    void FrameBeforeWindow();
    void AskForFirstPictures();
    void OpenFrameLog();
    void LogStep(const char* step);
    void LogFrame(double updateMs, double drawMs, bool sceneLoaded);

    struct Stopwatch {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        double Seconds() const {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    };

    AppOptions options;
    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Engine::ScriptRunner> script;
    std::unique_ptr<Engine::ScriptRecorder> recorder;
    Engine::Display* display = nullptr;
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> frameLog;
    bool wholePictureLogged = false;
    Engine::TestClock testClock;
    Engine::RealClock realClock;
    Stopwatch runClock;
    bool scripted = false;
    bool readOnlyData = false;
    bool startPicturesPrefetched = false;
    double elapsed = 0;
    int exitCode = 0;
};
