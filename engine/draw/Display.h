#pragma once
// Where the world is shown: a window, an offscreen picture, or nothing (headless tests).
// world.System<Display>() reaches it. The app's loop:
//
//     auto& display = world.System<Engine::Display>();
//     display.Open({.mode = Engine::DisplayMode::Window, .width = 1280, .height = 720});
//     Engine::RealClock clock;
//     while (!world.App().QuitRequested() && display.PumpEvents()) {
//         world.Frame(clock.NextFrameSeconds());
//         display.Present();
//     }
//
// What is drawn comes from the world's ScreenPainter systems (the canvases, once a Canvas exists).
// None draws nothing and starts no SDL video at all; SaveScreenshot still works in every mode
// (without a picture it draws once into a temporary offscreen one of the screen's size).
// Offscreen needs no video driver (software renderer into memory). Window: resizable, any aspect
// from 4:3 to 21:9 (bars beyond), the canvas height (1080 units) fits the window's height.

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace Engine {

class DisplayBackend;

enum class DisplayMode { None, Offscreen, Window };

struct DisplayOptions {
    DisplayMode mode = DisplayMode::None;
    int width = 1920;   // pixels
    int height = 1080;  // pixels
    std::string title;  // the window's title; the app names itself
};

class Display : public WorldSystem {
public:
    explicit Display(World& world);
    ~Display() override;

    // Opens (or re-opens) the display; App().screenWidth/Height become its size. False (and one
    // log line) when the window or picture cannot be made; the display is then None.
    bool Open(const DisplayOptions& options);
    void Close();
    // SDL events -> Input (pointer samples for the next frame); false once the window was closed.
    bool PumpEvents();
    // Draws the world's painters and shows them. In a window, then waits so that frames come at
    // App().targetFrameRate (60 when it is -1), and follows App().sleepTimeout.
    void Present();
    // Draws the current state and writes it as a PNG (folders are created). False on failure.
    bool SaveScreenshot(const std::string& pngPath);
    // Walks the world's painters as a window of width x height pixels with an accelerated renderer
    // would draw them, drawing nothing, so that the pictures they need start on the raster workers
    // (RasterCache async draws) before any window exists: the same pictures at the same sizes as
    // that window's first draw takes. Texts and flat colours are left alone. Returns how many
    // pictures were asked for (0: nothing to show yet).
    int AskForPictures(int width, int height);

    // Screen pixels of the drawing area.
    int Width() const;
    int Height() const;
    DisplayMode Mode() const { return mode; }
    // The renderer's name ("opengl", "software", "offscreen software"), or "none".
    std::string RendererName() const;

    // Fills the drawing area before the canvases are drawn.
    Color clearColor = Color::Black();

private:
    void DrawTo(DisplayBackend& backend);
    void Pace();
    void PublishSize();

    World& world;
    DisplayMode mode = DisplayMode::None;
    DisplayOptions options;
    std::unique_ptr<DisplayBackend> backend;
    std::chrono::steady_clock::time_point nextFrame{};
};

}  // namespace Engine
