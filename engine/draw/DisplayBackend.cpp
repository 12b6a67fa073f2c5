#include "engine/draw/DisplayBackend.h"

#include "engine/core/Log.h"
#include "engine/draw/SdlRenderer.h"

namespace Engine {

SDL_Surface* DisplayBackend::ReadPixels() {
    SdlRenderer& r = Renderer();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, r.Width(), r.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    // Read inside the drawing area (the viewport), not the letterbox bars around it.
    SDL_Rect area{0, 0, r.Width(), r.Height()};
    if (SDL_RenderReadPixels(r.Native(), &area, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        Log::Errorf("The picture cannot be read back: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace Engine
