#pragma once
// A picture resource: assets/sprites/<area>/<name>.svg (or .png), loaded by name ("demo/button_play").
//
// An SVG is rasterised by the renderer at the pixel size it is drawn at (never above the screen's
// size); the renderer's texture cache lets a scale tween reuse a raster near its size instead of
// rasterising every frame (see SizeHysteresis). A PNG is used at its own pixel size.
// The native size (canvas units: 1 SVG unit or 1 PNG pixel = 1 canvas unit) is read from the
// file's header without rasterising anything, so headless runs know it too.
// When the world has a RasterCache, pictures come from it (made ahead on worker threads, or kept
// from an earlier run in the data folder) instead of being rasterised where they are drawn.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

// The renderer's pixel picture; only engine/draw reaches SDL's own header.
struct SDL_Surface;

namespace Engine {

struct KeptPixels;

// A whole number of pixels across and down.
struct PixelSize {
    int x = 0;
    int y = 0;
    bool operator==(const PixelSize&) const = default;
};

class Sprite {
public:
    enum class Format { Svg, Png };

    // The sprite of that name from the running world's resources (cached there); null and one
    // log line when there is none or it cannot be read.
    static std::shared_ptr<Sprite> Load(const std::string& name);
    // A sprite read from a file (tools and tests); null and one log line when it cannot be read.
    static std::shared_ptr<Sprite> FromFile(const std::string& name, const std::string& path);

    Sprite(std::string name, std::string path, Format format, Vec2 nativeSize, std::string svgText);

    const std::string& Name() const { return name; }
    const std::string& Path() const { return path; }
    Format GetFormat() const { return format; }
    // Width and height in canvas units.
    Vec2 NativeSize() const { return nativeSize; }
    // Unique for the process's life; texture caches key on it.
    uint64_t Id() const { return id; }

    // The pixel size a draw of `pixelSize` pixels is rasterised at: the native aspect, the longest
    // side that of the draw, rounded to a whole pixel (1 to 4096). PNGs always give their own size.
    PixelSize RasterSize(Vec2 pixelSize) const;
    // A new surface of the picture of exactly `size` pixels (stretched to it when the size is not
    // in the native aspect); the caller frees it. Null on failure (logged). Always finished: a
    // picture still being made on a worker is made here as well.
    SDL_Surface* Rasterise(PixelSize size) const;
    // For draws: like Rasterise, except that while the world's RasterCache makes pictures on its
    // workers (RasterCache::SetAsyncDraws), a picture that is not finished yet gives null with
    // `pending` set; ask again on a later frame. `pending` is false otherwise. `standIn`: the
    // caller draws another raster of the sprite meanwhile, so the draw is not missing a piece.
    // `kept`: see RasterCache::ForDraw.
    SDL_Surface* RasteriseForDraw(PixelSize size, bool& pending, bool standIn = false,
                                  KeptPixels* kept = nullptr) const;
    // Rasterises without any cache; safe on any thread. Null with `error` set on failure.
    // A large picture is made band by band (RasteriseBandInto), so that its pixels are the same
    // whether it was made here or its bands on several workers.
    SDL_Surface* RasteriseNow(PixelSize size, std::string& error) const;

    // Large SVG pictures are made in horizontal bands of whole rows, which workers can make at
    // the same time: the number of bands at `size` (1 to kMaxBands; 1 for PNGs, flat colours and
    // SVGs whose view cannot be cut). It depends only on the sprite and the size.
    int Bands(PixelSize size) const;
    // The first row and the row count of band `band` of Bands(size).
    static void BandRows(PixelSize size, int bands, int band, int& top, int& rows);
    // A new surface of `size` in the pixel format bands are put together in; null on failure.
    static SDL_Surface* NewBandedPicture(PixelSize size);
    // Rasterises band `band` of the picture at the size of `picture` (a NewBandedPicture) straight
    // into its rows. Bands of one picture may be made on different threads at once: each writes
    // only its own rows. False with `error` set on failure.
    bool RasteriseBandInto(SDL_Surface& picture, int band, std::string& error) const;

    // A hash of the file's text (SVG) or 0 (PNG): a kept picture is used only while it matches.
    uint64_t ContentHash() const { return contentHash; }
    // An SVG that is one opaque rectangle over its whole view: its pixels are that colour, so no
    // rasteriser is needed. `argb` is 0xAARRGGBB.
    bool IsFlatColour(uint32_t& argb) const;

    // The size step a length of `pixels` falls in: 16 x 2^(k/4) rounded up, k >= 0.
    static int BucketLength(float pixels);
    static constexpr int kMaxRasterSize = 4096;
    // A picture gets a band for about this many pixels, at most kMaxBands.
    static constexpr int kBandPixels = 1 << 19;
    static constexpr int kMaxBands = 4;

private:
    std::string name;
    std::string path;
    Format format;
    Vec2 nativeSize;
    std::string svgText;
    uint64_t id;
    uint64_t contentHash = 0;
    bool flat = false;
    uint32_t flatArgb = 0;
    SDL_Surface* RasteriseWhole(PixelSize size, std::string& error) const;
    void FindBandView();

    // Where the opening <svg ...> tag is and its view, for cutting bands; viewW 0: not cut.
    size_t rootTagStart = 0;
    size_t rootTagEnd = 0;
    float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    std::string rootAttributes;  // the tag's other attributes, as written
};

// A 64-bit hash of bytes (FNV-1a over 64-bit words in four lanes): file contents and kept pictures.
uint64_t HashBytes(const void* data, size_t size);

// HashBytes of bytes given a piece at a time: a picture read from a file a slice at a time.
class ByteHasher {
public:
    void Add(const void* data, size_t size);
    // HashBytes of everything added.
    uint64_t Value() const;

private:
    uint64_t lanes[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full};
    unsigned char tail[32] = {};  // bytes not yet making a whole block of four words
    size_t tailSize = 0;
    uint64_t total = 0;
};

// A sprite field is written as the sprite's name: "demo/button_play".
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
    static const char* TypeName() { return "sprite"; }
    static nlohmann::json ToJson(const std::shared_ptr<Sprite>& s, const SaveContext&) {
        return s ? nlohmann::json(s->Name()) : nlohmann::json(nullptr);
    }
    static void FromJson(std::shared_ptr<Sprite>& s, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(std::shared_ptr<Sprite>& d, const std::shared_ptr<Sprite>& s, const CloneMap&) { d = s; }
};

}  // namespace Engine
