/*
 * Draws a small scene for real and checks pixels of the saved picture. The fixture places a red
 * sprite in the middle, a plain blue image on the left and a large text above. One test opens an
 * offscreen display at half size, runs a frame and presents it; the other opens no display surface
 * and lets the screenshot do the drawing. Both read the PNG back from disk, so saving is tested
 * along with drawing.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSettings.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// These draw for real (SDL's software renderer into memory), so they stay few.
class OffscreenDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        dir = fs::temp_directory_path() / ("pomko-offscreen-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sprites" / "demo");
        std::ofstream(dir / "sprites" / "demo" / "red.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#ff0000"/></svg>)";
        world = std::make_unique<World>(WorldOptions{.assetsDir = dir.string(), .dataDir = "", .logToFile = false});
        GameObject* canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        Add(canvas, {0, 0}, {200, 200})->SetSprite(Sprite::Load("demo/red"));
        // No sprite is set, so the image is a plain block of its colour.
        Add(canvas, {-700, 0}, {100, 100})->color = {0, 0, 1, 1};
        GameObject* label = world->CreateObject("Label", canvas, true);
        label->SetSizeDelta({600, 200});
        label->SetAnchoredPosition({0, 400});
        auto* text = label->AddComponent<Text>();
        text->SetText("Hello");
        text->fontSize = 120;
    }
    Image* Add(GameObject* parent, Vec2 at, Vec2 size) {
        GameObject* go = world->CreateObject("Image", parent, true);
        go->SetSizeDelta(size);
        go->SetAnchoredPosition(at);
        return go->AddComponent<Image>();
    }
    // The pixel at canvas point `c` of a screenshot of `width` x 1080 x scale.
    static SDL_Color PixelAt(SDL_Surface* s, Vec2 canvas) {
        // Canvas points count from the centre with y up, pixels from the top left with y down. At
        // 960 x 540 the factor is 0.5, so (-700, 0) becomes pixel (480 - 350, 270) = (130, 270).
        float k = static_cast<float>(s->h) / 1080.0f;
        int x = static_cast<int>(static_cast<float>(s->w) / 2 + canvas.x * k);
        int y = static_cast<int>(static_cast<float>(s->h) / 2 - canvas.y * k);
        // A loaded PNG may have another pixel layout. After this conversion the bytes are red,
        // green, blue and alpha in that order on any platform.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        // Rows are stepped by pitch, which is in bytes and may include padding at the end of a
        // row.
        auto* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        SDL_Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        return c;
    }
    // Whether any pixel of the box around canvas point `c` is bright.
    static bool AnyBright(SDL_Surface* s, Vec2 from, Vec2 to) {
        // Steps of 4 canvas units are 2 pixels at half size, fine enough to hit the strokes of 120
        // unit text.
        for (float x = from.x; x <= to.x; x += 4)
            for (float y = from.y; y <= to.y; y += 4)
                if (PixelAt(s, {x, y}).r > 200) return true;
        return false;
    }

    fs::path dir;
    std::unique_ptr<World> world;
};

TEST_F(OffscreenDisplay, ScreenshotShowsSpritesColoursAndText) {
    auto& display = world->System<Display>();
    ASSERT_TRUE(display.Open({.mode = DisplayMode::Offscreen, .width = 960, .height = 540}));
    // Opening the display also tells the application its screen size.
    EXPECT_EQ(world->App().screenWidth, 960);
    // The frame runs before Present, so the objects made in SetUp have been updated once when they
    // are drawn.
    world->Frame(1.0 / 60.0);
    display.Present();
    // The shots folder does not exist yet, so saving has to create it.
    fs::path png = dir / "shots" / "frame.png";
    ASSERT_TRUE(display.SaveScreenshot(png.string()));
    SDL_Surface* shot = IMG_Load(png.string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 960);
    // The third point, pixel (730, 420), lies clear of every object and so shows the black
    // background.
    SDL_Color centre = PixelAt(shot, {0, 0}), left = PixelAt(shot, {-700, 0}), empty = PixelAt(shot, {500, -300});
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(left.b, 255);
    EXPECT_EQ(empty.r + empty.g + empty.b, 0);
    // The text's white strokes; the default font comes from Debian's fonts-comfortaa.
    if (fs::exists(UiSettings().defaultFont)) EXPECT_TRUE(AnyBright(shot, {-250, 350}, {250, 450}));
    else std::cout << "[   NOTE   ] text not checked: " << UiSettings().defaultFont << " is not installed\n";
    SDL_FreeSurface(shot);
}

TEST_F(OffscreenDisplay, HeadlessScreenshotDrawsAtTheScreenSize) {
    auto& display = world->System<Display>();
    // In this mode there is still a screen size, and the screenshot must come out at that size.
    ASSERT_TRUE(display.Open({.mode = DisplayMode::None, .width = 1440, .height = 1080}));
    fs::path png = dir / "headless.png";
    // Neither Frame nor Present was called, so the picture has to be drawn by this call itself.
    ASSERT_TRUE(display.SaveScreenshot(png.string()));
    SDL_Surface* shot = IMG_Load(png.string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1440);
    // The centre is pixel (720, 540), inside the red sprite.
    EXPECT_EQ(PixelAt(shot, {0, 0}).r, 255);
    SDL_FreeSurface(shot);
}

}  // namespace
