#include "engine/draw/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

std::atomic<uint64_t> nextSpriteId{1};

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// The value of attribute `key` inside the opening <svg ...> tag, or "".
std::string SvgAttribute(const std::string& tag, const std::string& key) {
    size_t pos = 0;
    while ((pos = tag.find(key, pos)) != std::string::npos) {
        bool wordStart = pos > 0 && (std::isspace(static_cast<unsigned char>(tag[pos - 1])) != 0);
        size_t eq = tag.find_first_not_of(" \t\r\n", pos + key.size());
        if (!wordStart || eq == std::string::npos || tag[eq] != '=') {
            pos += key.size();
            continue;
        }
        size_t quote = tag.find_first_of("\"'", eq);
        if (quote == std::string::npos) return "";
        size_t end = tag.find(tag[quote], quote + 1);
        return end == std::string::npos ? "" : tag.substr(quote + 1, end - quote - 1);
    }
    return "";
}

// A plain length ("260", "260px"); a percentage (the viewBox decides) gives 0. Anything else
// that is not a finite length ("abc", "nan", "1e999", "12cm") gives 0 and is named in `odd`.
float SvgLength(const std::string& value, const char* key, std::string& odd) {
    if (value.empty()) return 0;
    char* end = nullptr;
    float v = std::strtof(value.c_str(), &end);
    std::string unit(end);
    if (end != value.c_str() && unit == "%") return 0;
    if (end != value.c_str() && std::isfinite(v) && v > 0 && (unit.empty() || unit == "px")) return v;
    odd += std::string(odd.empty() ? "" : ", ") + key + "=\"" + Log::Excerpt(value, 40) + "\"";
    return 0;
}

// Fills `out` from the width and height of the <svg> tag, or its viewBox; `warning` says what
// looked wrong in a file that still gave a size.
bool SvgNativeSize(const std::string& text, Vec2& out, std::string& warning) {
    size_t start = text.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = text.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = text.substr(start, end - start);
    std::string odd;
    float w = SvgLength(SvgAttribute(tag, "width"), "width", odd);
    float h = SvgLength(SvgAttribute(tag, "height"), "height", odd);
    if (!odd.empty()) warning = "its size is not a number (" + odd + ")";
    // The rasteriser draws a cut-off file without complaint, so it is caught here.
    if (text.find("</svg>", end) == std::string::npos && text.compare(end - 1, 2, "/>") != 0)
        warning += std::string(warning.empty() ? "" : "; ") + "it has no closing </svg> (cut off?)";
    if (w <= 0 || h <= 0) {
        std::string box = SvgAttribute(tag, "viewBox");
        std::replace(box.begin(), box.end(), ',', ' ');
        std::istringstream fields(box);
        float x = 0, y = 0, bw = 0, bh = 0;
        if (fields >> x >> y >> bw >> bh) {
            w = w > 0 ? w : bw;
            h = h > 0 ? h : bh;
        }
    }
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return false;
    out = {w, h};
    return true;
}

// Width and height from a PNG's IHDR chunk.
bool PngNativeSize(const std::string& path, Vec2& out) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header)) return false;
    auto be32 = [&](int at) {
        return static_cast<uint32_t>(header[at]) << 24 | static_cast<uint32_t>(header[at + 1]) << 16 |
               static_cast<uint32_t>(header[at + 2]) << 8 | header[at + 3];
    };
    out = {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
    return out.x > 0 && out.y > 0;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

Sprite::Sprite(std::string n, std::string p, Format f, Vec2 size, std::string svg)
    : name(std::move(n)),
      path(std::move(p)),
      format(f),
      nativeSize(size),
      svgText(std::move(svg)),
      id(nextSpriteId++) {}

std::shared_ptr<Sprite> Sprite::Load(const std::string& name) {
    World* world = World::Current();
    if (!world || name.empty()) return nullptr;
    return world->GetResources().LoadCustom<Sprite>("sprites", name,
                                                    [&name](const std::string& file) { return FromFile(name, file); });
}

std::shared_ptr<Sprite> Sprite::FromFile(const std::string& name, const std::string& path) {
    Vec2 size;
    if (EndsWith(path, ".png")) {
        if (PngNativeSize(path, size)) return std::make_shared<Sprite>(name, path, Format::Png, size, "");
        Log::Errorf("Sprite \"{}\" is not a readable PNG: {}", name, path);
        return nullptr;
    }
    std::string text;
    std::string warning;
    if (!ReadFile(path, text) || !SvgNativeSize(text, size, warning)) {
        Log::Errorf("Sprite \"{}\" has no readable SVG width and height: {}", name, path);
        return nullptr;
    }
    if (!warning.empty()) Log::Warningf("Sprite \"{}\" in {}: {}", name, path, warning);
    return std::make_shared<Sprite>(name, path, Format::Svg, size, std::move(text));
}

int Sprite::BucketLength(float pixels) {
    if (!(pixels > 16)) return 16;
    int k = static_cast<int>(std::ceil(4.0 * std::log2(pixels / 16.0) - 1e-6));
    int length = static_cast<int>(std::ceil(16.0 * std::pow(2.0, k / 4.0) - 1e-3));
    return std::min(length, kMaxRasterSize);
}

PixelSize Sprite::RasterSize(Vec2 pixelSize) const {
    if (format == Format::Png) return {static_cast<int>(nativeSize.x), static_cast<int>(nativeSize.y)};
    bool wide = nativeSize.x >= nativeSize.y;
    float longest = wide ? pixelSize.x : pixelSize.y;
    // A squashed draw (a turned door) asks for its longer side in the native aspect.
    float other = wide ? pixelSize.y * nativeSize.x / nativeSize.y : pixelSize.x * nativeSize.y / nativeSize.x;
    int length = BucketLength(std::max(longest, other));
    int shortSide = std::max(
        1, static_cast<int>(std::lround(length * (wide ? nativeSize.y / nativeSize.x : nativeSize.x / nativeSize.y))));
    return wide ? PixelSize{length, shortSide} : PixelSize{shortSide, length};
}

SDL_Surface* Sprite::Rasterise(PixelSize size) const {
    size = {std::clamp(size.x, 1, kMaxRasterSize), std::clamp(size.y, 1, kMaxRasterSize)};
    SDL_Surface* surface = nullptr;
    if (format == Format::Png) {
        surface = IMG_Load(path.c_str());
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
        // The rasteriser keeps the picture's aspect and fits it inside the size asked.
        surface = IMG_LoadSizedSVG_RW(rw, size.x, size.y);
        SDL_RWclose(rw);
    }
    if (!surface) {
        Log::Errorf("Sprite \"{}\" could not be rasterised: {}", name, IMG_GetError());
        return nullptr;
    }
    if (surface->w == size.x && surface->h == size.y) return surface;
    // Off by rounding, or another aspect: stretch once here rather than at every draw.
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (exact) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(surface, nullptr, exact, nullptr);
    }
    SDL_FreeSurface(surface);
    return exact;
}

void FieldTraits<std::shared_ptr<Sprite>>::FromJson(std::shared_ptr<Sprite>& s, const nlohmann::json& j,
                                                    LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        s.reset();
        return;
    }
    if (!j.is_string()) {
        ctx.Warn("a sprite is written as its name");
        return;
    }
    s = Sprite::Load(j.get<std::string>());
}

}  // namespace Engine
