// Pointer event cost: a tap (down and up, one frame each) through 1,000 UI objects - hit testing
// through all of them, then the click going up from a deep child to its handler.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

constexpr int kObjects = 1000;

// 100 panels of 10 nested boxes each; the tapped one is the deepest of the last panel, and the
// button that takes the click is that panel.
std::unique_ptr<World> UiWorld(int& clicks) {
    Log::SetEchoToStderr(false);
    auto world = std::make_unique<World>(WorldOptions{.assetsDir = "", .dataDir = "", .logToFile = false});
    GameObject* canvas = world->CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    for (int p = 0; p < kObjects / 10; ++p) {
        GameObject* parent = canvas;
        for (int d = 0; d < 10; ++d) {
            GameObject* go = world->CreateObject("Box", parent, true);
            go->SetSizeDelta({static_cast<float>(200 - d * 10), static_cast<float>(200 - d * 10)});
            go->SetAnchoredPosition(
                d == 0 ? Vec2{static_cast<float>(p % 10) * 150 - 700, static_cast<float>(p / 10) * 90 - 450}
                       : Vec2{2, 2});
            go->AddComponent<Image>();
            if (d == 0 && p == kObjects / 10 - 1)
                go->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
            parent = go;
        }
    }
    world->System<EventSystem>();
    world->Frame(1.0 / 60.0);
    return world;
}

void BM_TapThrough1000UiObjects(benchmark::State& state) {
    int clicks = 0;
    auto world = UiWorld(clicks);
    Input& input = world->System<Input>();
    // The last panel's centre, in screen pixels (1920 x 1080: canvas + (960, 540), y down).
    Vec2 at{960 + 9 * 150 - 700 + 18, 540 - (9 * 90 - 450) - 18};
    for (auto _ : state) {
        input.Push({0, PointerPhase::Down, at});
        world->Frame(1.0 / 60.0);
        input.Push({0, PointerPhase::Up, at});
        world->Frame(1.0 / 60.0);
    }
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("the taps did not click");
    state.SetItemsProcessed(state.iterations() * 2);  // pointer events
}
BENCHMARK(BM_TapThrough1000UiObjects)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000UiObjects(benchmark::State& state) {
    int clicks = 0;
    auto world = UiWorld(clicks);
    auto& events = world->System<EventSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(events.Raycast({900, 500}));
}
BENCHMARK(BM_Raycast1000UiObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
