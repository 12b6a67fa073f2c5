/*
 * Checks when TextureCache makes, reuses and destroys the rasters of a sprite. The fixture's Draw
 * asks for the picture once per frame and advances a frame counter, and Evict is then called with
 * that counter to judge each texture by how long ago it was drawn. Tests therefore control age by
 * drawing more frames or by setting the counter directly. The cache's statistics show what was
 * made, what is held and the peak.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr PixelSize kScreen{1920, 1080};
// Ages are counted in frames since the last draw, and a texture goes only when its age exceeds the
// limit: 600 stays, 601 goes.
constexpr int64_t kMaxAge = 600;
// The shorter limit for a raster that another size of the same picture has replaced.
constexpr int64_t kStaleAge = 30;

// A cache over SDL's software renderer (no video needed) and one 2:1 picture.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        cache = std::make_unique<TextureCache>(renderer, SizeHysteresis::Tuning{});
        fs::path file = fs::temp_directory_path() / ("pomko-texcache-" + std::to_string(::getpid()) + ".svg");
        // The temporary stream closes at the end of this statement, so the picture is complete on
        // disk before FromFile reads it. The file stays there because a later test loads a second
        // sprite from the same path.
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                               R"(<rect width="200" height="100" fill="#e63946"/></svg>)";
        sprite = Sprite::FromFile("red", file.string());
        ASSERT_NE(sprite, nullptr);
    }
    void TearDown() override {
        // The textures belong to the renderer, so the cache goes first; the surface goes last
        // because the renderer draws into it. TearDown also runs when an assertion in SetUp
        // failed, hence the null check.
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // `frames` frames drawing the picture at `size`; the last frame's texture.
    SDL_Texture* Draw(PixelSize size, int frames) {
        SDL_Texture* t = nullptr;
        // After the loop the counter is one past the last drawn frame, so an Evict right after
        // Draw sees an age of 1.
        for (int i = 0; i < frames; ++i) t = cache->Get(*sprite, size, 0, kScreen, frame++);
        return t;
    }
    static int64_t Bytes(PixelSize s) { return static_cast<int64_t>(s.x) * s.y * 4; }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextureCache> cache;
    std::shared_ptr<Sprite> sprite;
    int64_t frame = 0;
};

TEST_F(TextureCacheTest, ASettledNewSizeGetsItsRasterAndTheReplacedOneGoesSoon) {
    SDL_Texture* first = Draw({100, 50}, 20);
    ASSERT_NE(first, nullptr);
    // A new size gets its own raster only after it has rested for a number of frames. Until then
    // the old one is drawn scaled, so its last use falls within this run, fewer than kStaleAge
    // frames back.
    SDL_Texture* second = Draw({60, 30}, SizeHysteresis::Tuning{}.restFrames + 10);
    EXPECT_NE(second, first);
    EXPECT_EQ(cache->Count(), 2u);
    cache->Evict(frame, kMaxAge, kStaleAge);
    EXPECT_EQ(cache->Count(), 2u) << "the replaced raster was drawn less than kStaleAge frames ago";
    // Thirty more frames with only the new raster push the old one past kStaleAge.
    Draw({60, 30}, static_cast<int>(kStaleAge));
    cache->Evict(frame, kMaxAge, kStaleAge);
    EXPECT_EQ(cache->Count(), 1u);
    EXPECT_EQ(Draw({60, 30}, 1), second);
    const TextureCache::Stats& s = cache->GetStats();
    EXPECT_EQ(s.made, 2u);
    EXPECT_EQ(s.bytes, Bytes({60, 30}));
    // Both rasters were held at once before the eviction: 20000 + 7200 = 27200 bytes.
    EXPECT_EQ(s.peakBytes, Bytes({100, 50}) + Bytes({60, 30}));
    EXPECT_EQ(s.largest, (PixelSize{100, 50}));
}

TEST_F(TextureCacheTest, TexturesNotDrawnForAWhileAreDestroyed) {
    Draw({100, 50}, 1);  // last drawn on frame 0
    frame = kMaxAge;
    cache->Evict(frame, kMaxAge, kStaleAge);
    EXPECT_EQ(cache->Count(), 1u);
    frame += 1;
    cache->Evict(frame, kMaxAge, kStaleAge);
    EXPECT_EQ(cache->Count(), 0u);
    EXPECT_EQ(cache->GetStats().bytes, 0);
    EXPECT_NE(Draw({100, 50}, 1), nullptr) << "made again when drawn again";
    EXPECT_EQ(cache->GetStats().made, 2u);
}

TEST_F(TextureCacheTest, ALargeTextureOutOfSightGoesSoonerThanSmallOnes) {
    auto other = Sprite::FromFile("small", sprite->Path());
    ASSERT_NE(other, nullptr);
    const int64_t largeBytes = Bytes({400, 200}), largeAge = 60;
    // This raster is exactly largeBytes, 400 * 200 * 4 = 320000, so the size limit includes the
    // value itself.
    EXPECT_NE(Draw({400, 200}, 1), nullptr);  // last drawn on frame 0
    EXPECT_NE(cache->Get(*other, {100, 50}, 0, kScreen, frame), nullptr);
    frame = largeAge;
    cache->Evict(frame, kMaxAge, kStaleAge, largeBytes, largeAge);
    EXPECT_EQ(cache->Count(), 2u) << "both were drawn within largeAge frames";
    // At frame 61 the large texture is 61 frames old and goes. The small one, drawn on frame 1,
    // has 20000 bytes and falls under kMaxAge instead.
    frame += 1;
    cache->Evict(frame, kMaxAge, kStaleAge, largeBytes, largeAge);
    EXPECT_EQ(cache->Count(), 1u);
    EXPECT_EQ(cache->GetStats().bytes, Bytes({100, 50})) << "the small one stays for kMaxAge";
}

TEST_F(TextureCacheTest, APictureThatCannotBeMadeIsTriedOnce) {
    Sprite broken("broken", "/nonexistent/broken.png", Sprite::Format::Png, {10, 10}, "");
    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache->Get(broken, {10, 10}, 0, kScreen, frame++), nullptr);
    // Neither a wait of twice kMaxAge with an eviction nor a different size may cause another
    // attempt; the single logged error proves it.
    frame += kMaxAge * 2;
    cache->Evict(frame, kMaxAge, kStaleAge);
    EXPECT_EQ(cache->Get(broken, {20, 20}, 0, kScreen, frame), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "broken"), 1);
    EXPECT_EQ(cache->GetStats().made, 0u);
}

}  // namespace
