// A Text component drawn through the SDL renderer's text cache, as the game draws it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/draw/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSettings.h"

using namespace Engine;

namespace {

TEST(TextDrawTest, ACountdownFigureZoomingOutInABoxOfNoWholeNumberOfSizesKeepsOneTexture) {
    Log::SetEchoToStderr(false);
    if (!std::filesystem::exists(UiSettings().defaultFont)) GTEST_SKIP() << UiSettings().defaultFont << " is missing";
    constexpr int kWidth = 1920, kHeight = 1080;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(native, nullptr);
    {
        SdlRenderer renderer(native);
        World world(WorldOptions{.assetsDir = "", .dataDir = "", .logToFile = false});
        GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        GameObject* go = world.CreateObject("Count", canvas, true);
        // The box is 1.37 font sizes wide: in whole pixels, its width per pixel size changes with
        // each size the zoom passes through.
        go->SetSizeDelta({411, 400});
        auto* text = go->AddComponent<Text>();
        text->fontSize = 300;
        text->SetText("3");
        // The ready panel's pop: from twice its size down to nothing, at 60 frames a second.
        for (int i = 0; i <= 60; ++i) {
            float scale = 2.0f * static_cast<float>(60 - i) / 60 + 0.01f;
            go->SetLocalScale({scale, scale, 1});
            renderer.BeginFrame(Color::Black());
            CanvasRenderer::Draw(world, renderer, ScreenMapping(kWidth, kHeight));
            renderer.EndFrame();
        }
        EXPECT_EQ(renderer.TextTextureStats().made, 1u) << "one texture, made at the largest size, serves the zoom";
    }
    SDL_DestroyRenderer(native);
    SDL_FreeSurface(surface);
}

}  // namespace
