#include "engine/draw/TextureUpload.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine {

namespace {

constexpr int kSliceBytes = 1 << 20;

bool Supported(SDL_Renderer* renderer, uint32_t format) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, format) !=
           info.texture_formats + info.num_texture_formats;
}

}  // namespace

SDL_Texture* UploadKept(SDL_Renderer* renderer, const KeptPixels& pixels, std::string& damaged) {
    if (!Supported(renderer, pixels.format)) {
        SDL_SetError("the renderer takes no textures of format %s", SDL_GetPixelFormatName(pixels.format));
        return nullptr;
    }
    KeptPixelReader reader;
    if (!reader.Open(pixels, damaged)) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, pixels.format, SDL_TEXTUREACCESS_STATIC, pixels.size.x, pixels.size.y);
    if (!texture) return nullptr;
    const int pitch = pixels.size.x * 4;
    const int rowsPerSlice = std::clamp(kSliceBytes / pitch, 1, pixels.size.y);
    std::vector<uint8_t> slice(static_cast<size_t>(rowsPerSlice) * static_cast<size_t>(pitch));
    for (int y = 0; y < pixels.size.y; y += rowsPerSlice) {
        SDL_Rect rows{0, y, pixels.size.x, std::min(rowsPerSlice, pixels.size.y - y)};
        if (!reader.Read(slice.data(), rows.h)) break;  // Finish tells
        if (SDL_UpdateTexture(texture, &rows, slice.data(), pitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
    }
    if (!reader.Finish(damaged)) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace Engine
