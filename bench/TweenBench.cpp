// The tween update against the plain loop it stands for and against libclaw-tween as a peer, in
// one run: 10,000 and 100,000 running float tweens per frame, 65,536 long float tweens (ours and
// the peer's), 10,000 tweens of scene objects, starting and finishing 10,000 tweens, and making
// 65,536 tweens from cold.
// The global allocator is replaced by a counting one, so every benchmark reports allocations
// per frame (the steady state must make none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <claw/tween/easing/easing_quad.hpp>
#include <claw/tween/single_tweener.hpp>
#include <claw/tween/tweener_group.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace Engine;

constexpr double kFrame = 1.0 / 60;

WorldOptions QuietWorld() {
    Log::SetEchoToStderr(false);
    return WorldOptions{.assetsDir = "", .dataDir = "", .seed = 1, .logToFile = false};
}

// Runs the benchmark loop over world frames and reports allocations per frame.
template <class Body>
void MeasureFrames(benchmark::State& state, long itemsPerFrame, Body frame) {
    long before = BenchAllocations::Count();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchAllocations::Count() - before) / static_cast<double>(frames);
    state.SetItemsProcessed(frames * itemsPerFrame);
}

void BM_TweenUpdateFloats(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(QuietWorld());
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Different lengths, so loops end on different frames as they would in a game.
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.5f + static_cast<float>(i % 97) * 0.01f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    world.Frame(kFrame);
    MeasureFrames(state, n, [&] { world.Frame(kFrame); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenUpdateFloats)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same work written by hand: one eased value per entry, yoyo loops, nothing else.
void BM_PlainLoopFloats(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    struct Entry {
        float from, to, duration;
        float elapsed;
        int loop;
    };
    std::vector<Entry> entries(n);
    std::vector<float> values(n, 0.0f);
    for (size_t i = 0; i < n; ++i) entries[i] = {0, 1, 0.5f + static_cast<float>(i % 97) * 0.01f, 0, 0};
    const float dt = static_cast<float>(kFrame);
    MeasureFrames(state, static_cast<long>(n), [&] {
        for (size_t i = 0; i < n; ++i) {
            Entry& e = entries[i];
            e.elapsed += dt;
            if (e.elapsed >= e.duration) {
                e.elapsed -= e.duration;
                ++e.loop;
            }
            float t = e.elapsed / e.duration;
            if (e.loop & 1) t = 1 - t;
            float eased = t * (2 - t);
            values[i] = e.from + (e.to - e.from) * eased;
        }
        benchmark::ClobberMemory();
    });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_PlainLoopFloats)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TweenUpdateLocalMoves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(QuietWorld());
    GameObject* root = world.CreateObject("root");
    for (int i = 0; i < n; ++i) {
        GameObject* go = world.CreateObject("o", root);
        Tweens::LocalMove(go, {1, 2, 0}, 0.5f + static_cast<float>(i % 97) * 0.01f).SetLoops(-1, LoopType::Yoyo);
    }
    world.Frame(kFrame);
    MeasureFrames(state, n, [&] { world.Frame(kFrame); });
}
BENCHMARK(BM_TweenUpdateLocalMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One iteration makes 10,000 tweens with a completion callback and runs the frame in which
// they all start and finish; the pool is warm after the first iteration.
void BM_TweenStartAndFinish(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(QuietWorld());
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    int completed = 0;
    auto round = [&] {
        for (int i = 0; i < n; ++i) {
            float* v = &values[static_cast<size_t>(i)];
            Tweens::Float(0, 1, 0, [v](float x) { *v = x; }).OnComplete([&completed] { ++completed; });
        }
        world.Frame(kFrame);
    };
    round();
    MeasureFrames(state, n, round);
    if (world.System<TweenManager>().ActiveCount() != 0) state.SkipWithError("tweens were left running");
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenStartAndFinish)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 65,536 running float tweens that do not end during the run, eased out (quadratic): ours, then
// libclaw-tween's group of single tweeners doing the same.
constexpr int kPeerTweens = 65536;
constexpr float kLong = 1e6f;

void BM_PeerOursFloats(benchmark::State& state) {
    World world(QuietWorld());
    std::vector<float> values(kPeerTweens, 0.0f);
    for (int i = 0; i < kPeerTweens; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Tweens::Float(0, 1, kLong, [v](float x) { *v = x; });
    }
    world.Frame(kFrame);
    MeasureFrames(state, kPeerTweens, [&] { world.Frame(kFrame); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_PeerOursFloats)->Unit(benchmark::kMicrosecond);

claw::tween::single_tweener ClawTween(double& value) {
    double* v = &value;
    return claw::tween::single_tweener(
        0.0, 1.0, kLong, [v](double x) { *v = x; }, claw::tween::easing_quad::ease_out);
}

void BM_PeerClawFloats(benchmark::State& state) {
    std::vector<double> values(kPeerTweens, 0.0);
    claw::tween::tweener_group group;
    for (int i = 0; i < kPeerTweens; ++i) group.insert(ClawTween(values[static_cast<size_t>(i)]));
    MeasureFrames(state, kPeerTweens, [&] { group.update(kFrame); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_PeerClawFloats)->Unit(benchmark::kMicrosecond);

// Making 65,536 tweens in a world that has made none yet (its pool is empty), with one frame.
void BM_PeerOursCreateCold(benchmark::State& state) {
    std::vector<float> values(kPeerTweens, 0.0f);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(QuietWorld());
        state.ResumeTiming();
        for (int i = 0; i < kPeerTweens; ++i) {
            float* v = &values[static_cast<size_t>(i)];
            Tweens::Float(0, 1, kLong, [v](float x) { *v = x; });
        }
        world->Frame(kFrame);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_PeerOursCreateCold)->Unit(benchmark::kMillisecond);

void BM_PeerClawCreateCold(benchmark::State& state) {
    std::vector<double> values(kPeerTweens, 0.0);
    for (auto _ : state) {
        auto group = std::make_unique<claw::tween::tweener_group>();
        for (int i = 0; i < kPeerTweens; ++i) group->insert(ClawTween(values[static_cast<size_t>(i)]));
        group->update(kFrame);
        state.PauseTiming();
        group.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_PeerClawCreateCold)->Unit(benchmark::kMillisecond);

}  // namespace
