// A finger stroke across the whole decorated object on the scratch mask, at 60 frames a second:
// each iteration is one frame of a fast stroke (the finger crosses the mask in 10 frames, a
// sixth of a second), zig-zagging so that it never leaves the picture.
//  - MaskUpdate: the crayon stamps and the composition of the touched rectangle;
//  - MaskUpdateAndUpload: the same plus the upload of that rectangle into the streaming texture
//    of SDL's software renderer (the offscreen display's);
// on a small (256 x 256) and a large (1024 x 1024) mask side by side, with the game's brush (34
// canvas units on a 600-unit object, so more pixels on the larger mask) and with the same 30-pixel
// brush on both, so that the cost can be seen to follow the touched area and not the mask's size. Counters: allocations
// per stroke sample, and the touched (uploaded) pixels per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/draw/OffscreenBackend.h"
#include "engine/draw/StreamingTexture.h"
#include "engine/ui/ScratchMaterial.h"

using namespace Engine;

namespace {

// A mask of size x size with an opaque layer and a round surface, brush of the game's look
// (34 canvas units on a 600-unit object, scaled to the mask).
std::unique_ptr<ScratchMaterial> Material(int size, float brushPixels = 0) {
    auto m = std::make_unique<ScratchMaterial>(size, size);
    std::vector<uint8_t> layer(static_cast<size_t>(size) * size * 4, 200), surface(static_cast<size_t>(size) * size, 0);
    float r = size * 0.48f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x - size / 2.0f, dy = y - size / 2.0f;
            if (dx * dx + dy * dy < r * r) surface[static_cast<size_t>(y) * size + x] = 255;
        }
    m->SetPixels(layer, surface);
    m->brush.radius = brushPixels > 0 ? brushPixels : 34.0f * size / 600.0f;
    return m;
}

// The point of frame i of a stroke that crosses the mask every 10 frames, up and down.
Vec2 StrokePoint(int size, long i) {
    long leg = (i / 10) % 2, k = i % 10;
    float t = leg == 0 ? k / 10.0f : 1 - k / 10.0f;
    float y = size * (0.2f + 0.6f * static_cast<float>((i / 20) % 7) / 6.0f);
    return {size * (0.05f + 0.9f * t), y};
}

void Stroke(benchmark::State& state, bool upload, float brushPixels = 0) {
    Log::SetEchoToStderr(false);
    int size = static_cast<int>(state.range(0));
    auto m = Material(size, brushPixels);
    std::unique_ptr<OffscreenBackend> backend;
    if (upload) {
        backend = OffscreenBackend::Create(64, 64);
        if (!backend) {
            state.SkipWithError("no offscreen renderer");
            return;
        }
        backend->Renderer().StreamedTexture(m->Texture());
    }
    m->BeginStroke(brushPixels > 0 ? StrokePoint(256, 0) + Vec2{(size - 256) / 2.0f, (size - 256) / 2.0f}
                                   : StrokePoint(size, 0));
    long frame = 1;
    long allocations = 0, samples = 0;
    double touched = 0;
    for (auto _ : state) {
        long before = BenchAllocations::Count();
        // With a fixed brush the stroke is the same in pixels on both masks (the small one's).
        Vec2 p = brushPixels > 0 ? StrokePoint(256, frame++) + Vec2{(size - 256) / 2.0f, (size - 256) / 2.0f}
                                 : StrokePoint(size, frame++);
        m->StrokeTo(p);
        allocations += BenchAllocations::Count() - before;
        ++samples;
        const PixelRect& d = m->Texture().Dirty();
        touched += static_cast<double>(d.w) * d.h;
        if (upload) benchmark::DoNotOptimize(backend->Renderer().StreamedTexture(m->Texture()));
        else m->Texture().ClearDirty();
    }
    state.counters["allocs/sample"] = benchmark::Counter(static_cast<double>(allocations) / std::max(1L, samples));
    state.counters["touched px/frame"] = benchmark::Counter(touched / std::max(1L, samples));
}

void MaskUpdate(benchmark::State& state) { Stroke(state, false); }
void MaskUpdateAndUpload(benchmark::State& state) { Stroke(state, true); }
// The same 30-pixel brush on both masks: the same touched area costs the same, whatever the size.
void SameBrushUpdateAndUpload(benchmark::State& state) { Stroke(state, true, 30); }

}  // namespace

BENCHMARK(MaskUpdate)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(MaskUpdateAndUpload)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(SameBrushUpdateAndUpload)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
