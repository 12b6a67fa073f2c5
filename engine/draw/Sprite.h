#pragma once
// A picture resource: assets/sprites/<area>/<name>.svg (or .png), loaded by name ("demo/button_play").
//
// An SVG is rasterised by the renderer at the pixel size it is drawn at, rounded up to a size
// bucket (steps of about 19 %) so that a scale tween does not rasterise it again every frame; the
// renderer caches one texture per (sprite, bucket). A PNG is used at its own pixel size.
// The native size (canvas units: 1 SVG unit or 1 PNG pixel = 1 canvas unit) is read from the
// file's header without rasterising anything, so headless runs know it too.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

// The renderer's pixel picture; only engine/draw reaches SDL's own header.
struct SDL_Surface;

namespace Engine {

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
    // side rounded up to its bucket (at most 4096). PNGs always give their own size.
    PixelSize RasterSize(Vec2 pixelSize) const;
    // A new surface of the picture of exactly `size` pixels (stretched to it when the size is not
    // in the native aspect); the caller frees it. Null on failure.
    SDL_Surface* Rasterise(PixelSize size) const;

    // The bucket a length of `pixels` falls in: 16 x 2^(k/4) rounded up, k >= 0.
    static int BucketLength(float pixels);
    static constexpr int kMaxRasterSize = 4096;

private:
    std::string name;
    std::string path;
    Format format;
    Vec2 nativeSize;
    std::string svgText;
    uint64_t id;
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
