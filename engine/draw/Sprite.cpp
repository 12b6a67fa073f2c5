/*
 * Turns a named PNG or SVG file into a sprite, and a sprite into SDL surfaces of a requested pixel
 * size. Loading reads the native size and, for an SVG, keeps its text, hashes it and works out
 * whether it is one flat colour or can be cut into horizontal bands. The rasterising methods only
 * read those results, so FromFile has to finish them before a sprite is handed out. Requests go
 * through the current World's RasterCache when there is one, and otherwise straight to
 * RasteriseNow, which draws the picture whole or band by band.
 */
#include "engine/draw/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/draw/RasterCache.h"

namespace Engine {

namespace {

// Handed out by an atomic post-increment, so sprites constructed at the same time on different
// threads still get different ids.
std::atomic<uint64_t> nextSpriteId{1};

// The format SDL_image rasterises SVGs in: bands are put together in it without converting.
constexpr uint32_t kBandFormat = SDL_PIXELFORMAT_RGBA32;

// The attributes of one tag ("<rect x='0' .../>" without the name), or false when it is not a
// plain list of name="value" pairs.
bool TagAttributes(const std::string& tag, std::vector<std::pair<std::string, std::string>>& out) {
    size_t i = 0;
    auto space = [&] {
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    };
    // Blanks are skipped before the first name and after each value, so trailing blanks end the
    // loop normally. An empty tag gives true with no pairs.
    for (space(); i < tag.size(); space()) {
        size_t nameStart = i;
        while (i < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[i])) || tag[i] == '-' || tag[i] == ':'))
            ++i;
        // Stops at a character that cannot start a name, such as the slash of a self-closing tag;
        // without this the loop would not advance.
        if (i == nameStart) return false;
        std::string name = tag.substr(nameStart, i - nameStart);
        space();
        if (i >= tag.size() || tag[i] != '=') return false;
        ++i;
        space();
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return false;
        // The value ends at the same kind of quote that opened it, so it may contain the other
        // kind. It is stored as written, with entities left undecoded.
        size_t end = tag.find(tag[i], i + 1);
        if (end == std::string::npos) return false;
        out.emplace_back(name, tag.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    return true;
}

// Takes only "#rgb" and "#rrggbb". Colour names and rgb() give false and leave `argb` untouched,
// so such a picture goes through the rasteriser.
bool ParseHexColour(const std::string& v, uint32_t& argb) {
    if ((v.size() != 4 && v.size() != 7) || v[0] != '#') return false;
    if (!std::all_of(v.begin() + 1, v.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    uint32_t rgb = static_cast<uint32_t>(std::strtoul(v.c_str() + 1, nullptr, 16));
    // Each digit of the short form is doubled: "#f80" reads as 0xf80, red gives 0xff0000, green
    // 0x008800, blue 0, together 0xff8800.
    if (v.size() == 4)
        rgb = ((rgb & 0xf00) << 12 | (rgb & 0xf00) << 8) | ((rgb & 0x0f0) << 8 | (rgb & 0x0f0) << 4) |
              ((rgb & 0x00f) << 4 | (rgb & 0x00f));
    argb = 0xff000000u | rgb;
    return true;
}

// True when the whole picture is one opaque rectangle from the view's corner to its size, with a
// plain colour and nothing else drawn: rasterising it gives that colour in every pixel.
bool SvgIsFlatColour(const std::string& text, Vec2 nativeSize, uint32_t& argb) {
    // A failed search passes npos on to the next step, so the one check of `close` covers all
    // three. A self-closing root has no "</svg>" and ends there too.
    size_t start = text.find("<svg");
    size_t tagEnd = start == std::string::npos ? start : text.find('>', start);
    size_t close = tagEnd == std::string::npos ? tagEnd : text.find("</svg>", tagEnd);
    if (close == std::string::npos) return false;
    std::vector<std::pair<std::string, std::string>> svg;
    if (!TagAttributes(text.substr(start + 4, tagEnd - start - 4), svg)) return false;
    // Without a viewBox one unit of the drawing is one pixel of the native size, so the rectangle
    // is measured against that.
    Vec2 view = nativeSize;
    for (auto& [key, value] : svg) {
        if (key != "viewBox") continue;
        std::string box = value;
        std::replace(box.begin(), box.end(), ',', ' ');
        std::istringstream fields(box);
        float x = 0, y = 0;
        if (!(fields >> x >> y >> view.x >> view.y) || x != 0 || y != 0) return false;
    }
    std::string body = text.substr(tagEnd + 1, close - tagEnd - 1);
    size_t first = body.find_first_not_of(" \t\r\n");
    size_t last = body.find_last_not_of(" \t\r\n");
    // The order of the tests matters: once "<rect" has matched, `last` is at least 4, so `last -
    // 1` cannot wrap below zero.
    if (first == std::string::npos || body.compare(first, 5, "<rect") != 0 || body.compare(last - 1, 2, "/>") != 0)
        return false;
    std::string rectTag = body.substr(first + 5, last - 1 - first - 5);
    // Two rectangles in a row pass the tests of the first and last characters; the brackets left
    // between them show that there is more than one element.
    if (rectTag.find('<') != std::string::npos || rectTag.find('>') != std::string::npos) return false;
    std::vector<std::pair<std::string, std::string>> rect;
    if (!TagAttributes(rectTag, rect)) return false;
    // Stays false when the rectangle has no fill attribute, so a fill left to the default is not
    // treated as flat.
    bool coloured = false;
    float w = 0, h = 0;
    for (auto& [key, value] : rect) {
        char* end = nullptr;
        float number = std::strtof(value.c_str(), &end);
        // The whole value has to be a number: "260" is plain, "260px" and "100%" are not.
        bool plain = end != value.c_str() && *end == '\0';
        // `argb` may be written here although a later attribute makes the function return false,
        // so callers must go by the result and not by the colour.
        if (key == "fill") coloured = ParseHexColour(value, argb);
        else if ((key == "x" || key == "y") && !(plain && number == 0)) return false;
        else if (key == "width") w = plain ? number : -1;  // the rasteriser reads percentages its own way
        else if (key == "height") h = plain ? number : -1;
        else if (key != "x" && key != "y") return false;  // stroke, opacity, transform, corners ...
    }
    return coloured && w == view.x && h == view.y;
}

// The value of attribute `key` inside the opening <svg ...> tag, or "".
std::string SvgAttribute(const std::string& tag, const std::string& key) {
    size_t pos = 0;
    while ((pos = tag.find(key, pos)) != std::string::npos) {
        // The key must follow a blank and be followed by "=", so looking for "width" passes over
        // "stroke-width". Blanks around the "=" are allowed.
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
    // A missing attribute arrives as "" and is not odd: the viewBox may still give the size.
    if (value.empty()) return 0;
    char* end = nullptr;
    float v = std::strtof(value.c_str(), &end);
    std::string unit(end);
    if (end != value.c_str() && unit == "%") return 0;
    if (end != value.c_str() && std::isfinite(v) && v > 0 && (unit.empty() || unit == "px")) return v;
    // Zero and negative lengths land here as well. Two odd values are joined, as in width="abc",
    // height="12cm".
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
    // Only the side that is missing is taken from the viewBox; a usable width or height is kept.
    // If the four numbers do not all parse, the missing side stays 0 and the size is refused
    // below.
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
    // Written as a negated "greater than" so that a NaN is refused along with zero and negative
    // sizes.
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return false;
    out = {w, h};
    return true;
}

// Width and height from a PNG's IHDR chunk.
bool PngNativeSize(const std::string& path, Vec2& out) {
    std::ifstream in(path, std::ios::binary);
    // The 8 signature bytes, then the first chunk's length and type (4 each), then width at 16 and
    // height at 20. A shorter file fails the read.
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header)) return false;
    // PNG numbers have their highest byte first: 00 00 01 04 is 260. Each byte is widened to
    // unsigned before its shift so that a high bit cannot run into an int's sign.
    auto be32 = [&](int at) {
        return static_cast<uint32_t>(header[at]) << 24 | static_cast<uint32_t>(header[at + 1]) << 16 |
               static_cast<uint32_t>(header[at + 2]) << 8 | header[at + 3];
    };
    out = {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
    return out.x > 0 && out.y > 0;
}

// A number as written into a band's view: enough digits that the band's rows land where they
// lie in the whole picture.
std::string SvgNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Only `s` is lowered, so `suffix` must be given in lower case: "A.PNG" ends with ".png". The
// length test keeps the backward comparison from running past the start of `s`.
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

// Null without a current World or with an empty name. The loader holds `name` by reference, so it
// has to run before this call returns.
std::shared_ptr<Sprite> Sprite::Load(const std::string& name) {
    World* world = World::Current();
    if (!world || name.empty()) return nullptr;
    return world->GetResources().LoadCustom<Sprite>("sprites", name,
                                                    [&name](const std::string& file) { return FromFile(name, file); });
}

// Any path not ending in ".png" is read as an SVG. A PNG gives only its header here and is opened
// again for its pixels by RasteriseWhole, so its file must stay in place; an SVG is drawn from the
// text kept in the sprite.
std::shared_ptr<Sprite> Sprite::FromFile(const std::string& name, const std::string& path) {
    Vec2 size;
    if (EndsWith(path, ".png")) {
        if (PngNativeSize(path, size)) return std::make_shared<Sprite>(name, path, Format::Png, size, "");
        Log::Errorf("Sprite \"{}\" is not a readable PNG: {}", name, path);
        return nullptr;
    }
    std::string text;
    std::string warning;
    if (!Resources::ReadWholeFile(path, text) || !SvgNativeSize(text, size, warning)) {
        Log::Errorf("Sprite \"{}\" has no readable SVG width and height: {}", name, path);
        return nullptr;
    }
    if (!warning.empty()) Log::Warningf("Sprite \"{}\" in {}: {}", name, path, warning);
    auto sprite = std::make_shared<Sprite>(name, path, Format::Svg, size, std::move(text));
    // `text` has been moved from, so everything from here on reads the sprite's own copy. Flatness
    // is settled first because a flat picture is filled with its colour and needs no band view.
    sprite->contentHash = HashBytes(sprite->svgText.data(), sprite->svgText.size());
    sprite->flat = SvgIsFlatColour(sprite->svgText, size, sprite->flatArgb);
    if (!sprite->flat) sprite->FindBandView();
    return sprite;
}

// Finds where the root tag lies and which view it shows, so that RasteriseBandInto can write
// another root tag in its place. The fields are set together after the last check, so a return on
// the way leaves none of them half filled.
void Sprite::FindBandView() {
    size_t start = svgText.find("<svg");
    size_t end = start == std::string::npos ? start : svgText.find('>', start);
    if (end == std::string::npos || svgText[end - 1] == '/') return;
    std::vector<std::pair<std::string, std::string>> attributes;
    if (!TagAttributes(svgText.substr(start + 4, end - start - 4), attributes)) return;
    float x = 0, y = 0, w = nativeSize.x, h = nativeSize.y;
    std::string others;
    for (auto& [key, value] : attributes) {
        if (key == "preserveAspectRatio") return;  // a view placed its own way is drawn whole
        if (key == "viewBox") {
            std::string box = value;
            std::replace(box.begin(), box.end(), ',', ' ');
            std::istringstream fields(box);
            if (!(fields >> x >> y >> w >> h) || !(w > 0 && h > 0) || !std::isfinite(x) || !std::isfinite(y)) return;
        } else if (key != "width" && key != "height") {
            // The value was read from between quotes of one kind, so it cannot hold both kinds,
            // and one is always free to wrap it again.
            char quote = value.find('"') == std::string::npos ? '"' : '\'';
            others += " " + key + "=" + quote + value + quote;
        }
    }
    // A view of another shape than the picture is centred in it: cutting it would move it.
    if (std::abs(w / h - nativeSize.x / nativeSize.y) > 1e-4f * (nativeSize.x / nativeSize.y)) return;
    rootTagStart = start;
    rootTagEnd = end;
    viewX = x;
    viewY = y;
    viewW = w;
    viewH = h;
    rootAttributes = std::move(others);
}

// `argb` is written in either case but means something only when the result is true.
bool Sprite::IsFlatColour(uint32_t& argb) const {
    argb = flatArgb;
    return flat;
}

// Rounds up to steps of a quarter of a doubling from 16, so that nearby sizes share a length: 100
// gives k = 11 and 16 * 2^2.75 = 107.6, so 108. NaN fails the comparison and gives 16.
int Sprite::BucketLength(float pixels) {
    if (!(pixels > 16)) return 16;
    // The small subtractions here and below absorb rounding errors, so that an exact step stays on
    // itself: 32 gives k = 4 and 32 again, not the next step.
    int k = static_cast<int>(std::ceil(4.0 * std::log2(pixels / 16.0) - 1e-6));
    int length = static_cast<int>(std::ceil(16.0 * std::pow(2.0, k / 4.0) - 1e-3));
    return std::min(length, kMaxRasterSize);
}

// A PNG ignores the size asked and keeps its own. For an SVG the result covers both sides of the
// draw: a 200 x 100 picture drawn at 50 x 100 compares 50 with 100 * 200 / 100 = 200 and gives 200
// x 100.
PixelSize Sprite::RasterSize(Vec2 pixelSize) const {
    if (format == Format::Png) return {static_cast<int>(nativeSize.x), static_cast<int>(nativeSize.y)};
    bool wide = nativeSize.x >= nativeSize.y;
    float longest = wide ? pixelSize.x : pixelSize.y;
    // A squashed draw (a turned door) asks for its longer side in the native aspect.
    float other = wide ? pixelSize.y * nativeSize.x / nativeSize.y : pixelSize.x * nativeSize.y / nativeSize.x;
    int length = std::clamp(static_cast<int>(std::lround(std::max(longest, other))), 1, kMaxRasterSize);
    // A very thin picture keeps one pixel: 400 x 2 at length 50 would round 0.25 down to nothing.
    int shortSide = std::max(
        1, static_cast<int>(std::lround(length * (wide ? nativeSize.y / nativeSize.x : nativeSize.x / nativeSize.y))));
    return wide ? PixelSize{length, shortSide} : PixelSize{shortSide, length};
}

// The caller owns the surface returned; on null, `error` says why. A failed band discards the
// whole picture, so a partly drawn one is not returned.
SDL_Surface* Sprite::RasteriseNow(PixelSize size, std::string& error) const {
    size = {std::clamp(size.x, 1, kMaxRasterSize), std::clamp(size.y, 1, kMaxRasterSize)};
    int bands = Bands(size);
    if (bands == 1) return RasteriseWhole(size, error);
    SDL_Surface* picture = NewBandedPicture(size);
    if (!picture) {
        error = SDL_GetError();
        return nullptr;
    }
    for (int band = 0; band < bands; ++band) {
        if (!RasteriseBandInto(*picture, band, error)) {
            SDL_FreeSurface(picture);
            return nullptr;
        }
    }
    return picture;
}

int Sprite::Bands(PixelSize size) const {
    if (viewW <= 0 || flat || format != Format::Svg) return 1;
    // Only a picture drawn in its own aspect is cut: a stretched one is made whole and stretched.
    if (std::abs(static_cast<double>(size.x) * viewH / viewW - size.y) > 1.0) return 1;
    int64_t pixels = int64_t{size.x} * size.y;
    // Dividing the height by 64 keeps each band at least 64 rows high: 200 rows give at most 3
    // bands. Small pictures come out as 0 and are raised to 1, which means drawn whole.
    return static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(pixels / kBandPixels, size.y / 64), 1, kMaxBands));
}

// A band ends exactly where the next begins, with no gap or overlap: 100 rows in 3 bands start at
// 0, 33 and 66 and have 33, 33 and 34 rows.
void Sprite::BandRows(PixelSize size, int bands, int band, int& top, int& rows) {
    top = static_cast<int>(int64_t{size.y} * band / bands);
    rows = static_cast<int>(int64_t{size.y} * (band + 1) / bands) - top;
}

// Draws the full SVG content under a new root tag whose view covers only this band's rows. The
// band count is worked out again from the picture's size, so the caller must have split the work
// by Bands() of that same size.
bool Sprite::RasteriseBandInto(SDL_Surface& picture, int band, std::string& error) const {
    PixelSize size{picture.w, picture.h};
    int bands = Bands(size);
    // The format has to match because the band is written through a surface laid over the
    // picture's own bytes in kBandFormat.
    if (picture.format->format != kBandFormat || bands == 1 || band < 0 || band >= bands) {
        error = "a band of the picture could not be put in place";
        return false;
    }
    int top = 0, rows = 0;
    BandRows(size, bands, band, top, rows);
    // One row more than the band below it (none below the last), so that rounding of the
    // rasteriser's fit never leaves the band's last row empty.
    int made = rows + (band < bands - 1 ? 1 : 0);
    // With a view 100 units high on 400 rows, a row is 0.25 units. Of 4 bands, band 1 starts at
    // row 100 and makes 101 rows, so its view starts 25 units down and is 25.25 high.
    double unitsPerRow = static_cast<double>(viewH) / size.y;
    std::string text = svgText.substr(0, rootTagStart) + "<svg" + rootAttributes + " width=\"" + SvgNumber(viewW) +
                       "\" height=\"" + SvgNumber(made * unitsPerRow) + "\" viewBox=\"" + SvgNumber(viewX) + " " +
                       SvgNumber(viewY + top * unitsPerRow) + " " + SvgNumber(viewW) + " " +
                       SvgNumber(made * unitsPerRow) + "\"" + svgText.substr(rootTagEnd);
    // The stream reads `text` in place without copying it, so the string must outlive the load.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, size.x, made);
    SDL_RWclose(rw);
    if (!drawn) {
        error = IMG_GetError();
        return false;
    }
    // Straight into the picture's own rows, through a surface of their own: a blit keeps its
    // bookkeeping in the surfaces it joins, and bands of one picture are made on several threads.
    SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<uint8_t*>(picture.pixels) + static_cast<ptrdiff_t>(top) * picture.pitch, size.x, rows, 32,
        picture.pitch, kBandFormat);
    bool placed = into != nullptr;
    if (into) {
        // Copies alpha as it is. Blending onto the empty picture would multiply the colours by
        // their alpha and darken half-transparent pixels.
        SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
        SDL_Rect source{0, 0, std::min(drawn->w, size.x), std::min(drawn->h, rows)};
        // Short by a pixel only when the rasteriser rounded down: stretched by that pixel then.
        bool whole = source.w == size.x && source.h == rows;
        placed = (whole ? SDL_BlitSurface(drawn, &source, into, nullptr)
                        : SDL_BlitScaled(drawn, &source, into, nullptr)) == 0;
        // Frees only the surface's header; the pixels belong to `picture`.
        SDL_FreeSurface(into);
    }
    if (!placed) error = SDL_GetError();
    SDL_FreeSurface(drawn);
    return placed;
}

SDL_Surface* Sprite::NewBandedPicture(PixelSize size) {
    return SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, kBandFormat);
}

// The caller owns the result. Its pixel format varies: ARGB8888 for a flat or stretched picture,
// otherwise whatever the image loader produced.
SDL_Surface* Sprite::RasteriseWhole(PixelSize size, std::string& error) const {
    SDL_Surface* surface = nullptr;
    if (flat) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
        // `flatArgb` is already laid out as an ARGB8888 pixel, so it needs no mapping to the
        // surface's format.
        if (surface) SDL_FillRect(surface, nullptr, flatArgb);
    } else if (format == Format::Png) {
        surface = IMG_Load(path.c_str());
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
        // The rasteriser keeps the picture's aspect and fits it inside the size asked.
        surface = IMG_LoadSizedSVG_RW(rw, size.x, size.y);
        SDL_RWclose(rw);
    }
    if (!surface) {
        // SDL_image shares SDL's error text, so this also reports a flat surface that could not be
        // created.
        error = IMG_GetError();
        return nullptr;
    }
    if (surface->w == size.x && surface->h == size.y) return surface;
    // Off by rounding, or another aspect: stretch once here rather than at every draw.
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (exact) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(surface, nullptr, exact, nullptr);
    } else {
        error = SDL_GetError();
    }
    SDL_FreeSurface(surface);
    return exact;
}

namespace {

// Null both without a World and in a World without a RasterCache; both callers then rasterise
// directly.
RasterCache* CurrentRasterCache() {
    World* world = World::Current();
    return world ? world->FindSystem<RasterCache>() : nullptr;
}

}  // namespace

SDL_Surface* Sprite::Rasterise(PixelSize size) const {
    if (RasterCache* cache = CurrentRasterCache()) return cache->Finished(*this, size);
    std::string error;
    SDL_Surface* surface = RasteriseNow(size, error);
    if (!surface) Log::Errorf("Sprite \"{}\" could not be rasterised: {}", name, error);
    return surface;
}

// Without a cache the raster is made during the call, so `pending` stays false, and `standIn` and
// `kept` are not used.
SDL_Surface* Sprite::RasteriseForDraw(PixelSize size, bool& pending, bool standIn, KeptPixels* kept) const {
    pending = false;
    if (RasterCache* cache = CurrentRasterCache()) return cache->ForDraw(*this, size, pending, standIn, kept);
    return Rasterise(size);
}

uint64_t HashBytes(const void* data, size_t size) {
    ByteHasher hasher;
    hasher.Add(data, size);
    return hasher.Value();
}

namespace {

constexpr uint64_t kHashPrime = 0x100000001b3ull;

// Reads exactly 32 bytes, 8 to a lane. The memcpy allows data at any alignment; words are taken in
// the machine's byte order, so the hash differs between byte orders.
void HashBlock(uint64_t (&lanes)[4], const unsigned char* block) {
    for (int lane = 0; lane < 4; ++lane) {
        uint64_t word;
        std::memcpy(&word, block + lane * 8, 8);
        lanes[lane] = (lanes[lane] ^ word) * kHashPrime;
    }
}

}  // namespace

// The result does not depend on how the data is divided among calls: 40 bytes hash one block and
// leave 8 in `tail`, and 24 more complete the second block.
void ByteHasher::Add(const void* data, size_t size) {
    auto* bytes = static_cast<const unsigned char*>(data);
    total += size;
    if (tailSize > 0) {
        size_t take = std::min(size, sizeof tail - tailSize);
        std::memcpy(tail + tailSize, bytes, take);
        tailSize += take;
        bytes += take;
        size -= take;
        // Must return while the tail is not full: the code below would set `tailSize` to 0 and
        // lose the bytes gathered so far.
        if (tailSize < sizeof tail) return;
        HashBlock(lanes, tail);
        tailSize = 0;
    }
    size_t i = 0;
    for (; i + 32 <= size; i += 32) HashBlock(lanes, bytes + i);
    // The remainder, at most 31 bytes, is copied, so the caller's buffer need not outlive the
    // call.
    std::memcpy(tail, bytes + i, size - i);
    tailSize = size - i;
}

// Changes no state, so more data can be added afterwards. Each lane is rotated by a different
// amount, since equal lanes would otherwise cancel out in the XOR.
uint64_t ByteHasher::Value() const {
    uint64_t h = lanes[0] ^ (lanes[1] << 1 | lanes[1] >> 63) ^ (lanes[2] << 2 | lanes[2] >> 62) ^
                 (lanes[3] << 3 | lanes[3] >> 61);
    for (size_t i = 0; i < tailSize; ++i) h = (h ^ tail[i]) * kHashPrime;
    // Mixes in the length; the shifts and the multiplication then spread the high bits into the
    // low ones.
    h ^= total;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// Null or "" clears the sprite, while a value of another type warns and keeps the one already
// there. A name that fails to load replaces it with null.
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
