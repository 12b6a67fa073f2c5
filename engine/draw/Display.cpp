/*
 * Draws the world through one backend, a window or an offscreen surface, which is null when
 * nothing is open. Present runs the Render phase, lets the painters draw unless the raster cache
 * holds the picture back, and in window mode sleeps to keep the frame rate. SaveScreenshot uses
 * the same drawing path and makes a temporary backend when there is none. AskForPictures runs the
 * painters without showing anything, so that the pictures they need are requested ahead of time.
 */
#include "engine/draw/Display.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/draw/DisplayBackend.h"
#include "engine/draw/OffscreenBackend.h"
#include "engine/draw/RasterCache.h"
#include "engine/draw/Renderer.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/draw/ScreenPainter.h"
#include "engine/draw/SdlRenderer.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/WindowBackend.h"
#include "engine/input/Input.h"

namespace Engine {

Display::Display(World& w) : world(w) {}

Display::~Display() { Close(); }

// The old backend is closed first. When the new one cannot be made, the mode falls back to None
// and false is returned, but the size asked for is still published.
bool Display::Open(const DisplayOptions& opts) {
    Close();
    options = opts;
    switch (opts.mode) {
        case DisplayMode::None: break;
        case DisplayMode::Offscreen: backend = OffscreenBackend::Create(opts.width, opts.height); break;
        case DisplayMode::Window: backend = WindowBackend::Create(opts.title, opts.width, opts.height); break;
    }
    bool ok = opts.mode == DisplayMode::None || backend != nullptr;
    mode = ok ? opts.mode : DisplayMode::None;
    PublishSize();
    // Restarts the pacing, so time spent before opening does not count as lateness.
    nextFrame = std::chrono::steady_clock::now();
    return ok;
}

void Display::Close() {
    backend.reset();
    mode = DisplayMode::None;
}

// Without a backend the size is the one asked for, raised to at least 1.
int Display::Width() const { return backend ? backend->Width() : std::max(1, options.width); }
int Display::Height() const { return backend ? backend->Height() : std::max(1, options.height); }

std::string Display::RendererName() const { return backend ? backend->Name() : "none"; }

void Display::PublishSize() {
    world.App().screenWidth = Width();
    world.App().screenHeight = Height();
}

bool Display::PumpEvents() {
    // True means carry on, so a loop without a window is not ended by this call.
    if (!backend) return true;
    bool open = backend->PumpEvents(world.System<Input>(), world.App());
    PublishSize();  // a resized window changes the screen
    return open;
}

void Display::DrawTo(DisplayBackend& target) {
    SdlRenderer& renderer = target.Renderer();
    renderer.BeginFrame(clearColor);
    ScreenMapping screen(renderer.Width(), renderer.Height());
    // Painters run in the order their systems were created, which is therefore the drawing order.
    for (ScreenPainter* painter : world.SystemsOfKind<ScreenPainter>()) painter->Paint(renderer, screen);
    renderer.EndFrame();
}

void Display::Present() {
    world.Render();
    if (!backend) return;
    // A draw still waiting for pictures made on workers is held back for a moment: the screen keeps
    // the last whole picture instead of showing one with pieces missing. Until another picture
    // arrives, drawing again would only take time from the workers.
    RasterCache* rasters = world.FindSystem<RasterCache>();
    if (!rasters || rasters->DrawWanted()) {
        DrawTo(*backend);
        if (!rasters || rasters->EndDraw(Width(), Height())) backend->Show();
        else backend->Renderer().DrawHeld();
        if (rasters) rasters->MarkShown();
    }
    // Also reached when this frame drew nothing, so waiting requests still get started.
    if (rasters) rasters->StartAsked();
    if (mode == DisplayMode::Window) {
        // The cast holds because mode is Window only after WindowBackend::Create has supplied the
        // backend.
        static_cast<WindowBackend&>(*backend).ApplySleepSetting(world.App().sleepTimeout);
        Pace();
    }
}

void Display::Pace() {
    using Clock = std::chrono::steady_clock;
    // A rate of zero or less means 60, a step of about 16.7 ms.
    int rate = world.App().targetFrameRate > 0 ? world.App().targetFrameRate : 60;
    auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // The deadline moves by whole steps and not from the time of waking, so small sleep errors do
    // not add up. If the work took 5 of 16.7 ms, about 11.7 are slept.
    nextFrame += frame;
    auto now = Clock::now();
    // A late frame does not make the next ones hurry to catch up.
    if (nextFrame < now - frame) nextFrame = now;
    if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
}

namespace {

// Passes on only what asks for pictures to an SdlRenderer that draws into a surface of one pixel.
class PictureAsker : public Renderer {
public:
    // Takes the renderer's place while painters run: clips and triangles are dropped, and sprite
    // requests go on to the inner renderer and are counted.
    explicit PictureAsker(SdlRenderer& inner) : inner(inner) {}
    int Asked() const { return asked; }

    // The inner size is passed on, so painters lay out for the requested screen and not for the
    // single pixel.
    int Width() const override { return inner.Width(); }
    int Height() const override { return inner.Height(); }
    void BeginFrame(Color) override {}
    void SetClip(const SDL_Rect*) override {}
    void DrawTriangles(SDL_Texture*, const SDL_Vertex*, int, const int*, int) override {}
    SDL_Texture* SpriteTexture(const Sprite& sprite, Vec2 pixelSize) override {
        uint32_t argb = 0;
        if (sprite.IsFlatColour(argb)) return nullptr;  // filled where drawn, never made on a worker
        ++asked;
        return inner.SpriteTexture(sprite, pixelSize);
    }
    SheetImage SpriteSheet(const SheetRequest& request) override {
        ++asked;
        return inner.SpriteSheet(request);
    }
    // Text gets an empty image and is left out of the count.
    TextImage RenderText(const TextRequest&) override { return {}; }

private:
    SdlRenderer& inner;
    int asked = 0;
};

}  // namespace

// Returns the number of requests, not of distinct pictures, and 0 when the one-pixel surface or
// its renderer cannot be made.
int Display::AskForPictures(int width, int height) {
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* native = pixel ? SDL_CreateSoftwareRenderer(pixel) : nullptr;
    int asked = 0;
    if (native) {
        // Sized and grouped as by an accelerated renderer, whatever this one is.
        SdlRenderer sizes(native, false);
        sizes.SetViewport({0, 0, std::max(1, width), std::max(1, height)});
        PictureAsker asker(sizes);
        ScreenMapping screen(sizes.Width(), sizes.Height());
        world.Render();
        for (ScreenPainter* painter : world.SystemsOfKind<ScreenPainter>()) painter->Paint(asker, screen);
        asked = asker.Asked();
        if (RasterCache* rasters = world.FindSystem<RasterCache>()) rasters->StartAsked();
    }
    // The SdlRenderer using it has already left its scope. The native renderer goes before the
    // surface it draws into.
    if (native) SDL_DestroyRenderer(native);
    if (pixel) SDL_FreeSurface(pixel);
    return asked;
}

bool Display::SaveScreenshot(const std::string& pngPath) {
    std::unique_ptr<DisplayBackend> temporary;
    DisplayBackend* target = backend.get();
    if (!target) {
        // Nothing is open, so the picture is made at the size last published to the application.
        temporary = OffscreenBackend::Create(world.App().screenWidth, world.App().screenHeight);
        target = temporary.get();
    }
    if (!target) return false;
    RasterCache::SyncDraws finished(world.FindSystem<RasterCache>());
    DrawTo(*target);
    // An offscreen picture is written as it is; a window's is read back once.
    SDL_Surface* drawn = target->DrawnSurface();
    SDL_Surface* surface = drawn ? drawn : target->ReadPixels();
    if (!surface) return false;
    std::error_code ec;
    auto parent = std::filesystem::path(pngPath).parent_path();
    // A bare file name such as "shot.png" has no parent, and no folder is made.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    if (!ok) Log::Errorf("The screenshot {} cannot be written: {}", pngPath, IMG_GetError());
    // Only pixels read back belong to this function; a drawn surface stays with its backend.
    if (!drawn) SDL_FreeSurface(surface);
    return ok;
}

}  // namespace Engine
