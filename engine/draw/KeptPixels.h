#pragma once
// Where the pixels of a picture kept in the raster folder are in their entry, once a worker has
// checked them: a large picture goes from the file straight to its texture a slice at a time
// (UploadKept), instead of being read whole into memory first. A texture's storage is taken whole
// when it is made, so a picture whole in memory beside it doubles a new backdrop's cost.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/draw/Sprite.h"

namespace Engine {

struct KeptPixels {
    std::string file;
    uint64_t offset = 0;  // of the first row; the rows follow without gaps, 4 bytes a pixel
    PixelSize size;
    uint32_t format = 0;  // an SDL_PIXELFORMAT_* of 4 bytes a pixel
    // The file's time when its pixels were checked against their hash (or written): the same
    // time and length later mean the same pixels, without hashing them again on the main thread.
    std::filesystem::file_time_type checkedAt;

    explicit operator bool() const { return !file.empty(); }
    uint64_t Bytes() const { return uint64_t(size.x) * uint64_t(size.y) * 4; }
};

// Kept pixels are read this many bytes at a time, to be checked or to go up to a texture.
inline constexpr int kKeptSliceBytes = 1 << 20;

}  // namespace Engine
