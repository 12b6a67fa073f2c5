#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/RasterCache.h"
#include "engine/draw/SdlRenderer.h"
#include "engine/draw/Sprite.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// SDL's software renderer into a 960 x 540 surface (no video needed).
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_ARGB8888);
        native = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(native, nullptr);
        renderer = std::make_unique<SdlRenderer>(native);
        fs::path file = fs::temp_directory_path() / ("pomko-renderer-" + std::to_string(::getpid()) + ".svg");
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">)"
                               R"(<circle cx="100" cy="100" r="90" fill="#e63946"/></svg>)";
        sprite = Sprite::FromFile("ball", file.string());
        ASSERT_NE(sprite, nullptr);
    }
    void TearDown() override {
        renderer.reset();
        if (native) SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
    }
    // One frame drawing the sprite at `width` pixels wide; the texture's size.
    PixelSize Frame(float width) {
        renderer->BeginFrame(Color::Black());
        SDL_Texture* t = renderer->SpriteTexture(*sprite, {width, width / 2});
        PixelSize size;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &size.x, &size.y);
        renderer->EndFrame();
        return size;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* native = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::shared_ptr<Sprite> sprite;
};

TEST_F(SdlRendererTest, APopInMakesTwoTexturesAndRestsOnTheDrawnSize) {
    // Half the screen's height at rest (the sprite's native size on this screen), in 0.3 s at
    // 60 frames a second with an overshooting ease, then a second at rest.
    PixelSize last;
    for (int i = 1; i <= 18; ++i) {
        float t = static_cast<float>(i) / 18 - 1;
        last = Frame(200 * (1 + t * t * (2.70158f * t + 1.70158f)));
    }
    for (int i = 0; i < 60; ++i) last = Frame(200);
    EXPECT_EQ(last.x, 200);
    EXPECT_NEAR(last.y, 100, 1) << "the short side may round either way";
    EXPECT_LE(renderer->SpriteTextureStats().made, 2u);
    EXPECT_EQ(renderer->CachedSpriteTextures(), 1u) << "the first one went once the size settled";
}

TEST_F(SdlRendererTest, ADrawLargerThanTheScreenIsRasterisedAtTheScreensSize) {
    PixelSize last;
    for (int i = 0; i < 20; ++i) last = Frame(3000);
    EXPECT_EQ(last, (PixelSize{1080, 540}));
}

// A draw held back for its pictures (a new screen) lets the large textures it did not draw go at
// once, and the others once nothing has drawn them for half a second.
TEST_F(SdlRendererTest, WhatAHeldDrawDidNotDrawGoesLargeAtOnceTheRestAfterHalfASecond) {
    fs::path file = fs::temp_directory_path() / ("pomko-renderer-dot-" + std::to_string(::getpid()) + ".svg");
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                           R"(<rect width="40" height="40" fill="#2a9d8f"/><circle cx="20" cy="20" r="9"/></svg>)";
    auto dot = Sprite::FromFile("dot", file.string());
    fs::remove(file);
    ASSERT_NE(dot, nullptr);
    // A quarter of this 960 x 540 screen is 129,600 pixels: the ball at 600 x 300 is large.
    auto frame = [&](bool ball, bool small) {
        renderer->BeginFrame(Color::Black());
        if (ball) {
            EXPECT_NE(renderer->SpriteTexture(*sprite, {600, 300}), nullptr);
        }
        if (small) {
            EXPECT_NE(renderer->SpriteTexture(*dot, {100, 100}), nullptr);
        }
        renderer->EndFrame();
    };
    frame(true, true);
    frame(true, false);
    renderer->DrawHeld();
    EXPECT_EQ(renderer->CachedSpriteTextures(), 2u) << "the large one was drawn, the small one is small";
    frame(false, true);
    renderer->DrawHeld();
    EXPECT_EQ(renderer->CachedSpriteTextures(), 1u);
    frame(true, true);
    EXPECT_EQ(renderer->SpriteTextureStats().made, 3u) << "it comes back when drawn again";

    struct Case {
        bool drawnAfterTheHeldDraw;
        size_t heldAfterASecond;
    };
    for (Case c : {Case{false, 1}, Case{true, 2}}) {
        frame(true, true);
        frame(true, false);
        renderer->DrawHeld();
        frame(true, c.drawnAfterTheHeldDraw);
        for (int i = 0; i < 60; ++i) frame(true, false);
        EXPECT_EQ(renderer->CachedSpriteTextures(), c.heldAfterASecond) << "drawn again: " << c.drawnAfterTheHeldDraw;
    }
}

// A draw held back for a backdrop (a picture of a quarter of the screen or more) is a whole new
// screen: everything it did not draw goes at once. One held back for a small picture keeps what
// it did not draw for half a second.
TEST_F(SdlRendererTest, ADrawHeldForABackdropLetsEverythingItDidNotDrawGoAtOnce) {
    World world(WorldOptions{.assetsDir = "", .dataDir = "", .logToFile = false});
    RasterCache& cache = world.System<RasterCache>();
    cache.SetAsyncDraws(true);
    struct Case {
        float waitedFor;  // the width of the picture the held draw waits for
        size_t heldAfter;
    };
    for (Case c : {Case{100, 1}, Case{800, 0}}) {
        // A sprite of its own for each case: one with a texture already draws with it meanwhile.
        fs::path file = fs::temp_directory_path() / ("pomko-renderer-box-" + std::to_string(::getpid()) + ".svg");
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                               R"(<rect width="30" height="40" fill="#264653"/><circle cx="20" cy="20" r="9"/></svg>)";
        auto box = Sprite::FromFile("box" + std::to_string(static_cast<int>(c.waitedFor)), file.string());
        fs::remove(file);
        ASSERT_NE(box, nullptr);
        // The ball drawn small and made before: a texture of the screen before.
        for (bool made = false; !made;) {
            renderer->BeginFrame(Color::Black());
            made = renderer->SpriteTexture(*sprite, {100, 50}) != nullptr;
            renderer->EndFrame();
            cache.WaitForWorkers();
            world.Frame(1.0 / 60);
        }
        renderer->BeginFrame(Color::Black());
        EXPECT_EQ(renderer->SpriteTexture(*box, {c.waitedFor, c.waitedFor}), nullptr) << "its picture is being made";
        renderer->EndFrame();
        renderer->DrawHeld();
        EXPECT_EQ(renderer->CachedSpriteTextures(), c.heldAfter) << "waiting for " << c.waitedFor << " pixels";
        cache.WaitForWorkers();
        world.Frame(1.0 / 60);
        for (int i = 0; i < 60; ++i) {
            renderer->BeginFrame(Color::Black());
            renderer->SpriteTexture(*box, {c.waitedFor, c.waitedFor});
            renderer->EndFrame();
        }
        EXPECT_EQ(renderer->CachedSpriteTextures(), 1u) << "half a second later only the new screen's is held";
    }
}

}  // namespace
