// Pointer event cost through 1,000, 10,000 and 100,000 UI objects: a tap (down and up, one frame
// each) and the hit test alone. The same hundred panels sit on screen at every size; the panels
// beyond them stand in rows above the screen (a long strip scrolled away), so the objects under
// the point stay the same while the tree grows. The floor of a tap is an idle frame of the same
// world, timed in the same iterations: "event_us" is what one pointer event adds to its frame.
// The events alone (input and event phases, no frame around them) are measured too.
#include <benchmark/benchmark.h>

#include <chrono>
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

constexpr int kDepth = 10;
constexpr int kTappedPanel = 99;  // the last panel of the ten rows on screen

// Ten rows of ten panels on screen; the rest in rows above the top edge.
Vec2 PanelPosition(int p) {
    float above = p < 100 ? 0.0f : 1200.0f;
    return {static_cast<float>(p % 10) * 150 - 700, static_cast<float>(p / 10) * 90 - 450 + above};
}

// Panels of ten nested boxes each; the tapped one is the deepest of panel 99, and the button that
// takes the click is that panel.
std::unique_ptr<World> UiWorld(int objects, int& clicks) {
    Log::SetEchoToStderr(false);
    auto world = std::make_unique<World>(WorldOptions{.assetsDir = "", .dataDir = "", .logToFile = false});
    GameObject* canvas = world->CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    for (int p = 0; p < objects / kDepth; ++p) {
        GameObject* parent = canvas;
        for (int d = 0; d < kDepth; ++d) {
            GameObject* go = world->CreateObject("Box", parent, true);
            go->SetSizeDelta({static_cast<float>(200 - d * 10), static_cast<float>(200 - d * 10)});
            go->SetAnchoredPosition(d == 0 ? PanelPosition(p) : Vec2{2, 2});
            go->AddComponent<Image>();
            if (d == 0 && p == kTappedPanel) go->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
            parent = go;
        }
    }
    world->System<EventSystem>();
    world->Frame(1.0 / 60.0);
    return world;
}

// Panel 99's centre, in screen pixels (1920 x 1080: canvas + (960, 540), y down).
constexpr Vec2 kTapPoint{960 + 9 * 150 - 700 + 18, 540 - (9 * 90 - 450) - 18};

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_TapThroughUiObjects(benchmark::State& state) {
    int clicks = 0;
    auto world = UiWorld(static_cast<int>(state.range(0)), clicks);
    Input& input = world->System<Input>();
    double tapSeconds = 0, idleSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        input.Push({0, PointerPhase::Down, kTapPoint});
        world->Frame(1.0 / 60.0);
        input.Push({0, PointerPhase::Up, kTapPoint});
        world->Frame(1.0 / 60.0);
        double tap = Seconds(start);
        state.SetIterationTime(tap);
        tapSeconds += tap;
        start = std::chrono::steady_clock::now();
        world->Frame(1.0 / 60.0);
        world->Frame(1.0 / 60.0);
        idleSeconds += Seconds(start);
    }
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("the taps did not click");
    state.SetItemsProcessed(state.iterations() * 2);  // pointer events
    double n = static_cast<double>(state.iterations());
    state.counters["event_us"] = (tapSeconds - idleSeconds) / n / 2 * 1e6;
    state.counters["tap_vs_idle"] = tapSeconds / idleSeconds;
}
BENCHMARK(BM_TapThroughUiObjects)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The events alone, without the rest of their frames: the input and event phases of a down and
// an up (hit test, dispatch up the hierarchy, the button's click).
void BM_PointerEventsUiObjects(benchmark::State& state) {
    int clicks = 0;
    auto world = UiWorld(static_cast<int>(state.range(0)), clicks);
    Input& input = world->System<Input>();
    auto& events = world->System<EventSystem>();
    auto phases = [&] {
        input.OnPhase(FramePhase::Input);
        events.OnPhase(FramePhase::Events);
    };
    for (auto _ : state) {
        input.Push({0, PointerPhase::Down, kTapPoint});
        phases();
        input.Push({0, PointerPhase::Up, kTapPoint});
        phases();
    }
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("the events did not click");
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PointerEventsUiObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RaycastUiObjects(benchmark::State& state) {
    int clicks = 0;
    auto world = UiWorld(static_cast<int>(state.range(0)), clicks);
    auto& events = world->System<EventSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(events.Raycast(kTapPoint));
    if (!events.Raycast(kTapPoint)) state.SkipWithError("the point hits nothing");
}
BENCHMARK(BM_RaycastUiObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
