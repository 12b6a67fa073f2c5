#include "engine/draw/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/draw/Sprite.h"

namespace Engine {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, PixelSize size, int64_t frame) {
    uint64_t key =
        sprite.Id() << 26 | static_cast<uint64_t>(size.x & 0x1fff) << 13 | static_cast<uint64_t>(size.y & 0x1fff);
    auto it = entries.find(key);
    if (it != entries.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    Entry entry{nullptr, frame};
    bool pending = false;
    SDL_Surface* surface = sprite.RasteriseForDraw(size, pending);
    if (pending) return nullptr;  // still being made: asked again at a later draw
    if (surface) {
        entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        } else {
            Log::Errorf("Sprite \"{}\" could not become a texture: {}", sprite.Name(), SDL_GetError());
        }
    }
    entries.emplace(key, entry);
    return entry.texture;
}

void TextureCache::Evict(int64_t frame, int64_t maxAge) {
    for (auto it = entries.begin(); it != entries.end();) {
        // Missing pictures stay remembered, so that their log line is not repeated.
        if (it->second.texture && it->second.lastUsed < frame - maxAge) {
            SDL_DestroyTexture(it->second.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
