/*
 * Tests the cache that turns text into textures: when a changing size gets a new texture, how
 * lines wrap, and how a texture is cut to its visible pixels. Requests go through Get with a
 * rising frame number, by which the cache can tell moving text from text at rest. InkBounds, which
 * finds the visible part, is also tested directly on small surfaces.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/draw/TextCache.h"
#include "engine/ui/UiSettings.h"

using namespace Engine;

namespace {

// A cache over SDL's software renderer (no video needed) with the game's default font.
class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        if (!std::filesystem::exists(UiSettings().defaultFont))
            GTEST_SKIP() << UiSettings().defaultFont << " is missing";
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        cache = std::make_unique<TextCache>(renderer, SizeHysteresis::Tuning{});
    }
    void TearDown() override {
        // This also runs after SetUp has skipped for want of the font, when all three members are
        // still null, hence the checks below. The cache is released before the renderer that owns
        // its textures.
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // The countdown's "3" at `pixels`, in a box three times its size as the ready panel has it.
    TextImage Three(int pixels) {
        // The 3 is the wrap width in multiples of the text size, so it grows with the text: 600
        // pixels at size 200.
        TextRequest r{UiSettings().defaultFont, pixels, 3, TextAlignment::Center, "3"};
        return cache->Get(r, frame++);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextCache> cache;
    int64_t frame = 0;
};

TEST_F(TextCacheTest, AZoomingTextKeepsItsTextureAndIsGivenAtTheSizeAsked) {
    TextImage first = Three(600);
    TextImage rest;
    for (int pixels = 590; pixels >= 200; pixels -= 10) {
        TextImage image = Three(pixels);
        EXPECT_EQ(image.texture, first.texture) << pixels << " pixels, still moving";
        // The image's size follows the request while its texture stays the same: at 300 pixels it
        // is half as high as at 600. The margin allows for rounding.
        EXPECT_NEAR(image.height, first.height * pixels / 600.0, 1.5);
    }
    for (int i = 0; i <= SizeHysteresis::Tuning{}.restFrames; ++i) rest = Three(200);
    EXPECT_NE(rest.texture, first.texture) << "at rest it gets its own size";
    // One texture for 600 and one for 200; the 39 sizes between them made none.
    EXPECT_EQ(cache->GetStats().made, 2u);
    int w = 0, h = 0;
    SDL_QueryTexture(rest.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, rest.width);
    EXPECT_EQ(h, rest.height);
}

TEST_F(TextCacheTest, ALineThatFitsIsRenderedTightAndALongOneIsWrapped) {
    TextImage three = Three(200);
    EXPECT_LT(three.width, 200) << "not the 600 pixels of its wrap width";
    TextRequest lines{UiSettings().defaultFont, 60, 5, TextAlignment::Left, "snow and more snow and stars"};
    TextImage wrapped = cache->Get(lines, frame++);
    EXPECT_LE(wrapped.width, 300);
    EXPECT_GT(wrapped.height, 100) << "more than one line";
}

TEST_F(TextCacheTest, ATextsTextureIsCutToItsInkAndPlacedWhereItSitsInItsLineBox) {
    TextImage three = Three(200);
    ASSERT_NE(three.texture, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(three.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, three.width);
    EXPECT_EQ(h, three.height);
    EXPECT_LT(three.height, three.boxHeight * 0.85) << "the font's room above and below the figure is left out";
    EXPECT_GT(three.top, 0);
    EXPECT_LE(three.left + three.width, three.boxWidth);
    EXPECT_LE(three.top + three.height, three.boxHeight);
    // Memory is counted for the cut texture at 4 bytes a pixel, not for the larger line box.
    EXPECT_EQ(cache->GetStats().bytes, int64_t{three.width} * three.height * 4);
    TextRequest spaces{UiSettings().defaultFont, 60, 0, TextAlignment::Center, "   "};
    // A null texture is a normal result here, so callers have to accept it.
    EXPECT_EQ(cache->Get(spaces, frame++).texture, nullptr) << "no ink, nothing to draw";
}

TEST(TextInkTest, TheInkIsEveryPixelThatIsNotFullyTransparent) {
    struct Case {
        std::vector<std::pair<int, int>> inked;  // x, y on an 8 x 6 picture
        PixelRect ink;
    };
    // Both end pixels count: ink at x 1 and 6 is 6 wide, and at y 0 and 4 it is 5 high.
    const Case cases[] = {
        {{}, {}},
        {{{3, 2}}, {3, 2, 1, 1}},
        {{{1, 4}, {6, 0}}, {1, 0, 6, 5}},
        {{{0, 0}, {7, 5}}, {0, 0, 8, 6}},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, 0x00ffffff);  // white, fully transparent: as SDL_ttf leaves the room around letters
        for (auto [x, y] : c.inked) {
            SDL_Rect px{x, y, 1, 1};
            // An alpha of 1 out of 255 is the faintest a pixel can have and still count as ink.
            SDL_FillRect(s, &px, 0x01ffffff);
        }
        PixelRect ink = TextCache::InkBounds(*s);
        SDL_FreeSurface(s);
        // Emptiness is compared first because the position of an empty rectangle is left open.
        EXPECT_EQ(ink.Empty(), c.ink.Empty()) << c.inked.size() << " inked";
        if (!c.ink.Empty()) {
            EXPECT_EQ(ink.x, c.ink.x);
            EXPECT_EQ(ink.y, c.ink.y);
            EXPECT_EQ(ink.w, c.ink.w);
            EXPECT_EQ(ink.h, c.ink.h);
        }
    }
}

}  // namespace
