/*
 * Holds run-time pixels and one rectangle that grows to cover each marked change until the
 * renderer clears it, and converts sprites into the same RGBA byte layout. The whole picture
 * starts dirty, so the first upload carries all of it.
 */
#include "engine/draw/StreamingTexture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace Engine {

namespace {
std::atomic<uint64_t> nextId{1};
}

// The result also covers the gap between the two: {0, 0, 10, 10} and {20, 5, 5, 5} give {0, 0, 25,
// 10}.
PixelRect PixelRect::United(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// {-5, 2, 10, 4} in a 100x100 picture becomes {0, 2, 5, 4}.
PixelRect PixelRect::Clipped(int width, int height) const {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

StreamingTexture::StreamingTexture(int w, int h)
    : width(std::max(1, w)),
      height(std::max(1, h)),
      id(nextId++),
      pixels(std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0)) {
    MarkAllDirty();
}

void StreamingTexture::MarkDirty(PixelRect rect) { dirty = dirty.United(rect.Clipped(width, height)); }

bool StreamingTexture::RasteriseRgba(const Sprite& sprite, int w, int h, std::vector<uint8_t>& out) {
    SDL_Surface* raw = sprite.Rasterise({w, h});
    if (!raw) return false;
    // ABGR8888 names channels from the high byte down, so a little-endian machine stores them as
    // R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        Log::Errorf("Sprite \"{}\" could not be converted for a written picture: {}", sprite.Name(), SDL_GetError());
        return false;
    }
    out.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    int rows = std::min(h, rgba->h), bytes = std::min(w, rgba->w) * 4;
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may be wider than its pixels.
    for (int y = 0; y < rows; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch, bytes,
                    out.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace Engine
