#pragma once
// Where the pixels of a picture kept in the raster folder are in their entry, once a worker has
// checked them: a large picture goes from the file straight to its texture a slice at a time
// (UploadKept), instead of being read whole into memory first. A texture's storage is taken whole
// when it is made, so a picture whole in memory beside it doubles a new backdrop's cost.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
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

// Reads kept pixels a few rows at a time, in order.
class KeptPixelReader {
public:
    // False (with why in `damaged`) when the file is gone or changed since its pixels were checked.
    bool Open(const KeptPixels& pixels, std::string& damaged);
    // The next `rows` rows into `out`, which holds rows * width * 4 bytes.
    bool Read(void* out, int rows);
    // True when every row was read; else `damaged` says why.
    bool Finish(std::string& damaged) const;

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file;
    KeptPixels pixels;
    int rowsRead = 0;
    bool shortRead = false;
};

}  // namespace Engine
