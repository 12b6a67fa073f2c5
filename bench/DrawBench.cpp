// Drawing cost of 2,000 sprites (96 x 96 pixels) a frame at 1920 x 1080:
//  - through the offscreen display (SDL's software renderer), with none or a quarter of them turned
//    (the software renderer copies screen-aligned sprites fast but fills turned ones pixel by pixel);
//  - through a window's renderer (run with SDL_VIDEODRIVER=offscreen for GL through EGL, or under
//    xvfb-run; skipped when no window opens);
//  - the walk and geometry alone, with a renderer that draws nothing.
#include <benchmark/benchmark.h>

#include "NullRenderer.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/Display.h"
#include "engine/draw/Renderer.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

constexpr int kSprites = 2000;

// A canvas with kSprites pictures scattered over the screen, `turnedPercent` of them turned.
std::unique_ptr<World> SpriteWorld(int turnedPercent) {
    Log::SetEchoToStderr(false);
    auto world =
        std::make_unique<World>(WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .dataDir = "", .logToFile = false});
    GameObject* canvas = world->CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    const char* sprites[] = {"demo/star", "demo/ornament", "demo/snowflake", "demo/sock_red"};
    Random& random = world->GetRandom();
    for (int i = 0; i < kSprites; ++i) {
        GameObject* go = world->CreateObject("Sprite", canvas, true);
        go->SetSizeDelta({96, 96});
        go->SetAnchoredPosition({random.Range(-900.0f, 900.0f), random.Range(-500.0f, 500.0f)});
        if (i % 100 < turnedPercent) go->SetLocalEulerAngles({0, 0, random.Range(0.0f, 360.0f)});
        auto* image = go->AddComponent<Image>();
        image->SetSprite(Sprite::Load(sprites[i % 4]));
        image->preserveAspect = true;
    }
    world->Frame(1.0 / 60.0);
    return world;
}

void DrawWith(benchmark::State& state, DisplayMode mode, int turnedPercent) {
    auto world = SpriteWorld(turnedPercent);
    world->App().targetFrameRate = 1000000;  // no pacing: measure the drawing alone
    auto& display = world->System<Display>();
    if (!display.Open({.mode = mode, .width = 1920, .height = 1080})) {
        state.SkipWithError("no display of that kind here");
        return;
    }
    state.SetLabel(display.RendererName());
    display.Present();  // rasterises the sprites once
    for (auto _ : state) display.Present();
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_Draw2000SpritesOffscreenSoftware(benchmark::State& state) {
    DrawWith(state, DisplayMode::Offscreen, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Draw2000SpritesOffscreenSoftware)
    ->ArgName("turnedPercent")
    ->Arg(0)
    ->Arg(25)
    ->Unit(benchmark::kMillisecond);

void BM_Draw2000SpritesWindow(benchmark::State& state) { DrawWith(state, DisplayMode::Window, 25); }
BENCHMARK(BM_Draw2000SpritesWindow)->Unit(benchmark::kMillisecond);

void BM_Walk2000SpritesWithoutRasterising(benchmark::State& state) {
    auto world = SpriteWorld(25);
    NullRenderer renderer;
    ScreenMapping mapping(1920, 1080);
    for (auto _ : state) CanvasRenderer::Draw(*world, renderer, mapping);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_Walk2000SpritesWithoutRasterising)->Unit(benchmark::kMillisecond);

}  // namespace
