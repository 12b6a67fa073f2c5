/*
 * Checks a texture budget shared by several caches, first with fake holders whose textures are
 * plain numbers, then with a real TextureCache on SDL's software renderer. Holders list their
 * textures with size and last drawn frame; the budget adds these up across its holders and calls
 * Drop on the oldest until the total fits. MakeRoom also counts the bytes about to be made, while
 * Trim looks only at what is held. Textures drawn on the frame passed in are kept, even if the
 * total stays too high.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureBudget.h"
#include "engine/draw/TextureCache.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Textures as numbers: what a holder lists and what the budget took from it.
class FakeHolder : public TextureHolder {
public:
    // The id becomes a pointer value that is only compared and cast back, so no renderer is
    // needed, and it must not reach an SDL call.
    void Hold(int id, int64_t lastUsed, int64_t bytes) {
        held.push_back({reinterpret_cast<SDL_Texture*>(static_cast<intptr_t>(id)), lastUsed, bytes});
    }
    void AppendHeld(std::vector<HeldTexture>& out) const override { out.insert(out.end(), held.begin(), held.end()); }
    // Removes the entry from held as well as noting its id, so a later AppendHeld no longer
    // reports its bytes.
    void Drop(SDL_Texture* texture) override {
        dropped.push_back(static_cast<int>(reinterpret_cast<intptr_t>(texture)));
        std::erase_if(held, [texture](const HeldTexture& h) { return h.texture == texture; });
    }
    std::vector<HeldTexture> held;
    std::vector<int> dropped;
};

TEST(TextureBudgetTest, TheLeastRecentlyDrawnGoFirstFromAnyCacheUntilTheNewOneFits) {
    FakeHolder sprites, texts;
    sprites.Hold(1, 40, 300);
    sprites.Hold(2, 10, 300);
    texts.Hold(3, 20, 300);
    texts.Hold(4, 50, 300);
    struct Case {
        int64_t budget, newBytes;
        std::vector<int> sprites, texts;  // dropped, in order
    };
    // The holders start with 1200 bytes. With a budget of 1000 and 400 new bytes the need is 1600,
    // so texture 2 (frame 10) goes, then 3 (frame 20), and exactly 1000 fits. The first case meets
    // its limit the same way: 1200 + 100 equals 1300, so nothing goes.
    for (const Case& c : {Case{1300, 100, {}, {}}, Case{1000, 0, {2}, {}}, Case{1000, 400, {2}, {3}},
                          Case{1000, 700, {2, 1}, {3}}, Case{0, 0, {2, 1}, {3, 4}}}) {
        // Fresh copies keep one case's drops out of the next; declared before the budget, they
        // also outlive it.
        FakeHolder s = sprites, t = texts;
        TextureBudget budget(c.budget);
        budget.Add(s);
        budget.Add(t);
        // Frame 60 is later than every lastUsed above, so no texture is protected as just drawn.
        budget.MakeRoom(c.newBytes, 60);
        EXPECT_EQ(s.dropped, c.sprites) << c.budget << " " << c.newBytes;
        EXPECT_EQ(t.dropped, c.texts) << c.budget << " " << c.newBytes;
        EXPECT_EQ(budget.Dropped(), c.sprites.size() + c.texts.size());
    }
}

TEST(TextureBudgetTest, WhatTheCurrentFrameDrewStaysEvenOverTheBudget) {
    FakeHolder holder;
    holder.Hold(1, 7, 800);
    holder.Hold(2, 6, 800);
    holder.Hold(3, 7, 800);
    TextureBudget budget(1000);
    budget.Add(holder);
    // Only texture 2 was last drawn before frame 7. Once it is gone, 1600 held plus 500 new is
    // still over 1000, and the budget lets that stand.
    EXPECT_EQ(budget.MakeRoom(500, 7), 1);
    EXPECT_EQ(holder.dropped, std::vector<int>{2});
    EXPECT_EQ(budget.Trim(7), 0) << "both were drawn on frame 7";
    // Both may go on frame 8, but dropping one brings 1600 down to 800, so the other stays.
    EXPECT_EQ(budget.Trim(8), 1) << "on the next frame one of them can go";
    EXPECT_EQ(holder.held.size(), 1u);
}

TEST(TextureBudgetTest, TheBudgetFollowsTheScreensArea) {
    EXPECT_EQ(TextureBudget::ForScreen(1920, 1080), TextureBudget::kScreens * 1920 * 1080 * 4);
    EXPECT_EQ(TextureBudget::ForScreen(2520, 1080), TextureBudget::kScreens * 2520 * 1080 * 4);
    // Even a screen without area gets a budget above zero.
    EXPECT_GT(TextureBudget::ForScreen(0, 0), 0);
}

// The sprite cache under a budget of one 100 x 50 picture: another picture made on a later frame
// takes its place, and the first comes back when it is drawn again.
TEST(TextureBudgetTest, ASpriteTextureOverTheBudgetGoesAndComesBackWhenDrawnAgain) {
    Log::SetEchoToStderr(false);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const char* colour : {"#e63946", "#2a9d8f"}) {
        fs::path file = fs::temp_directory_path() /
                        ("pomko-budget-" + std::to_string(::getpid()) + "-" + std::string(colour + 1) + ".svg");
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                               R"(<rect width="200" height="100" fill=")"
                            << colour << R"("/></svg>)";
        sprites.push_back(Sprite::FromFile(colour, file.string()));
        ASSERT_NE(sprites.back(), nullptr);
        // The file is gone before the first draw, so the rasters below must come from what the
        // sprite already loaded.
        fs::remove(file);
    }
    {
        // The block ends the cache before its renderer is destroyed. The budget is declared first
        // so that it outlives the cache pointing to it.
        TextureBudget budget(100 * 50 * 4);
        TextureCache cache(renderer, SizeHysteresis::Tuning{});
        budget.Add(cache);
        cache.SetBudget(&budget);
        const PixelSize screen{1920, 1080}, size{100, 50};
        ASSERT_NE(cache.Get(*sprites[0], size, 0, screen, 0), nullptr);
        ASSERT_NE(cache.Get(*sprites[1], size, 0, screen, 0), nullptr);
        EXPECT_EQ(cache.Count(), 2u) << "both were drawn on the same frame";
        // Moves the first sprite's last use to frame 1, which leaves the second, last drawn on
        // frame 0, as the one Trim(2) drops.
        ASSERT_NE(cache.Get(*sprites[0], size, 0, screen, 1), nullptr);
        EXPECT_EQ(cache.Count(), 2u) << "one already held: nothing new to make room for";
        budget.Trim(2);
        EXPECT_EQ(cache.Count(), 1u);
        EXPECT_EQ(cache.GetStats().bytes, 100 * 50 * 4);
        // This third raster needs 20000 bytes while the first sprite fills the whole budget, so
        // that one, last drawn on frame 1, becomes the second drop.
        ASSERT_NE(cache.Get(*sprites[1], size, 0, screen, 3), nullptr);
        EXPECT_EQ(cache.Count(), 1u);
        EXPECT_EQ(cache.GetStats().made, 3u);
        EXPECT_EQ(budget.Dropped(), 2u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
