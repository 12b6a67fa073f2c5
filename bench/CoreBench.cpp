// One frame of a scene with 10,000 idle UI objects on a canvas (no input, nothing moves), against
// its floor timed in the same iterations: a plain loop making the 10,000 calls the frame has to
// make; and instantiating a 200-object template.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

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
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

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

}  // namespace
