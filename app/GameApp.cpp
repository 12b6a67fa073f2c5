#include "app/GameApp.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <services/Services.h>

#include "app/DataFolder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/Display.h"
#include "engine/script/ScriptRecorder.h"
#include "engine/script/ScriptRunner.h"

namespace {
constexpr const char* kWindowTitle = "Pomko's Christmas";
// A headless run without a script or --seconds still ends.
constexpr double kHeadlessLimitSeconds = 3600;
}  // namespace

GameApp::GameApp(AppOptions opts) : options(std::move(opts)) {}

GameApp::~GameApp() {
    recorder.reset();
    script.reset();
    world.reset();
}

bool GameApp::SetUp() {
    // The services' stand-ins answer on the run's own clock (the world's real time: the test
    // clock when headless or scripted), so a --fast run gets the same answers at the same frames.
    Services::SetLatenciesOnHostClock(true);
    Engine::WorldOptions worldOptions;
    worldOptions.assetsDir = options.assetsDir;
    worldOptions.dataDir = UsableDataFolder();
    worldOptions.seed = options.seed;
    world = std::make_unique<Engine::World>(worldOptions);
    if (readOnlyData) world->Prefs().OpenReadOnly((std::filesystem::path(options.dataDir) / "prefs.json").string());
    world->App().screenWidth = options.width;
    world->App().screenHeight = options.height;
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
    if (!options.headless && !OpenDisplay()) return false;
    if (!options.record.empty() && !StartRecording()) return false;
    return world->LoadSceneNow(options.firstScene);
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
    double seconds = 0;
    if (scripted) {
        if (!ScriptFrame(seconds)) return false;
    } else {
        seconds = options.headless ? testClock.NextFrameSeconds() : realClock.NextFrameSeconds();
        world->Frame(seconds);
    }
    elapsed += seconds;
    if (options.headless && !options.fast) HoldToRealTime();
    if (recorder) recorder->Observe();
    if (display) display->Present();
    return !TimeIsUp();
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
    realClock = Engine::RealClock();  // the first frame does not count the start-up
    runClock = Stopwatch();
    while (Frame()) {
    }
    Finish();
    return exitCode;
}
