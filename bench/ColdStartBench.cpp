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

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs `args` with `extraEnv` added, stdout to `out`; returns the steady time just before the
// exec, or -1 when it did not end with code 0.
long long RunProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                     const std::string& out) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& add : extraEnv) {
        std::string key = add.substr(0, add.find('=') + 1);
        if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(key, 0) == 0; }))
            env.push_back(add);
    }
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    long long start = SteadyNanos();
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? start : -1;
}

const std::vector<std::string> kVideoEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

fs::path WorkFolder() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("pomko-coldstart-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// The title screen as a PNG, made once by the game itself (headless, screenshot at the end).
std::string TitlePicture() {
    static std::string png = [] {
        fs::path file = WorkFolder() / "title.png";
        RunProcess({POMKO_GAME_PATH, "--headless", "--fast", "--seconds", "1", "--data-dir",
                    (WorkFolder() / "title-data").string(), "--screenshot", file.string()},
                   kVideoEnv, (WorkFolder() / "title.out").string());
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
    fs::path log = WorkFolder() / "frames.jsonl";
    long long start = RunProcess({POMKO_GAME_PATH, "--data-dir", data.string(), "--seconds", "3", "--width", "1920",
                                  "--height", "1080", "--frame-log", log.string()},
                                 kVideoEnv, (WorkFolder() / "game.out").string());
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
    fs::path out = WorkFolder() / "minimal.out";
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
        fs::path data = WorkFolder() / ("data-" + std::to_string(n));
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
