// The tween update against the plain loop it stands for and against libclaw-tween as a peer, in
// one run. The floor (a hand-written ease-and-lerp loop) and the peer are timed inside the same
// benchmark iterations as ours, one after the other, so their ratios hold on a busy machine:
// - 10,000 and 100,000 running yoyo float tweens per frame (ratio_to_floor);
// - 65,536 long float tweens, through a std::function setter and written straight to a float
//   (ratio_to_floor, claw_over_ours);
// - 10,000 yoyo tweens of scene objects' local positions, against the same eased moves written
//   by hand to as many objects (ratio_to_floor); starting and finishing 10,000 tweens;
// - making 65,536 tweens (and their first frame) in a fresh world and in a world whose pool
//   has held as many before, against a claw group doing the same (claw_*_over_ours).
// The global allocator is replaced by a counting one, so the benchmarks report allocations per
// frame and per start (the steady state must make none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <chrono>
#include <memory>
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

template <class Body>
double Seconds(Body body) {
    auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

// The work of n float tweens written by hand: one eased value (out-quad) per entry, yoyo loops,
// nothing else. This is the floor the tween update is held against.
class PlainLoop {
public:
    PlainLoop(size_t n, float (*duration)(size_t)) : entries(n), values(n, 0.0f) {
        for (size_t i = 0; i < n; ++i) entries[i] = {0, 1, duration(i), 0, 0};
    }
    void Frame() {
        const float dt = static_cast<float>(kFrame);
        for (size_t i = 0, n = entries.size(); i < n; ++i) {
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
        benchmark::DoNotOptimize(values.data());
    }
    const std::vector<float>& Values() const { return values; }

private:
    struct Entry {
        float from, to, duration;
        float elapsed;
        int loop;
    };
    std::vector<Entry> entries;
    std::vector<float> values;
};

// Different lengths, so loops end on different frames as they would in a game.
float Varied(size_t i) { return 0.5f + static_cast<float>(i % 97) * 0.01f; }

constexpr float kLong = 1e6f;
float Long(size_t) { return kLong; }

// Times ours and the floor (and optionally the peer) frame by frame, each in turn, and reports
// ours as the benchmark's time with the ratios as counters.
struct Interleaved {
    double ours = 0, floor = 0, peer = 0;
    long frames = 0;
    long allocs = 0;
    bool withPeer = true;

    template <class Ours, class Floor, class Peer>
    void Run(benchmark::State& state, long items, Ours ours_, Floor floor_, Peer peer_) {
        for (auto _ : state) {
            long before = BenchAllocations::Count();
            double t = Seconds(ours_);
            allocs += BenchAllocations::Count() - before;
            state.SetIterationTime(t);
            ours += t;
            floor += Seconds(floor_);
            peer += Seconds(peer_);
            ++frames;
        }
        state.counters["ratio_to_floor"] = ours / floor;
        state.counters["floor_ns_per_tween"] = floor * 1e9 / static_cast<double>(frames * items);
        if (withPeer) {
            state.counters["claw_over_ours"] = peer / ours;
            state.counters["claw_over_floor"] = peer / floor;
        }
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
        state.SetItemsProcessed(frames * items);
    }
};

void BM_TweenUpdateFloats(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(QuietWorld());
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1, Varied(static_cast<size_t>(i)))
            .SetLoops(-1, LoopType::Yoyo);
    }
    world.Frame(kFrame);
    PlainLoop plain(static_cast<size_t>(n), Varied);
    Interleaved run;
    run.withPeer = false;
    run.Run(
        state, n, [&] { world.Frame(kFrame); }, [&] { plain.Frame(); }, [] {});
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenUpdateFloats)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PlainLoopFloats(benchmark::State& state) {
    PlainLoop plain(static_cast<size_t>(state.range(0)), Varied);
    MeasureFrames(state, state.range(0), [&] { plain.Frame(); });
}
BENCHMARK(BM_PlainLoopFloats)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The floor of object tweens: the same eased yoyo moves, each object's new local position set by
// hand through the same setter.
class PlainMoves {
public:
    PlainMoves(World& world, size_t n) : loop(n, Varied) {
        GameObject* root = world.CreateObject("plain");
        for (size_t i = 0; i < n; ++i) objects.push_back(world.CreateObject("p", root));
    }
    void Frame() {
        loop.Frame();
        const std::vector<float>& eased = loop.Values();
        for (size_t i = 0, n = objects.size(); i < n; ++i) objects[i]->SetLocalPosition({eased[i], 2 * eased[i], 0});
    }

private:
    PlainLoop loop;
    std::vector<GameObject*> objects;
};

void BM_TweenUpdateLocalMoves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(QuietWorld());
    GameObject* root = world.CreateObject("root");
    for (int i = 0; i < n; ++i) {
        GameObject* go = world.CreateObject("o", root);
        Tweens::LocalMove(go, {1, 2, 0}, Varied(static_cast<size_t>(i))).SetLoops(-1, LoopType::Yoyo);
    }
    world.Frame(kFrame);
    PlainMoves plain(world, static_cast<size_t>(n));
    Interleaved run;
    run.withPeer = false;
    run.Run(
        state, n, [&] { world.Frame(kFrame); }, [&] { plain.Frame(); }, [] {});
}
BENCHMARK(BM_TweenUpdateLocalMoves)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One iteration makes 10,000 tweens with a completion callback and runs the frame in which
// they all start and finish; the pool is warm after the first iteration. A claw group does the
// same (tweeners of no length with a finish callback, one update) in the same iterations.
void BM_TweenStartAndFinish(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(QuietWorld());
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    std::vector<double> clawValues(static_cast<size_t>(n), 0.0);
    claw::tween::tweener_group group;
    int completed = 0, clawCompleted = 0;
    auto round = [&] {
        for (int i = 0; i < n; ++i) {
            float* v = &values[static_cast<size_t>(i)];
            Tweens::Float(0, 1, 0, [v](float x) { *v = x; }).OnComplete([&completed] { ++completed; });
        }
        world.Frame(kFrame);
    };
    auto clawRound = [&] {
        for (int i = 0; i < n; ++i) {
            double* v = &clawValues[static_cast<size_t>(i)];
            claw::tween::single_tweener t(
                0.0, 1.0, 0.0, [v](double x) { *v = x; }, claw::tween::easing_quad::ease_out);
            t.on_finished([&clawCompleted] { ++clawCompleted; });
            group.insert(t);
        }
        group.update(kFrame);
    };
    round();
    clawRound();
    double ours = 0, claw = 0;
    long allocs = 0;
    for (auto _ : state) {
        long before = BenchAllocations::Count();
        double t = Seconds(round);
        allocs += BenchAllocations::Count() - before;
        state.SetIterationTime(t);
        ours += t;
        claw += Seconds(clawRound);
    }
    state.counters["allocs_per_start"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations() * static_cast<long>(n));
    state.counters["claw_over_ours"] = claw / ours;
    state.SetItemsProcessed(state.iterations() * static_cast<long>(n));
    if (world.System<TweenManager>().ActiveCount() != 0) state.SkipWithError("tweens were left running");
    if (!group.empty()) state.SkipWithError("claw tweens were left running");
    benchmark::DoNotOptimize(completed);
    benchmark::DoNotOptimize(clawCompleted);
}
BENCHMARK(BM_TweenStartAndFinish)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 65,536 running float tweens that do not end during the run, eased out (quadratic), against
// the floor and against libclaw-tween's group of single tweeners doing the same.
constexpr int kPeerTweens = 65536;

claw::tween::single_tweener ClawTween(double& value) {
    double* v = &value;
    return claw::tween::single_tweener(
        0.0, 1.0, kLong, [v](double x) { *v = x; }, claw::tween::easing_quad::ease_out);
}

void FillClaw(claw::tween::tweener_group& group, std::vector<double>& values) {
    for (int i = 0; i < kPeerTweens; ++i) group.insert(ClawTween(values[static_cast<size_t>(i)]));
}

void MakeOurFloats(std::vector<float>& values) {
    for (int i = 0; i < kPeerTweens; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Tweens::Float(0, 1, kLong, [v](float x) { *v = x; });
    }
}

// Written straight to the float, with no setter in between.
void MakeOurDirectFloats(std::vector<float>& values) {
    for (int i = 0; i < kPeerTweens; ++i) Tweens::Float(0, 1, kLong, &values[static_cast<size_t>(i)]);
}

// direct:0 through a std::function setter, direct:1 written through a pointer; claw through its
// callback in both (its form that keeps a reference to the variable throws bad_function_call once
// the group runs it).
void BM_Peer64kFloats(benchmark::State& state) {
    World world(QuietWorld());
    std::vector<float> values(kPeerTweens, 0.0f);
    if (state.range(0)) MakeOurDirectFloats(values);
    else MakeOurFloats(values);
    world.Frame(kFrame);
    PlainLoop plain(kPeerTweens, Long);
    std::vector<double> clawValues(kPeerTweens, 0.0);
    claw::tween::tweener_group group;
    FillClaw(group, clawValues);
    Interleaved().Run(
        state, kPeerTweens, [&] { world.Frame(kFrame); }, [&] { plain.Frame(); }, [&] { group.update(kFrame); });
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(clawValues.data());
}
BENCHMARK(BM_Peer64kFloats)->ArgName("direct")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Making 65,536 tweens and running the frame they start in. Cold: in a world that has made none
// yet, against a new claw group. Warm: in a world whose pool has held 65,536 tweens that have
// ended, against a claw group that has been cleared. Ours is the benchmark's time.
void BM_PeerCreate64k(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    std::vector<float> values(kPeerTweens, 0.0f);
    std::vector<double> clawValues(kPeerTweens, 0.0);
    std::unique_ptr<World> world;
    auto clawGroup = std::make_unique<claw::tween::tweener_group>();
    if (warm) {
        world = std::make_unique<World>(QuietWorld());
        MakeOurFloats(values);
        world->Frame(kFrame);
        FillClaw(*clawGroup, clawValues);
        clawGroup->update(kFrame);
    }
    double ours = 0, claw = 0;
    long allocs = 0;
    for (auto _ : state) {
        if (warm) {
            world->System<TweenManager>().KillAll();
            world->Frame(kFrame);
            clawGroup->clear();
        } else {
            world.reset();
            world = std::make_unique<World>(QuietWorld());
            clawGroup.reset();
        }
        long before = BenchAllocations::Count();
        double t = Seconds([&] {
            MakeOurFloats(values);
            world->Frame(kFrame);
        });
        allocs += BenchAllocations::Count() - before;
        state.SetIterationTime(t);
        ours += t;
        claw += Seconds([&] {
            if (!warm) clawGroup = std::make_unique<claw::tween::tweener_group>();
            FillClaw(*clawGroup, clawValues);
            clawGroup->update(kFrame);
        });
    }
    world.reset();
    state.counters[warm ? "claw_warm_over_ours" : "claw_cold_over_ours"] = claw / ours;
    state.counters["claw_ms"] = claw * 1e3 / static_cast<double>(state.iterations());
    state.counters["allocs_per_start"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations() * kPeerTweens);
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(clawValues.data());
}
BENCHMARK(BM_PeerCreate64k)->ArgName("warm")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
