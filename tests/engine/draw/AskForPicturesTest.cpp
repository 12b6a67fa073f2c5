// Pictures asked for before there is a window: the window's first draw finds them made.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/Display.h"
#include "engine/draw/RasterCache.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/draw/ScreenPainter.h"
#include "engine/draw/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class AskForPictures : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        dir = fs::temp_directory_path() / ("pomko-askpictures-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sprites" / "demo");
        // The first two pictures are curved shapes that have to be rasterised. The third is a
        // single flat colour, which takes a different path when drawn.
        std::ofstream(dir / "sprites" / "demo" / "ball.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48">)"
               R"(<circle cx="30" cy="24" r="20" fill="#d94040" stroke="#2b2233" stroke-width="3"/></svg>)";
        std::ofstream(dir / "sprites" / "demo" / "ring.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">)"
               R"(<circle cx="20" cy="20" r="15" fill="none" stroke="#3050c0" stroke-width="5"/></svg>)";
        std::ofstream(dir / "sprites" / "demo" / "red.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#ff0000"/></svg>)";
        world = std::make_unique<World>(WorldOptions{.assetsDir = dir.string(), .dataDir = "", .logToFile = false});
        // Borrowed from the World, which owns its systems. The pointer is good only until TearDown
        // resets the World.
        cache = &world->System<RasterCache>();
        cache->SetAsyncDraws(true);
        canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The World goes before its asset folder, so nothing of it is left to read from there.
        world.reset();
        fs::remove_all(dir);
    }
    void Add(const char* sprite, Vec2 at, Vec2 size) {
        GameObject* go = world->CreateObject("Image", canvas, true);
        go->SetSizeDelta(size);
        go->SetAnchoredPosition(at);
        // The sprite is set after the size and position, so the image is complete before the next
        // frame runs.
        go->AddComponent<Image>()->SetSprite(Sprite::Load(sprite));
    }
    // One draw as a window of this size with an accelerated renderer would make it (into memory);
    // whether it was whole.
    bool DrawAsWindow(int width, int height) {
        // The software renderer draws into this surface, so the surface has to outlive it and is
        // freed last.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
        bool whole = false;
        {
            // The inner scope ends this wrapper's life before the native renderer it was given is
            // destroyed below.
            SdlRenderer renderer(native, false);
            world->Render();
            renderer.BeginFrame(Color::Black());
            ScreenMapping screen(width, height);
            // Painters are found by kind, so whatever draws to the screen takes part without being
            // named here.
            for (ScreenPainter* painter : world->SystemsOfKind<ScreenPainter>()) painter->Paint(renderer, screen);
            renderer.EndFrame();
            // Closes the cache's account of this draw, so it comes after the last painter. Its
            // result says whether any picture was still missing.
            whole = cache->EndDraw(width, height);
        }
        SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
        return whole;
    }

    fs::path dir;
    std::unique_ptr<World> world;
    RasterCache* cache = nullptr;
    GameObject* canvas = nullptr;
    LogCapture log;
};

TEST_F(AskForPictures, TheWindowsFirstDrawFindsThemMade) {
    world->Frame(1.0 / 60);
    // The canvas is still empty, so there is nothing to ask for and the answer is 0.
    EXPECT_EQ(world->System<Display>().AskForPictures(1440, 1080), 0);  // nothing shown yet
    // Squashed: a window asks for the picture in its own aspect, not at the drawn size.
    Add("demo/ball", {-300, 0}, {300, 100});
    // A square picture drawn square, beside the ball, whose 64 x 48 picture is squeezed into 300 x
    // 100.
    Add("demo/ring", {300, 0}, {128, 128});
    Add("demo/red", {0, 300}, {400, 100});  // one flat colour: filled where drawn
    world->Frame(1.0 / 60);
    // Three images are shown but two pictures are asked for: the ball and the ring. The flat red
    // one needs none.
    EXPECT_EQ(world->System<Display>().AskForPictures(1440, 1080), 2);
    EXPECT_EQ(log.Count(LogLevel::Info, "Sprite textures"), 0);  // asking made none
    // Without this wait the counts below would depend on how fast the workers happen to be.
    cache->WaitForWorkers();
    // A frame runs between the workers finishing and the count, and after it both pictures are
    // ready.
    world->Frame(1.0 / 60);
    EXPECT_EQ(cache->ReadyCount(), 2u);
    // Drawn at the same 1440 x 1080 that was asked for. Another window size could need the
    // pictures at other sizes.
    EXPECT_TRUE(DrawAsWindow(1440, 1080));
    // Nothing was put off, so the first draw is already complete.
    EXPECT_EQ(cache->PendingInLastDraw(), 0);
    EXPECT_EQ(cache->ReadyCount(), 0u);  // each taken by the draw
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
