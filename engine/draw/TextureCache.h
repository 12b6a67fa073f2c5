#pragma once
// Sprite textures of one SDL_Renderer, one per (sprite, raster size), dropped when unused for a
// while. A picture that cannot be rasterised is remembered as missing so it is not tried again.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/core/Math.h"

namespace Engine {

class Sprite;
struct PixelSize;

class TextureCache {
public:
    // Textures are made on `renderer`, which must outlive the cache.
    explicit TextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of `sprite` rasterised at `size` pixels; null when it cannot be made.
    SDL_Texture* Get(const Sprite& sprite, PixelSize size, int64_t frame);
    // Destroys textures last used before frame - maxAge.
    void Evict(int64_t frame, int64_t maxAge);
    size_t Count() const { return entries.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
    };
    SDL_Renderer* renderer;
    std::unordered_map<uint64_t, Entry> entries;
};

}  // namespace Engine
