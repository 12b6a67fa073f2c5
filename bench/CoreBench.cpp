// One frame of a scene with 10,000 idle UI objects on a canvas (no input, nothing moves), against
// its floor timed in the same iterations: a plain loop making the 10,000 calls the frame has to
// make; instantiating a 200-object template; and drawing a canvas of 2,000 still pictures (some
// under a mask, some on a canvas of their own below a group) through a renderer that draws
// nothing, against its floor in the same iterations: copying the 2,000 quads' screen vertices
// into a batch and handing it over, what drawing a picture that did not change has to cost.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "NullRenderer.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/draw/Renderer.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiWalker.h"

namespace {

using namespace Engine;

// An idle behaviour: it is called every frame and does almost nothing.
class Idler : public Component {
public:
    int ticks = 0;
    Ref<GameObject> buddy;
    static void Reflect(TypeBuilder<Idler>& b) { b.Field("ticks", &Idler::ticks).Field("buddy", &Idler::buddy); }

protected:
    void Update() override { ++ticks; }
};
ENGINE_REGISTER_TYPE(Idler)

WorldOptions QuietWorld() {
    Log::SetEchoToStderr(false);
    return WorldOptions{.assetsDir = "", .dataDir = "", .seed = 1, .logToFile = false};
}

// The floor: what an idle frame of 10,000 behaviours cannot avoid, one virtual call each.
struct PlainIdler {
    virtual ~PlainIdler() = default;
    virtual void Update() { ++ticks; }
    int ticks = 0;
};

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_FrameOf10000IdleObjects(benchmark::State& state) {
    constexpr int kObjects = 10000;
    World world(QuietWorld());
    GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    // Panels of ten nested UI objects, each with an image and an idle behaviour.
    for (int p = 0; p < kObjects / 10; ++p) {
        GameObject* parent = canvas;
        for (int d = 0; d < 10; ++d) {
            GameObject* go = world.CreateObject("o", parent, true);
            go->SetSizeDelta({100, 100});
            go->SetAnchoredPosition({static_cast<float>(p % 20) * 90 - 900, static_cast<float>(p / 20) * 20 - 500});
            go->AddComponent<Image>();
            go->AddComponent<Idler>();
            parent = go;
        }
    }
    world.System<EventSystem>();
    world.Frame(1.0 / 60);
    std::vector<std::unique_ptr<PlainIdler>> plain;
    for (int i = 0; i < kObjects; ++i) plain.push_back(std::make_unique<PlainIdler>());
    long before = BenchAllocations::Count();
    long frames = 0;
    double frameSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60);
        double frame = Seconds(start);
        state.SetIterationTime(frame);
        frameSeconds += frame;
        ++frames;
        long allocs = BenchAllocations::Count();
        start = std::chrono::steady_clock::now();
        for (auto& idler : plain) idler->Update();
        benchmark::ClobberMemory();
        floorSeconds += Seconds(start);
        before += BenchAllocations::Count() - allocs;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchAllocations::Count() - before) / static_cast<double>(frames);
    state.counters["vs_floor"] = frameSeconds / floorSeconds;
}
BENCHMARK(BM_FrameOf10000IdleObjects)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
    World world(QuietWorld());
    GameObject* shelf = world.CreateObject("shelf");
    shelf->SetActive(false);  // like the template store: the original never runs, its copies do
    GameObject* proto = world.CreateObject("proto", shelf);
    GameObject* row = proto;
    for (int i = 0; i < 199; ++i) {
        GameObject* go = world.CreateObject("part", i % 10 == 0 ? proto : row, true);
        go->AddComponent<Idler>()->buddy = proto;
        if (i % 10 == 0) row = go;
    }
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(*proto);  // 200 objects, Awake and OnEnable included
        benchmark::DoNotOptimize(copy);
        world.Destroy(copy);
        world.Frame(1.0 / 60);
    }
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_DrawCanvasOf2000StillImages(benchmark::State& state) {
    constexpr int kImages = 2000;
    World world(QuietWorld());
    auto sprite = std::make_shared<Sprite>("bench", "", Sprite::Format::Svg, Vec2{96, 64}, "");
    auto picture = [&](GameObject* parent, int i) {
        GameObject* go = world.CreateObject("Picture", parent, true);
        go->SetSizeDelta({80, 80});
        go->SetAnchoredPosition({static_cast<float>(i % 40) * 45 - 900, static_cast<float>(i / 40) * 20 - 500});
        auto* image = go->AddComponent<Image>();
        image->SetSprite(sprite);
        image->preserveAspect = i % 2 == 0;
    };
    GameObject* root = world.CreateObject("Canvas", nullptr, true);
    root->AddComponent<Canvas>();
    GameObject* masked = world.CreateObject("Masked", root, true);
    masked->SetSizeDelta({1600, 900});
    masked->AddComponent<RectMask>();
    GameObject* faded = world.CreateObject("Faded", root, true);
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* popup = world.CreateObject("Popup", faded, true);
    auto* popupCanvas = popup->AddComponent<Canvas>();
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 1;
    for (int i = 0; i < kImages; ++i) picture(i % 4 == 0 ? masked : i % 4 == 1 ? popup : root, i);
    world.Frame(1.0 / 60);
    NullRenderer renderer;
    ScreenMapping mapping(1920, 1080);
    CanvasRenderer::Draw(world, renderer, mapping);  // the record of what pointers hit is made

    // The floor's quads: the screen vertices the walk makes, made once.
    std::vector<SDL_Vertex> quads(4 * kImages);
    for (int i = 0; i < kImages; ++i)
        for (int k = 0; k < 4; ++k)
            quads[static_cast<size_t>(4 * i + k)] = {
                {static_cast<float>(i % 40 * 45 + k % 2 * 80), static_cast<float>(i / 40 * 20 + k / 2 * 80)},
                {255, 255, 255, 255},
                {static_cast<float>(k % 2), static_cast<float>(k / 2)}};
    std::vector<SDL_Vertex> batch;
    std::vector<int> indices;
    batch.reserve(quads.size());
    indices.reserve(6 * kImages);

    long drawAllocs = 0, walkAllocs = 0, frames = 0;
    double drawSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        long before = BenchAllocations::Count();
        auto start = std::chrono::steady_clock::now();
        CanvasRenderer::Draw(world, renderer, mapping);
        double draw = Seconds(start);
        drawAllocs += BenchAllocations::Count() - before;
        state.SetIterationTime(draw);
        drawSeconds += draw;
        ++frames;

        before = BenchAllocations::Count();
        UiWalker::Walk(world, mapping, [](const UiNode& node) { benchmark::DoNotOptimize(&node); });
        walkAllocs += BenchAllocations::Count() - before;

        start = std::chrono::steady_clock::now();
        batch.clear();
        indices.clear();
        for (int i = 0; i < kImages; ++i) {
            int base = static_cast<int>(batch.size());
            batch.insert(batch.end(), quads.begin() + 4 * i, quads.begin() + 4 * i + 4);
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        renderer.DrawTriangles(nullptr, batch.data(), static_cast<int>(batch.size()), indices.data(),
                               static_cast<int>(indices.size()));
        benchmark::ClobberMemory();
        floorSeconds += Seconds(start);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(drawAllocs) / static_cast<double>(frames);
    state.counters["walk_allocs_per_frame"] = static_cast<double>(walkAllocs) / static_cast<double>(frames);
    state.counters["vs_copy"] = drawSeconds / floorSeconds;
}
BENCHMARK(BM_DrawCanvasOf2000StillImages)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
