/*
 * Reads picture sizes straight from PNG or JPEG headers and uses them to refuse oversized pictures
 * before SDL_image decodes anything. DecodeImageToPngFile then re-encodes the decoded surface to
 * disk, while ImageFileDecodes throws it away and reports only whether decoding worked.
 */
#include "engine/draw/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Resources.h"

namespace Engine {

namespace {

uint32_t Be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t Be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

bool PngSize(const unsigned char* b, size_t n, int& w, int& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 8-byte signature is followed by a 4-byte chunk length, the type at 12, the width at 16
    // and the height at 20, hence at least 24 bytes.
    if (n < 24 || std::memcmp(b, sig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    uint32_t width = Be32(b + 16), height = Be32(b + 20);
    // Larger values would not fit the int results.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

// Walks from marker to marker until a frame header gives the size, without touching compressed
// data. Running out of bytes first, or finding something other than a marker, yields false.
bool JpegSize(const unsigned char* b, size_t n, int& w, int& h) {
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    size_t i = 2;
    while (i + 4 <= n) {
        if (b[i] != 0xFF) return false;
        unsigned char marker = b[i + 1];
        // Extra 0xFF bytes may pad a marker, so step one byte and look again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone, with no length field after them.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        uint16_t length = Be16(b + i + 2);
        if (length < 2) return false;
        // C4, C8 and CC lie within the range but do not start a frame.
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (i + 9 > n) return false;
            // After the marker (2 bytes), length (2) and sample precision (1) comes the height,
            // then the width.
            h = Be16(b + i + 5);
            w = Be16(b + i + 7);
            return w > 0 && h > 0;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // puts the next marker at 20.
        i += 2 + length;
    }
    return false;
}

}  // namespace

bool ReadImageHeaderSize(const std::string& bytes, int& width, int& height) {
    auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    return PngSize(b, bytes.size(), width, height) || JpegSize(b, bytes.size(), width, height);
}

DecodedImage DecodeImageToPngFile(const std::string& bytes, const std::string& pngPath, int maxSide) {
    DecodedImage out;
    int w = 0, h = 0;
    if (!ReadImageHeaderSize(bytes, w, h)) {
        out.error = "not a PNG or JPEG picture";
        return out;
    }
    if (w > maxSide || h > maxSide) {
        out.error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
                    std::to_string(maxSide) + " x " + std::to_string(maxSide);
        return out;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, also when loading fails.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        out.error = std::string("picture does not decode: ") + IMG_GetError();
        return out;
    }
    std::string temp = pngPath + ".part";
    bool saved = IMG_SavePNG(surface, temp.c_str()) == 0;
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
    std::error_code ec;
    // Renaming only a completely saved file keeps a partial picture from appearing under pngPath.
    if (saved) std::filesystem::rename(temp, pngPath, ec);
    if (!saved || ec) {
        std::filesystem::remove(temp, ec);
        out.error = "picture could not be written";
        return out;
    }
    out.ok = true;
    return out;
}

bool ImageFileDecodes(const std::string& path, int maxSide) {
    std::string bytes;
    if (!Resources::ReadWholeFile(path, bytes)) return false;
    int w = 0, h = 0;
    if (!ReadImageHeaderSize(bytes, w, h) || w > maxSide || h > maxSide) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The full decode catches damaged picture data behind an intact header.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) return false;
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace Engine
