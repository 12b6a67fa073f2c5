// One frame of 100 animated characters: advancing their animation states, posing their skeletons
// and computing the bones' world transforms; and building their pictures' triangles for a
// renderer that draws nothing (the cost of drawing outside the GPU). Reports allocations per
// frame (there should be none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "NullRenderer.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/DrawContext.h"
#include "engine/draw/Renderer.h"

namespace {

using namespace Engine;

// The two halves are built from the same skeleton data, because the state's animations are applied
// to this skeleton's bones.
struct Character {
    Skeleton skeleton;
    AnimationState state;
};

// The skeletons that have a character template (the gift box has no walk or run).
std::vector<std::string> CharacterSkeletons(World& world) {
    std::vector<std::string> names;
    for (const auto& name : world.GetResources().Names("skeletons"))
        if (!world.GetResources().FindFile("templates", "characters/" + name).empty()) names.push_back(name);
    return names;
}

void BM_HundredCharactersUpdateAndApply(benchmark::State& bench) {
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .logToFile = false});
    auto names = CharacterSkeletons(world);
    // The names are indexed with i % names.size() below, so an empty list would divide by zero.
    // SkipWithError does not leave the function, hence the return.
    if (names.empty()) {
        bench.SkipWithError("no character skeletons in the assets");
        return;
    }
    const char* loops[] = {"idle", "walk", "run"};
    const char* shots[] = {"wave", "laugh", "jump", "eat"};
    std::vector<Character> characters(100);
    for (size_t i = 0; i < characters.size(); ++i) {
        auto data = SkeletonData::Load(names[i % names.size()]);
        characters[i].skeleton = Skeleton(data);
        characters[i].state = AnimationState(data);
        // Character 20 gets loop 20 % 3 = 2, "run", and shot (20 / 4) % 4 = 1, "laugh". The shot
        // index divides by 4 first because i is a multiple of 4 here, and i % 4 alone would pick
        // "wave" each time.
        characters[i].state.SetAnimation(0, loops[i % 3], true);
        // Every fourth character also plays a one-shot on a second track.
        if (i % 4 == 0) characters[i].state.SetAnimation(1, shots[(i / 4) % 4], false);
    }
    // Taken after the set-up, so loading and starting animations stay out of the count, while the
    // first update and pose are in it.
    long before = BenchAllocations::Count();
    int64_t frames = 0;
    for (auto _ : bench) {
        for (auto& c : characters) {
            // The order matters: the clock advances, the pose at that time is written to the
            // bones, then world transforms are computed from that pose.
            c.state.Update(1.0f / 60.0f);
            c.state.Apply(c.skeleton);
            c.skeleton.UpdateWorldTransform();
        }
        benchmark::DoNotOptimize(characters.front().skeleton.Bones().back().worldX);
        ++frames;
    }
    bench.counters["allocs/frame"] = frames ? static_cast<double>(BenchAllocations::Count() - before) / frames : 0;
    bench.counters["characters/s"] = benchmark::Counter(static_cast<double>(frames * 100), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HundredCharactersUpdateAndApply)->Unit(benchmark::kMicrosecond);

void BM_HundredCharactersBuildTriangles(benchmark::State& bench) {
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .logToFile = false});
    auto names = CharacterSkeletons(world);
    if (names.empty()) {
        bench.SkipWithError("no character skeletons in the assets");
        return;
    }
    std::vector<SkeletonGraphic*> graphics;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = world.CreateObject("Character", nullptr, true);
        go->SetLocalScale({0.01f, 0.01f, 0.01f});
        auto* g = go->AddComponent<SkeletonGraphic>();
        g->skeletonData = SkeletonData::Load(names[i % names.size()]);
        g->startingAnimation = "walk";
        graphics.push_back(g);
    }
    // The graphics' fields are set before this frame, the first the world runs with them. No world
    // frame runs in the timed loop, so only drawing is measured.
    world.Frame(1.0 / 60.0);
    NullRenderer renderer;
    renderer.standInTextures = true;
    DrawContext context(renderer, ScreenMapping(1920, 1080));
    for (auto* g : graphics) g->Draw(context);  // loads the sprites once
    // Hands over the warm-up triangles now, so they don't spill into the first timed frame.
    context.Flush();
    long before = BenchAllocations::Count();
    int64_t frames = 0;
    for (auto _ : bench) {
        for (auto* g : graphics) {
            // The matrix is set before each Draw so that a character is built with its own
            // transform.
            context.SetObject(g->GetGameObject()->WorldMatrix(), 1);
            g->Draw(context);
        }
        context.Flush();
        ++frames;
    }
    bench.counters["allocs/frame"] = frames ? static_cast<double>(BenchAllocations::Count() - before) / frames : 0;
    // The renderer's total includes the warm-up draw, hence frames + 1: at 5,000 triangles a draw,
    // 9 timed frames give 50,000 / 10 = 5,000.
    bench.counters["triangles/frame"] = frames ? static_cast<double>(renderer.triangles) / (frames + 1) : 0;
}
BENCHMARK(BM_HundredCharactersBuildTriangles)->Unit(benchmark::kMicrosecond);

}  // namespace
