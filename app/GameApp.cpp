#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <services/Services.h>

#include "app/DataFolder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/Display.h"
#include "engine/draw/RasterCache.h"
#include "engine/script/ScriptRecorder.h"
#include "engine/script/ScriptRunner.h"

namespace {
constexpr const char* kWindowTitle = "Pomko's Christmas";
// A headless run without a script or --seconds still ends.
constexpr double kHeadlessLimitSeconds = 3600;
// Before the window of a first start: how long the first scene may take to show something, and
// the time between its frames meanwhile.
constexpr double kAskWaitSeconds = 0.1;
constexpr double kAskPollSeconds = 0.002;
}  // namespace

GameApp::GameApp(AppOptions opts) : options(std::move(opts)) {}

GameApp::~GameApp() {
    recorder.reset();
    script.reset();
    world.reset();
}

bool GameApp::SetUp() {
    OpenFrameLog();
    LogStep("start");
    // The services' stand-ins answer on the run's own clock (the world's real time: the test
    // clock when headless or scripted), so a --fast run gets the same answers at the same frames.
    Services::SetLatenciesOnHostClock(true);
    Engine::WorldOptions worldOptions;
    worldOptions.assetsDir = options.assetsDir;
    worldOptions.dataDir = UsableDataFolder();
    worldOptions.seed = options.seed;
    world = std::make_unique<Engine::World>(worldOptions);
    if (readOnlyData) world->Prefs().OpenReadOnly((std::filesystem::path(options.dataDir) / "prefs.json").string());
    // A save waits for the disk on a writer thread, not in a frame; --fast runs (the tests' replays)
    // keep writing in place, so even a failed write is logged at the same frame every time.
    if (!options.fast)
        world->Prefs().WriteInBackground([w = world.get()](std::function<void()> fn) { w->Post(std::move(fn)); });
    world->App().screenWidth = options.width;
    world->App().screenHeight = options.height;
    // The scenes and templates are parsed on a worker while the first scene waits for the services.
    world->GetResources().Preload({"scenes", "templates"});
    SetUpRasterCache();
    LogStep("world");
    if (!options.script.empty()) {
        script = std::make_unique<Engine::ScriptRunner>(*world);
        if (!script->LoadFile(options.script)) {
            Engine::Log::Error(script->Error());
            return false;
        }
        scripted = true;
    }
    auto& audio = world->System<Engine::AudioSystem>();
    if (!options.headless || options.audio) audio.OpenMixer();
    else audio.OpenSilent();
    if (!world->LoadSceneNow(options.firstScene)) return false;
    LogStep("first scene");
    if (options.headless) return true;
    FirstFrameBeforeWindow();
    if (!OpenDisplay()) return false;
    LogStep("window");
    return options.record.empty() || StartRecording();
}

void GameApp::SetUpRasterCache() {
    auto& rasters = world->System<Engine::RasterCache>();
    // Without a usable data folder the pictures stay in memory for this run.
    if (!world->Options().dataDir.empty())
        rasters.SetFolder((std::filesystem::path(world->Options().dataDir) / "raster_cache").string());
    if (options.headless) return;  // draws only for screenshots, which are always whole
    rasters.SetAsyncDraws(true);
    startPicturesPrefetched = rasters.PrefetchStartPictures(options.width, options.height) > 0;
}

void GameApp::FirstFrameBeforeWindow() {
    // A script or a recording starts with the window; otherwise the first scene's first frame
    // (which starts the services' checks) need not wait for it.
    if (scripted || !options.record.empty()) return;
    realClock = Engine::RealClock();
    FrameBeforeWindow();
    if (!startPicturesPrefetched) AskForFirstPictures();
}

void GameApp::FrameBeforeWindow() {
    auto start = std::chrono::steady_clock::now();
    std::string scene = frameLog ? world->ActiveScene().Name() : "";
    double seconds = realClock.NextFrameSeconds();
    world->Frame(seconds);
    elapsed += seconds;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    LogFrame(ms, 0, frameLog && world->ActiveScene().Name() != scene);
}

void GameApp::AskForFirstPictures() {
    // Nothing was made ahead (the first start on this screen): the first scene that shows
    // something has its pictures asked for now, so that the workers make them while the window
    // is made. The first scene shows nothing and hands over once the services have answered;
    // the window waits for that a moment at most.
    auto& display = world->System<Engine::Display>();
    Stopwatch waited;
    while (display.AskForPictures(options.width, options.height) == 0) {
        if (waited.Seconds() >= kAskWaitSeconds || world->App().QuitRequested()) return;
        std::this_thread::sleep_for(std::chrono::duration<double>(kAskPollSeconds));
        FrameBeforeWindow();
    }
    LogStep("pictures asked");
}

std::string GameApp::UsableDataFolder() {
    DataFolderCheck check = CheckDataFolder(options.dataDir);
    if (check.use == DataFolderUse::ReadWrite) return options.dataDir;
    // The world then keeps everything in memory: one line here instead of one per file and event.
    readOnlyData = check.use == DataFolderUse::ReadOnly;
    Engine::Log::Errorf(
        "The data folder {} cannot be used ({}); the game plays without saving: no progress, "
        "log.txt or analytics file is kept{}",
        options.dataDir, check.problem, readOnlyData ? " (the progress stored there is read)" : "");
    return "";
}

bool GameApp::OpenDisplay() {
    Engine::DisplayOptions displayOptions;
    displayOptions.mode = Engine::DisplayMode::Window;
    displayOptions.width = options.width;
    displayOptions.height = options.height;
    displayOptions.title = kWindowTitle;
    display = &world->System<Engine::Display>();
    if (display->Open(displayOptions)) return true;
    Engine::Log::Error("The window could not be opened; --headless runs without one");
    return false;
}

bool GameApp::StartRecording() {
    recorder = std::make_unique<Engine::ScriptRecorder>(*world);
    std::string error;
    if (recorder->Open(options.record, error)) return true;
    Engine::Log::Error(error);
    return false;
}

bool GameApp::ScriptFrame(double& seconds) {
    if (script->Step()) {
        seconds = script->FrameSeconds();
        return true;
    }
    scripted = false;
    if (script->Failed()) {
        Engine::Log::Error(script->Error());
        exitCode = 1;
        return false;
    }
    realClock = Engine::RealClock();  // live play starts now, not when the script started
    seconds = 0;
    return !options.headless && !script->QuitRequested();
}

bool GameApp::TimeIsUp() const {
    if (world->App().QuitRequested()) return true;
    if (options.seconds > 0) return elapsed >= options.seconds - 1e-9;
    return options.headless && !scripted && elapsed >= kHeadlessLimitSeconds;
}

bool GameApp::Frame() {
    if (display && !display->PumpEvents()) return false;
    auto start = std::chrono::steady_clock::now();
    std::string scene = frameLog ? world->ActiveScene().Name() : "";
    double seconds = 0;
    if (scripted) {
        if (!ScriptFrame(seconds)) return false;
    } else {
        seconds = options.headless ? testClock.NextFrameSeconds() : realClock.NextFrameSeconds();
        world->Frame(seconds);
    }
    elapsed += seconds;
    // The hold is the wait for the frame's time to come, not part of the frame's work.
    auto worked = std::chrono::steady_clock::now();
    if (options.headless && !options.fast) HoldToRealTime();
    auto held = std::chrono::steady_clock::now();
    if (recorder) recorder->Observe();
    auto updated = std::chrono::steady_clock::now() - (held - worked);
    if (display) display->Present();
    if (frameLog) {
        // The draw ends when it is shown; a window then waits for its next frame.
        auto* rasters = world->FindSystem<Engine::RasterCache>();
        auto drawn = display && rasters ? std::max(rasters->LastDrawEnd(), updated) : updated;
        auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
        LogFrame(ms(updated - start), ms(drawn - updated), world->ActiveScene().Name() != scene);
    }
    return !TimeIsUp();
}

void GameApp::OpenFrameLog() {
    if (options.frameLog.empty()) return;
    frameLog.reset(std::fopen(options.frameLog.c_str(), "w"));
    if (!frameLog) Engine::Log::Errorf("The frame log {} cannot be written", options.frameLog);
}

namespace {
long long SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void GameApp::LogStep(const char* step) {
    if (frameLog) std::fprintf(frameLog.get(), "{\"step\": \"%s\", \"at\": %lld}\n", step, SteadyNanos());
}

void GameApp::LogFrame(double updateMs, double drawMs, bool sceneLoaded) {
    if (!frameLog) return;
    auto* rasters = world->FindSystem<Engine::RasterCache>();
    bool whole = display && rasters && rasters->FirstWholePictureFrame() >= 0 && !wholePictureLogged;
    wholePictureLogged = wholePictureLogged || whole;
    long long shownAt =
        whole
            ? std::chrono::duration_cast<std::chrono::nanoseconds>(rasters->FirstWholePictureShown().time_since_epoch())
                  .count()
            : 0;
    std::fprintf(frameLog.get(),
                 "{\"frame\": %lld, \"at\": %lld, \"update_ms\": %.3f, \"draw_ms\": %.3f, \"pending\": %d, "
                 "\"scene_loaded\": %s, \"first_whole_picture_shown_at\": %lld}\n",
                 static_cast<long long>(world->GetTime().frameCount), SteadyNanos(), updateMs, drawMs,
                 rasters ? rasters->PendingInLastDraw() : 0, sceneLoaded ? "true" : "false", shownAt);
    std::fflush(frameLog.get());
}

void GameApp::HoldToRealTime() {
    // The test clock decides every frame's length; waiting lets a person watch the run as it
    // would play. The services answer on the run's clock, so --fast gives the same run.
    double ahead = elapsed - runClock.Seconds();
    if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
}

void GameApp::Finish() {
    if (recorder) recorder->Close();
    if (options.screenshot.empty()) return;
    if (world->System<Engine::Display>().SaveScreenshot(options.screenshot)) return;
    Engine::Log::Error("The screenshot " + options.screenshot + " was not written");
    exitCode = 1;
}

int GameApp::Run() {
    if (!SetUp()) return 1;
    // The first frame does not count the start-up (a frame before the window counts only itself).
    if (world->GetTime().frameCount == 0) realClock = Engine::RealClock();
    runClock = Stopwatch();
    while (Frame()) {
    }
    Finish();
    return exitCode;
}
