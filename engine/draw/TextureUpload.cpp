#include "engine/draw/TextureUpload.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Engine {

namespace {

constexpr int kSliceBytes = 1 << 20;

bool Supported(SDL_Renderer* renderer, uint32_t format) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, format) !=
           info.texture_formats + info.num_texture_formats;
}

// Gives the whole pages in [from, to) back to the system; `from` is page-aligned.
void GiveBack(uintptr_t from, uintptr_t to) {
#if defined(__unix__)
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)from;
    (void)to;
#endif
}

uintptr_t PageSize() {
#if defined(__unix__)
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return page;
#else
    return 4096;
#endif
}

}  // namespace

SDL_Texture* UploadAndGiveBack(SDL_Renderer* renderer, SDL_Surface& picture) {
    int64_t bytes = int64_t{picture.h} * picture.pitch;
    // Pixels the surface does not own, or that SDL must convert, go up whole.
    if (bytes < kSlicedUploadBytes || (picture.flags & SDL_PREALLOC) || SDL_MUSTLOCK(&picture) ||
        !Supported(renderer, picture.format->format))
        return SDL_CreateTextureFromSurface(renderer, &picture);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, picture.format->format, SDL_TEXTUREACCESS_STATIC, picture.w, picture.h);
    if (!texture) return nullptr;
    auto* pixels = static_cast<uint8_t*>(picture.pixels);
    uintptr_t page = PageSize();
    // Whole pages only, from the first page boundary inside the pixels up to the last one below
    // what is up: the page holding the next slice's first row stays until that slice is up.
    uintptr_t given = (reinterpret_cast<uintptr_t>(pixels) + page - 1) & ~(page - 1);
    int rowsPerSlice = std::max(1, kSliceBytes / std::max(1, picture.pitch));
    for (int y = 0; y < picture.h; y += rowsPerSlice) {
        SDL_Rect rows{0, y, picture.w, std::min(rowsPerSlice, picture.h - y)};
        uint8_t* first = pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
        if (SDL_UpdateTexture(texture, &rows, first, picture.pitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        uintptr_t up =
            reinterpret_cast<uintptr_t>(first + static_cast<ptrdiff_t>(rows.h) * picture.pitch) & ~(page - 1);
        GiveBack(given, up);
        given = std::max(given, up);
    }
    return texture;
}

}  // namespace Engine
