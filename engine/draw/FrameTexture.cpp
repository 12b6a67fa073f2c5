/*
 * Keeps the latest frame in memory and brings one SDL texture up to date on demand. SetPixels and
 * Clear raise a version, and Texture uploads only when that differs from the version last
 * uploaded, so several frames set between two draws cost one upload.
 */
#include "engine/draw/FrameTexture.h"

#include "engine/draw/SdlRenderer.h"

namespace Engine {

FrameTexture::~FrameTexture() {
    if (texture) SDL_DestroyTexture(texture);
}

void FrameTexture::SetPixels(std::vector<uint8_t> rgba, int w, int h) {
    // Unusable input leaves the previous frame and its version in place.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return;
    pixels = std::move(rgba);
    width = w;
    height = h;
    ++version;
}

void FrameTexture::Clear() {
    pixels.clear();
    width = height = 0;
    ++version;
}

SDL_Texture* FrameTexture::Texture(Renderer& renderer) {
    auto* sdl = dynamic_cast<SdlRenderer*>(&renderer);
    if (!sdl || Empty()) return nullptr;
    SDL_Renderer* native = sdl->Native();
    // A texture belongs to the SDL renderer that made it and has a fixed size.
    if (texture && (owner != native || textureWidth != width || textureHeight != height)) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (!texture) {
        texture = SDL_CreateTexture(native, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        owner = native;
        textureWidth = width;
        textureHeight = height;
        // A stored frame has version 1 or higher, so 0 forces the upload below.
        uploaded = 0;
    }
    if (uploaded != version) {
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        uploaded = version;
    }
    return texture;
}

}  // namespace Engine
