// Exec to the first picture. The game runs as a process in a window on SDL's offscreen video
// driver (no screen needed; set SDL_VIDEODRIVER to choose another) beside the smallest SDL2
// program showing one PNG (bench/programs/MinimalPngPicture, here showing the title screen as a
// PNG), all in the same iterations so that their ratios hold on a busy machine:
// - minimal_ms: exec of the minimal program to its picture presented;
// - first_ms: exec of the game on a fresh data folder (raster cache empty) to its first whole
//   picture of the title shown; second_ms: the same folder again (cache filled);
// - first_over_minimal, second_over_minimal: the ratios;
// - longest_scene_load_ms: the longest frame (update and draw) that loaded a scene, of both runs;
//   longest_frame_ms: the longest frame of both runs (the frame before the window does nothing).
// The game's --frame-log gives its frame times; both programs print steady-clock times, which
// are the same clock in every process of the machine.
#include <benchmark/benchmark.h>

#include "ChildProcess.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The steady time just before the exec of `args`, or -1 when it did not end with code 0.
long long RunProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                     const std::string& out) {
    BenchChild::Result run = BenchChild::Run(args, extraEnv, out);
    return run.ok ? run.startNanos : -1;
}

const std::vector<std::string> kVideoEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

// The title screen as a PNG, made once by the game itself (headless, screenshot at the end).
std::string TitlePicture() {
    static std::string png = [] {
        fs::path file = BenchChild::WorkFolder("coldstart") / "title.png";
        RunProcess({POMKO_GAME_PATH, "--headless", "--fast", "--seconds", "1", "--data-dir",
                    (BenchChild::WorkFolder("coldstart") / "title-data").string(), "--screenshot", file.string()},
                   kVideoEnv, (BenchChild::WorkFolder("coldstart") / "title.out").string());
        return file.string();
    }();
    return png;
}

struct GameRun {
    double firstPictureMs = -1;
    double longestSceneLoadMs = 0;
    double longestFrameMs = 0;
};

GameRun RunGame(const fs::path& data) {
    GameRun run;
    fs::path log = BenchChild::WorkFolder("coldstart") / "frames.jsonl";
    long long start = RunProcess({POMKO_GAME_PATH, "--data-dir", data.string(), "--seconds", "3", "--width", "1920",
                                  "--height", "1080", "--frame-log", log.string()},
                                 kVideoEnv, (BenchChild::WorkFolder("coldstart") / "game.out").string());
    if (start < 0) return run;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("frame")) continue;
        double ms = j.value("update_ms", 0.0) + j.value("draw_ms", 0.0);
        run.longestFrameMs = std::max(run.longestFrameMs, ms);
        if (j.value("scene_loaded", false)) run.longestSceneLoadMs = std::max(run.longestSceneLoadMs, ms);
        long long shown = j.value("first_whole_picture_shown_at", 0LL);
        if (shown > 0) run.firstPictureMs = static_cast<double>(shown - start) / 1e6;
    }
    return run;
}

double RunMinimal() {
    fs::path out = BenchChild::WorkFolder("coldstart") / "minimal.out";
    long long start = RunProcess({POMKO_MINIMAL_PICTURE_PATH, TitlePicture(), "1920", "1080"}, kVideoEnv, out.string());
    std::ifstream in(out);
    long long shown = 0;
    if (start < 0 || !(in >> shown)) return -1;
    return static_cast<double>(shown - start) / 1e6;
}

void BM_ExecToFirstPicture(benchmark::State& state) {
    TitlePicture();
    RunMinimal();  // the libraries and the driver in the page cache for every iteration alike
    double minimal = 0, first = 0, second = 0, sceneLoad = 0, longest = 0;
    int n = 0;
    for (auto _ : state) {
        fs::path data = BenchChild::WorkFolder("coldstart") / ("data-" + std::to_string(n));
        fs::remove_all(data);
        double m = RunMinimal();
        GameRun a = RunGame(data);
        GameRun b = RunGame(data);
        fs::remove_all(data);
        if (m <= 0 || a.firstPictureMs <= 0 || b.firstPictureMs <= 0) {
            state.SkipWithError("a run did not show its picture");
            return;
        }
        state.SetIterationTime(a.firstPictureMs / 1e3);
        minimal += m;
        first += a.firstPictureMs;
        second += b.firstPictureMs;
        sceneLoad = std::max({sceneLoad, a.longestSceneLoadMs, b.longestSceneLoadMs});
        longest = std::max({longest, a.longestFrameMs, b.longestFrameMs});
        ++n;
    }
    state.counters["minimal_ms"] = minimal / n;
    state.counters["first_ms"] = first / n;
    state.counters["second_ms"] = second / n;
    state.counters["first_over_minimal"] = first / minimal;
    state.counters["second_over_minimal"] = second / minimal;
    state.counters["longest_scene_load_ms"] = sceneLoad;
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_ExecToFirstPicture)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
