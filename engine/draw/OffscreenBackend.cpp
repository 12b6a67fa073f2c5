/*
 * Builds a memory surface, SDL's software renderer on it and the wrapper around that, and takes
 * them down in reverse.
 */
#include "engine/draw/OffscreenBackend.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

std::unique_ptr<OffscreenBackend> OffscreenBackend::Create(int width, int height) {
    std::unique_ptr<OffscreenBackend> b(new OffscreenBackend());
    // A size of 0x-5 becomes 1x1, and Width() and Height() report that.
    b->surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (b->surface) b->native = SDL_CreateSoftwareRenderer(b->surface);
    // Also catches a failed surface; the destructor then frees whatever was made.
    if (!b->native) {
        Log::Errorf("An offscreen picture of {}x{} cannot be made: {}", width, height, SDL_GetError());
        return nullptr;
    }
    b->renderer = std::make_unique<SdlRenderer>(b->native);
    return b;
}

OffscreenBackend::~OffscreenBackend() {
    renderer.reset();  // its textures belong to the SDL renderer
    if (native) SDL_DestroyRenderer(native);
    if (surface) SDL_FreeSurface(surface);
}

}  // namespace Engine
