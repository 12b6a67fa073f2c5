// The longest frames of a scripted start: title -> loading -> home -> a mode -> back home, the game
// run as a process with --frame-log, headless (held to real time) and in a window (under xvfb-run
// when DISPLAY is set, else on SDL's offscreen driver), both on a fresh data folder each
// iteration. Counters per run kind (headless_ / window_), milliseconds:
// - longest_ms and second_ms, third_ms: the three longest frames (update and draw);
// - longest_update_ms: the longest update alone (loads, starts, what the game does in a frame);
// - first_scene_ms: the longest frame of the first scene; scene_load_ms: the longest of the main
//   scene's load and its first three frames (its components starting); play_ms: the longest
//   after that (home, the mode, back home);
// - longest_over_budget: the longest frame over a 60 Hz frame (16.7 ms); longest_over_median:
//   over the median frame of the same run.
// Each is the median over the iterations. The game is the one of the same build folder
// (app/pomko beside bench/); POMKO_BENCH_GAME=PATH measures another build (one kept from before a
// change) with the same script.
#include <benchmark/benchmark.h>

#include "ChildProcess.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kFrameBudgetMs = 1000.0 / 60;
// Frames of the main scene counted as its load: the load and its components' first frames.
constexpr int kSceneStartFrames = 3;

// Title, the intro's play button, the home tour, the first table, its mode for a while, its back
// button, home again.
std::string Script() {
    fs::path file = BenchChild::WorkFolder("sceneload") / "play.jsonl";
    std::ofstream(file) << R"({"waitFor": {"target": {"component": "IntroPanel", "field": "playBtn"}, "timeout": 600}}
{"wait": 1}
{"tap": {"component": "IntroPanel", "field": "playBtn"}}
{"waitFor": {"target": {"path": "Canvas/HomePanel"}, "timeout": 60}}
{"wait": 6}
{"tap": {"type": "ModeItem", "index": 0}}
{"wait": 5}
{"tap": {"component": "GlovesMode", "field": "backBtn"}}
{"wait": 3}
{"quit": true}
)";
    return file.string();
}

std::string GamePath() {
    if (const char* game = std::getenv("POMKO_BENCH_GAME"); game && *game) return game;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "pomko").string();
}

struct Frame {
    double totalMs = 0, updateMs = 0;
};

struct RunFigures {
    std::map<std::string, double> ms;  // counter name -> value
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Figures of one frame log; empty when the run did not load a scene.
RunFigures Figures(const fs::path& log) {
    RunFigures out;
    std::ifstream in(log);
    std::string line;
    std::vector<Frame> firstScene, sceneLoad, play, all;
    int sinceLoad = -1;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("frame")) continue;
        Frame f{j.value("update_ms", 0.0) + j.value("draw_ms", 0.0), j.value("update_ms", 0.0)};
        if (j.value("scene_loaded", false) && sinceLoad < 0) sinceLoad = 0;
        if (sinceLoad < 0) firstScene.push_back(f);
        else if (sinceLoad++ <= kSceneStartFrames) sceneLoad.push_back(f);
        else play.push_back(f);
        all.push_back(f);
    }
    if (sinceLoad < 0 || play.empty()) return out;
    auto longest = [](const std::vector<Frame>& frames) {
        double m = 0;
        for (const Frame& f : frames) m = std::max(m, f.totalMs);
        return m;
    };
    std::vector<double> totals;
    double update = 0;
    for (const Frame& f : all) {
        totals.push_back(f.totalMs);
        update = std::max(update, f.updateMs);
    }
    std::vector<double> sorted = totals;
    std::sort(sorted.rbegin(), sorted.rend());
    out.ms["longest_ms"] = sorted[0];
    out.ms["second_ms"] = sorted.size() > 1 ? sorted[1] : 0;
    out.ms["third_ms"] = sorted.size() > 2 ? sorted[2] : 0;
    out.ms["longest_update_ms"] = update;
    out.ms["first_scene_ms"] = longest(firstScene);
    out.ms["scene_load_ms"] = longest(sceneLoad);
    out.ms["play_ms"] = longest(play);
    out.ms["longest_over_budget"] = sorted[0] / kFrameBudgetMs;
    double median = Median(totals);
    out.ms["longest_over_median"] = median > 0 ? sorted[0] / median : 0;
    return out;
}

RunFigures RunGame(bool window, int iteration) {
    fs::path data = BenchChild::WorkFolder("sceneload") / ("data-" + std::to_string(iteration));
    fs::path log = BenchChild::WorkFolder("sceneload") / "frames.jsonl";
    fs::remove_all(data);
    fs::remove(log);
    std::vector<std::string> args = {GamePath(), "--script", Script(), "--data-dir",  data.string(), "--width",
                                     "1920",     "--height", "1080",   "--frame-log", log.string()};
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
    if (!window) args.push_back("--headless");
    else if (!std::getenv("DISPLAY")) env.push_back("SDL_VIDEODRIVER=offscreen");
    bool ran = BenchChild::Run(args, env).ok;
    fs::remove_all(data);
    return ran ? Figures(log) : RunFigures{};
}

void BM_LongestFramesOfAScriptedStart(benchmark::State& state) {
    std::map<std::string, std::vector<double>> figures;
    int n = 0;
    for (auto _ : state) {
        for (bool window : {false, true}) {
            RunFigures run = RunGame(window, n);
            if (run.ms.empty()) {
                state.SkipWithError("a run did not reach the main scene or ended with an error");
                return;
            }
            for (const auto& [name, value] : run.ms)
                figures[(window ? "window_" : "headless_") + name].push_back(value);
        }
        ++n;
    }
    for (const auto& [name, values] : figures) state.counters[name] = Median(values);
}
BENCHMARK(BM_LongestFramesOfAScriptedStart)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
