// The endless strip drifting with 200 items: one world frame per iteration, with the drift
// routine moving every item and wrapping the ones that leave the mask, beside the same frame with
// the strip standing still and with no strip at all (what the frame costs without the drift).
// Reports CPU time and heap allocations per frame (the drift must add none). No rendering.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/toolkit/ui/VerticalScrollInfinity.h"

namespace {

using namespace Engine;

// Settles the world for ten frames, then times one frame per iteration and counts its allocations;
// returns the frames timed.
long TimeFrames(benchmark::State& state, World& world) {
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);
    long before = BenchAllocations::Count();
    long frames = 0;
    for (auto _ : state) {
        world.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchAllocations::Count() - before) / static_cast<double>(frames);
    return frames;
}

void BM_StripDrift(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    const int items = static_cast<int>(state.range(0));
    World world(WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .dataDir = "", .seed = 1, .logToFile = false});
    GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    GameObject* go = world.Instantiate("PuzzleStrip", canvas);
    auto* strip = go->GetComponent<Brix::UIExtend::VerticalScrollInfinity>();
    strip->velocity = 30;  // fast enough that items wrap every few frames
    strip->Setup(items, nullptr);
    long frames = TimeFrames(state, world);
    state.SetItemsProcessed(frames * items);
}
BENCHMARK(BM_StripDrift)->Arg(200)->Unit(benchmark::kMicrosecond);

// The frame without the drift: arg 0 an empty canvas, arg 1 the 200 items standing still.
void BM_StillStrip(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .dataDir = "", .seed = 1, .logToFile = false});
    GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    if (state.range(0)) {
        auto* strip = world.Instantiate("PuzzleStrip", canvas)->GetComponent<Brix::UIExtend::VerticalScrollInfinity>();
        strip->isAutoMove = false;
        strip->Setup(200, nullptr);
    }
    TimeFrames(state, world);
}
BENCHMARK(BM_StillStrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
