/*
 * Tests the packing of rectangles into one sheet and the cache that draws a group of pictures into
 * such sheets. The packing test works on plain sizes. The cache tests draw a group frame after
 * frame through Draw, whose counter gives Get and Evict the same clock. Colours are checked by
 * copying a sheet onto a software surface and reading its pixels back.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteSheetCache.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr PixelSize kScreen{1920, 1080};
constexpr int64_t kMaxAge = 600;
// In frames, like kMaxAge. This shorter limit is for a sheet whose group is now drawn from another
// one; kMaxAge is for a sheet that nothing has replaced.
constexpr int64_t kStaleAge = 30;

bool Overlap(PixelSize a, PixelSize as, PixelSize b, PixelSize bs) {
    // The comparisons are strict, so rectangles that share just an edge do not overlap: one over 0
    // to 10 and one over 10 to 20 may lie side by side.
    return a.x < b.x + bs.x && b.x < a.x + as.x && a.y < b.y + bs.y && b.y < a.y + as.y;
}

TEST(SheetLayout, PiecesWithTheirPaddingNeitherOverlapNorLeaveTheSheet) {
    const std::vector<std::vector<PixelSize>> cases = {
        {{10, 10}},
        {{70, 118}, {60, 102}, {64, 80}, {150, 180}, {12, 9}, {200, 40}, {1, 1}, {33, 250}},
        {{300, 20}, {20, 300}, {300, 20}, {20, 300}},
        std::vector<PixelSize>(40, {31, 17}),
    };
    const int pad = SpriteSheetCache::kPad;
    for (const auto& pieces : cases) {
        SheetLayout layout;
        ASSERT_TRUE(SheetLayout::Pack(pieces, pad, 4096, layout));
        ASSERT_EQ(layout.at.size(), pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            // layout.at is the corner of the picture itself, inside its padding. The padded
            // rectangle therefore starts pad earlier and is 2 * pad larger each way, and it is
            // this one that must stay on the sheet and clear of the others.
            PixelSize a{layout.at[i].x - pad, layout.at[i].y - pad}, as{pieces[i].x + 2 * pad, pieces[i].y + 2 * pad};
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.x + as.x, layout.size.x);
            EXPECT_LE(a.y + as.y, layout.size.y);
            for (size_t j = 0; j < i; ++j) {
                PixelSize b{layout.at[j].x - pad, layout.at[j].y - pad};
                PixelSize bs{pieces[j].x + 2 * pad, pieces[j].y + 2 * pad};
                EXPECT_FALSE(Overlap(a, as, b, bs)) << "pieces " << i << " and " << j;
            }
        }
    }
    SheetLayout layout;
    // Two squares of 3000 need 6000 pixels in one direction however they are placed, and the 5000
    // pixel strip is too long by itself. Pack reports both by returning false.
    EXPECT_FALSE(SheetLayout::Pack({{3000, 3000}, {3000, 3000}}, pad, 4096, layout));
    EXPECT_FALSE(SheetLayout::Pack({{5000, 10}}, pad, 4096, layout));
}

// A cache over SDL's software renderer (no video needed) and two flat pictures, red and blue.
class SpriteSheetCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        target = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        cache = std::make_unique<SpriteSheetCache>(renderer, SizeHysteresis::Tuning{});
        red = Picture("red", 40, 20, "#ff0000");
        blue = Picture("blue", 10, 30, "#0000ff");
        // The pieces hold plain pointers, so the red and blue members have to keep the sprites
        // alive as long as the cache may draw them.
        pieces = {{red.get(), {40, 20}}, {blue.get(), {10, 30}}};
    }
    void TearDown() override {
        // The cache goes first, while the renderer its textures belong to still exists. The
        // surface goes last because the software renderer draws into it.
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    static std::shared_ptr<Sprite> Picture(const std::string& name, int w, int h, const std::string& fill) {
        fs::path file = fs::temp_directory_path() / ("pomko-sheet-" + name + std::to_string(::getpid()) + ".svg");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before FromFile reads it.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                            << "\"><rect width=\"" << w << "\" height=\"" << h << "\" fill=\"" << fill << "\"/></svg>";
        return Sprite::FromFile(name, file.string());
    }
    // `frames` frames drawing the group at `scale` pixels a unit; the last frame's sheet.
    SheetImage Draw(float scale, int frames) {
        SheetImage image;
        for (int i = 0; i < frames; ++i) image = cache->Get({&pieces, {50, 50}, {scale, scale}}, kScreen, frame++);
        return image;
    }
    // The sheet copied onto the target at its own size; the colour at a point of it (0xRRGGBB).
    uint32_t ColourAt(SDL_Texture* texture, float u, float v) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Without blending the sheet's own colours reach the target; otherwise its transparent
        // parts would be mixed with the black underneath.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_Rect all{0, 0, w, h};
        SDL_RenderCopy(renderer, texture, nullptr, &all);
        // SDL may queue render commands, so the copy has to be flushed before the surface's pixels
        // are read.
        SDL_RenderFlush(renderer);
        // A u of 1 would land on column w, one past the sheet, so it is held to the last column.
        int x = std::min(w - 1, static_cast<int>(u * static_cast<float>(w)));
        int y = std::min(h - 1, static_cast<int>(v * static_cast<float>(h)));
        // The pitch is in bytes and a pixel takes 4, hence the division. The mask drops alpha to
        // leave 0xRRGGBB.
        return static_cast<const uint32_t*>(target->pixels)[y * target->pitch / 4 + x] & 0xffffff;
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteSheetCache> cache;
    std::shared_ptr<Sprite> red, blue;
    std::vector<SheetPiece> pieces;
    int64_t frame = 0;
};

TEST_F(SpriteSheetCacheTest, EachPieceIsFoundAtItsRectangleWithItsEdgeRepeatedAroundIt) {
    SheetImage sheet = Draw(2, 1);
    ASSERT_TRUE(sheet.supported);
    ASSERT_NE(sheet.texture, nullptr);
    ASSERT_EQ(sheet.rects->size(), 2u);
    int w = 0, h = 0;
    SDL_QueryTexture(sheet.texture, nullptr, nullptr, &w, &h);
    const uint32_t colours[] = {0xff0000, 0x0000ff};
    const PixelSize sizes[] = {{80, 40}, {20, 60}};  // at two pixels a unit
    for (size_t i = 0; i < 2; ++i) {
        const SheetRect& r = (*sheet.rects)[i];
        // The rectangles are fractions of the sheet, so multiplying by its size gives pixels back:
        // the red piece of 40 x 20 units must span 80 x 40.
        EXPECT_NEAR((r.uvMax.x - r.uvMin.x) * static_cast<float>(w), static_cast<float>(sizes[i].x), 1e-3);
        EXPECT_NEAR((r.uvMax.y - r.uvMin.y) * static_cast<float>(h), static_cast<float>(sizes[i].y), 1e-3);
        EXPECT_EQ(ColourAt(sheet.texture, (r.uvMin.x + r.uvMax.x) / 2, (r.uvMin.y + r.uvMax.y) / 2), colours[i]);
        // The pixel just left of the piece repeats its edge, so filtering there does not fade it.
        EXPECT_EQ(ColourAt(sheet.texture, r.uvMin.x - 0.5f / static_cast<float>(w), r.uvMin.y), colours[i]);
    }
}

TEST_F(SpriteSheetCacheTest, ASettledNewScaleGetsItsSheetAndTheReplacedOneGoesSoon) {
    SheetImage first = Draw(2, 20);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(Draw(2, 1).texture, first.texture) << "the same group at the same size keeps its sheet";
    // The new scale gets its sheet after it has rested for restFrames, so the extra 10 frames make
    // sure that `second` is the new sheet and not the old one drawn smaller.
    SheetImage second = Draw(1, SizeHysteresis::Tuning{}.restFrames + 10);
    EXPECT_NE(second.texture, first.texture);
    EXPECT_EQ(cache->Count(), 2u);
    // These frames age the first sheet past kStaleAge but leave it far below kMaxAge, so its
    // removal must come from the shorter limit.
    Draw(1, static_cast<int>(kStaleAge) + 1);
    cache->Evict(frame, kMaxAge, kStaleAge);
    EXPECT_EQ(cache->Count(), 1u);
    int w = 0, h = 0;
    SDL_QueryTexture(second.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(cache->GetStats().bytes, static_cast<int64_t>(w) * h * 4);
    // Moving the clock without drawing makes the remaining sheet too old as well, and the byte
    // count has to return to 0 with it.
    frame += kMaxAge + 1;
    cache->Evict(frame, kMaxAge, kStaleAge);
    EXPECT_EQ(cache->Count(), 0u);
    EXPECT_EQ(cache->GetStats().bytes, 0);
}

TEST_F(SpriteSheetCacheTest, AnotherListOfPiecesIsAnotherSheet) {
    SheetImage both = Draw(1, 1);
    std::vector<SheetPiece> redOnly = {{red.get(), {40, 20}}};
    SheetImage one = cache->Get({&redOnly, {50, 50}, {1, 1}}, kScreen, frame++);
    ASSERT_NE(one.texture, nullptr);
    EXPECT_NE(one.texture, both.texture);
    EXPECT_EQ(one.rects->size(), 1u);
    // The list is changed in place and keeps its address, so the cache must tell groups apart by
    // their contents and not by the pointer it is given.
    pieces[1].size = {12, 30};  // the same pictures drawn at another size
    EXPECT_NE(Draw(1, 1).texture, both.texture);
    EXPECT_EQ(cache->GetStats().made, 3u);
}

TEST_F(SpriteSheetCacheTest, AGroupWithAPictureThatCannotBeMadeIsLeftToBeDrawnPictureByPicture) {
    // The size is passed in, so the sprite exists without its file being read. The failure first
    // appears when the sheet needs its pixels, and then no sheet may be made for the good pictures
    // either.
    Sprite broken("broken", "/nonexistent/broken.png", Sprite::Format::Png, {10, 10}, "");
    pieces.push_back({&broken, {10, 10}});
    EXPECT_FALSE(Draw(1, 1).supported);
    EXPECT_FALSE(Draw(1, 1).supported);
    EXPECT_EQ(cache->GetStats().made, 0u);
}

}  // namespace
