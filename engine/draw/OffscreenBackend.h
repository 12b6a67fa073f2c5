#pragma once
// Draws with SDL's software renderer into a surface in memory: no window, no video driver and no
// SDL video start-up needed (works with SDL_VIDEODRIVER=dummy and no X). For screenshots and tools.

#include <SDL.h>

#include <memory>

#include "engine/draw/DisplayBackend.h"
#include "engine/draw/SdlRenderer.h"

namespace Engine {

class OffscreenBackend : public DisplayBackend {
public:
    // Null (and one log line) when the surface or renderer cannot be made.
    static std::unique_ptr<OffscreenBackend> Create(int width, int height);
    ~OffscreenBackend() override;

    SdlRenderer& Renderer() override { return *renderer; }
    int Width() const override { return surface->w; }
    int Height() const override { return surface->h; }
    const char* Name() const override { return "offscreen software"; }
    SDL_Surface* DrawnSurface() override { return surface; }

private:
    OffscreenBackend() = default;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* native = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

}  // namespace Engine
