/*
 * Builds a texture from a kept file of raw pixel rows without holding the whole picture in memory.
 * UploadKept first makes sure the renderer takes the format, then that the file is unchanged, and
 * only then creates the texture and fills it from top to bottom. A failure at any step gives null
 * and leaves no half-filled texture behind.
 */
#include "engine/draw/TextureUpload.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace Engine {

namespace {

// Asked beforehand because SDL_CreateTexture also accepts formats the renderer does not list, and
// then converts the pixels on each update.
bool Supported(SDL_Renderer* renderer, uint32_t format) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, format) !=
           info.texture_formats + info.num_texture_formats;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The entry's file at its first row, when it is still as it was when its pixels were checked.
std::unique_ptr<std::FILE, FileCloser> OpenUnchanged(const KeptPixels& pixels, std::string& damaged) {
    std::error_code sizeError, timeError;
    uintmax_t length = std::filesystem::file_size(pixels.file, sizeError);
    auto time = std::filesystem::last_write_time(pixels.file, timeError);
    if (sizeError || timeError) {
        damaged = "gone since it was checked";
        return nullptr;
    }
    // The file must be exactly its header plus the pixels, so a shorter or longer one is refused
    // before any row is read.
    if (length != pixels.offset + pixels.Bytes() || time != pixels.checkedAt) {
        damaged = "changed since it was checked";
        return nullptr;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(pixels.file.c_str(), "rb"));
    if (!file || std::fseek(file.get(), static_cast<long>(pixels.offset), SEEK_SET) != 0) {
        damaged = "it could not be opened again";
        return nullptr;
    }
    return file;
}

}  // namespace

SDL_Texture* UploadKept(SDL_Renderer* renderer, const KeptPixels& pixels, std::string& damaged) {
    if (!Supported(renderer, pixels.format)) {
        SDL_SetError("the renderer takes no textures of format %s", SDL_GetPixelFormatName(pixels.format));
        return nullptr;
    }
    auto file = OpenUnchanged(pixels, damaged);
    if (!file) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, pixels.format, SDL_TEXTUREACCESS_STATIC, pixels.size.x, pixels.size.y);
    if (!texture) return nullptr;
    const int pitch = pixels.size.x * 4;
    // At least one row, so the loop always advances even when a row is larger than a slice. Were a
    // slice 262144 bytes, a picture 1920 wide (7680 bytes a row) would go 34 rows at a time.
    const int rowsPerSlice = std::clamp(kKeptSliceBytes / pitch, 1, pixels.size.y);
    std::vector<uint8_t> slice(static_cast<size_t>(rowsPerSlice) * static_cast<size_t>(pitch));
    for (int y = 0; y < pixels.size.y; y += rowsPerSlice) {
        SDL_Rect rows{0, y, pixels.size.x, std::min(rowsPerSlice, pixels.size.y - y)};
        size_t bytes = static_cast<size_t>(rows.h) * static_cast<size_t>(pitch);
        bool read = std::fread(slice.data(), 1, bytes, file.get()) == bytes;
        // Only a short read is reported as damage; a failed update leaves its reason in
        // SDL_GetError.
        if (!read) damaged = "cut short";
        if (!read || SDL_UpdateTexture(texture, &rows, slice.data(), pitch) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
    }
    return texture;
}

}  // namespace Engine
