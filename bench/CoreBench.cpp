// One frame of a scene with 10,000 idle objects, and instantiating a 200-object template.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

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

void BM_FrameOf10000IdleObjects(benchmark::State& state) {
    World world(QuietWorld());
    GameObject* root = world.CreateObject("root");
    for (int i = 0; i < 10000; ++i) world.CreateObject("o", root)->AddComponent<Idler>();
    world.Frame(1.0 / 60);
    long before = BenchAllocations::Count();
    long frames = 0;
    for (auto _ : state) {
        world.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchAllocations::Count() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameOf10000IdleObjects)->Unit(benchmark::kMicrosecond);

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
