// The video player on a 720p clip: decode and colour conversion per picture (its own thread),
// and what the main thread pays per shown picture (taking it from the queue and uploading it to a
// streaming texture). The clip is filmed once per run by the house ad tools' clip writer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/draw/FrameTexture.h"
#include "engine/draw/SdlRenderer.h"
#include "engine/video/VideoDecoder.h"
#include "tools/house_ads/ClipWriter.h"

namespace {

const std::string& Clip720() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "pomko_bench_720p.mp4").string();
        ClipWriter::Write(p, 1280, 720, 30, 150, [](int frame, std::vector<uint8_t>& px) {
            for (int y = 0; y < 720; ++y)
                for (int x = 0; x < 1280; ++x) {
                    uint8_t* q = &px[(size_t(y) * 1280 + x) * 4];
                    q[0] = uint8_t(x + frame * 3);
                    q[1] = uint8_t(y + frame);
                    q[2] = uint8_t((x ^ y) + frame * 2);
                    q[3] = 255;
                }
        });
        return p;
    }();
    return path;
}

// Decoder thread seconds per picture, reported as a counter; the loop waits for the whole clip.
void BM_VideoDecodePerFrame(benchmark::State& state) {
    const std::string& clip = Clip720();
    for (auto _ : state) {
        Engine::VideoDecoder decoder(clip, "", 8);
        Engine::VideoDecoder::Frame f;
        int64_t taken = 0;
        while (!decoder.Finished() && decoder.GetState() != Engine::VideoDecoder::State::Failed) {
            while (decoder.TakeFrame(1e9, f)) ++taken;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.counters["decode_ms_per_frame"] =
            benchmark::Counter(1000.0 * decoder.DecodeSeconds() / std::max<int64_t>(1, decoder.DecodedFrames()));
        state.counters["frames"] = static_cast<double>(decoder.DecodedFrames());
    }
}
BENCHMARK(BM_VideoDecodePerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// Main thread per shown picture: take it from the queue, hand it to the frame texture, upload.
void BM_VideoMainThreadPerFrame(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    Engine::SdlRenderer renderer(sdl);
    Engine::FrameTexture texture;
    Engine::VideoDecoder decoder(Clip720(), "", 8);
    // Half a frame ahead, so picture k is due at iteration k.
    double t = 0.5 / 30;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::VideoDecoder::Frame f;
        // Wait (untimed) for the decoder rather than moving the clock on, which would make it drop
        // pictures and run out of clip before the iterations do.
        bool ended = false;
        while (!decoder.TakeFrame(t, f)) {
            if (decoder.Finished()) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (ended) {
            state.SkipWithError("clip ended");
            break;
        }
        state.ResumeTiming();
        texture.SetPixels(std::move(f.rgba), 1280, 720);
        benchmark::DoNotOptimize(texture.Texture(renderer));
        t += 1.0 / 30;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_VideoMainThreadPerFrame)->Unit(benchmark::kMicrosecond)->Iterations(120);

}  // namespace
