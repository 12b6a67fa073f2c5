// Peak memory and sprite textures of the game in a window, on a scripted run through the home
// room and two snowball fights won to their celebrations, beside the smallest SDL2 window program
// (MinimalSdlWindow) measured in the same run. Each repetition starts both as processes and reads
// their peak resident memory from the kernel (wait4), and the game's texture figures from the
// line its renderer logs when it closes ("Sprite textures: ...").
//
// It needs a display: run it under xvfb-run -a -s "-screen 0 1920x1080x24", or with
// SDL_VIDEODRIVER=offscreen (GL through EGL). SDL_RENDER_DRIVER is passed on (opengl by default;
// software for the software renderer); LP_NUM_THREADS (Mesa's drawing threads) is 4 unless set.
// POMKO_GAME names another game executable to measure.
// A repetition takes about a minute and a half: the window shows every frame of the run.
//
// Counters: peak_MB (the game), window_MB (the minimal program), above_window_MB, peak_per_window,
// textures_made, texture_peak_MiB (the most sprite texture pixels held at once), largest_texture_px,
// and text_textures_made, text_peak_MiB for the texts, draw_calls_max and texture_changes_max
// (the most draw calls, and draws from another texture than the one before, sent in one frame:
// software GL keeps a record of the drawing state for each change until the frame is drawn),
// budget_MiB and textures_dropped_for_budget (the renderer's texture budget, and how many
// textures went to keep within it; 0 when none had to).
// A game that does not log a figure gives 0 for it.
#include <benchmark/benchmark.h>

#include "ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A fight as a child plays it: the tutorial tap, then taps on the special enemy and the boss
// whenever they are there, until the celebration has taken the game home again.
std::string FightLines() {
    std::string s = R"({"tap": {"type": "ModeItem", "index": 4}})"
                    "\n"
                    R"({"wait": 3})"
                    "\n";
    s += R"({"tap": {"component": "SnowingMode", "field": "tutorialBtn"}})"
         "\n"
         R"({"wait": 6.8})"
         "\n";
    for (int i = 0; i < 330; ++i) {
        s += R"({"tap": {"type": "SpecialEnemy", "index": 0, "optional": true}})"
             "\n";
        s += R"({"tap": {"type": "BossEnemy", "index": 0, "optional": true}})"
             "\n";
        s += R"({"wait": 0.1})"
             "\n";
    }
    s += R"({"waitFor": {"target": {"path": "Canvas/HomePanel"}, "timeout": 60}})"
         "\n"
         R"({"wait": 3})"
         "\n";
    return s;
}

std::string Script() {
    std::string s = R"({"waitFor": {"target": {"component": "IntroPanel", "field": "playBtn"}, "timeout": 600}})"
                    "\n";
    s += R"({"wait": 1})"
         "\n"
         R"({"tap": {"component": "IntroPanel", "field": "playBtn"}})"
         "\n";
    s += R"({"waitFor": {"target": {"path": "Canvas/HomePanel"}, "timeout": 60}})"
         "\n"
         R"({"wait": 6})"
         "\n";
    return s + FightLines() + FightLines() +
           R"({"quit": true})"
           "\n";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

void BM_HomeAndTwoCelebrationsInAWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"");
        return;
    }
    if (!std::getenv("SDL_RENDER_DRIVER")) setenv("SDL_RENDER_DRIVER", "opengl", 1);
    // Mesa's software GL starts a thread (with its buffers) per core: the same number on every machine.
    if (!std::getenv("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", "4", 1);
    const char* game = std::getenv("POMKO_GAME") ? std::getenv("POMKO_GAME") : POMKO_GAME_PATH;
    fs::path work = BenchChild::WorkFolder("memory-bench");
    std::ofstream(work / "run.jsonl") << Script();
    std::string w = std::to_string(kWidth), h = std::to_string(kHeight);
    for (auto _ : state) {
        BenchChild::Result window = BenchChild::Run({POMKO_MINIMAL_WINDOW_PATH, w, h});
        fs::path data = work / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        // The stand-in services answer at once, as in the monkey's runs.
        std::ofstream(data / "services.json") << R"({"dependencyDelayMs": 0, "tokenDelayMs": 0})";
        BenchChild::Result run = BenchChild::Run({game, "--script", (work / "run.jsonl").string(), "--data-dir",
                                                  data.string(), "--width", w, "--height", h});
        std::string log = ReadAll(data / "log.txt");
        std::smatch m;
        std::regex line(R"(Sprite textures: (\d+) made, at most ([\d.]+) MiB held at once, the largest (\d+)x(\d+))");
        if (!window.ok || !run.ok || !std::regex_search(log, m, line) || Count(log, "Hoan_Thanh_Mode_") < 2) {
            std::string why = "the run did not end well: see " + data.string();
            state.SkipWithError(why.c_str());
            return;
        }
        state.counters["peak_MB"] = run.peakMB;
        state.counters["window_MB"] = window.peakMB;
        state.counters["above_window_MB"] = run.peakMB - window.peakMB;
        state.counters["peak_per_window"] = run.peakMB / window.peakMB;
        state.counters["textures_made"] = std::stod(m[1]);
        state.counters["texture_peak_MiB"] = std::stod(m[2]);
        state.counters["largest_texture_px"] = std::max(std::stod(m[3]), std::stod(m[4]));
        std::smatch t;
        std::regex texts(R"(Text textures: (\d+) made, at most ([\d.]+) MiB held at once)");
        bool hasTexts = std::regex_search(log, t, texts);
        state.counters["text_textures_made"] = hasTexts ? std::stod(t[1]) : 0;
        state.counters["text_peak_MiB"] = hasTexts ? std::stod(t[2]) : 0;
        std::smatch d;
        std::regex draws(R"(Draws: at most (\d+) calls and (\d+) texture changes in a frame)");
        bool hasDraws = std::regex_search(log, d, draws);
        state.counters["draw_calls_max"] = hasDraws ? std::stod(d[1]) : 0;
        state.counters["texture_changes_max"] = hasDraws ? std::stod(d[2]) : 0;
        std::smatch b;
        std::regex budget(R"(Texture budget: ([\d.]+) MiB, (\d+) textures went to keep within it)");
        bool hasBudget = std::regex_search(log, b, budget);
        state.counters["budget_MiB"] = hasBudget ? std::stod(b[1]) : 0;
        state.counters["textures_dropped_for_budget"] = hasBudget ? std::stod(b[2]) : 0;
    }
    state.SetLabel(std::getenv("SDL_RENDER_DRIVER"));
    if (!state.error_occurred()) fs::remove_all(work);
}
BENCHMARK(BM_HomeAndTwoCelebrationsInAWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
