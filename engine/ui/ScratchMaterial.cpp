/*
 * Keeps a layer's reveal mask and composes it with the layer's colours and the surface's alpha
 * into a streamed texture. Strokes place stamps that change the mask and gather the rectangle they
 * touched, and Compose then rewrites just that rectangle and marks it dirty. Calls that replace
 * the pictures or the whole mask compose everything. Mask, surface, layer and texture share one
 * size, fixed at construction, so a single pixel index serves them all.
 */
#include "engine/ui/ScratchMaterial.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr int kGrainSize = 64;  // the paper grain repeats every 64 mask pixels

// Mixes the coordinates with wrapping unsigned arithmetic, so the same pixel gives the same value
// on each run and no random state is kept.
uint32_t Hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Paper tooth: fine random dots over a softer, larger mottle, 0.25 .. 1. Tiled, so seams cannot
// show; the same for every layer, so two colours rubbed over one place share the paper.
const std::array<float, kGrainSize * kGrainSize>& Grain() {
    static const std::array<float, kGrainSize* kGrainSize> grain = [] {
        std::array<float, kGrainSize * kGrainSize> g{};
        auto cell = [](int x, int y) {
            // The & 15 wraps the 16 x 16 lattice: at x = 63 the right-hand neighbour is cell 16,
            // which reads cell 0, so the mottle joins up across the tile's edge.
            return static_cast<float>(Hash(static_cast<uint32_t>(x & 15), static_cast<uint32_t>(y & 15)) & 1023) /
                   1023.0f;
        };
        for (int y = 0; y < kGrainSize; ++y) {
            for (int x = 0; x < kGrainSize; ++x) {
                float fx = static_cast<float>(x) / 4.0f, fy = static_cast<float>(y) / 4.0f;
                int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
                float mottle = Lerp(Lerp(cell(ix, iy), cell(ix + 1, iy), tx),
                                    Lerp(cell(ix, iy + 1), cell(ix + 1, iy + 1), tx), ty);
                float dot =
                    static_cast<float>(Hash(static_cast<uint32_t>(x) + 101u, static_cast<uint32_t>(y) + 7u) & 1023) /
                    1023.0f;
                float v = 0.55f * mottle + 0.45f * dot;
                // Stretches the middle of the range for contrast: v of 0.2 or less gives 0.25, 0.5
                // gives 0.625, and 0.8 or more gives 1. The floor of 0.25 lets each stamp leave
                // some colour even in the paper's hollows.
                g[static_cast<size_t>(y * kGrainSize + x)] = 0.25f + 0.75f * std::clamp((v - 0.2f) / 0.6f, 0.0f, 1.0f);
            }
        }
        return g;
    }();
    return grain;
}

}  // namespace

// The buffers are sized from the clamped members, not from w and h, so width and height must stay
// declared before them in the class.
ScratchMaterial::ScratchMaterial(int w, int h)
    : width(std::max(1, w)),
      height(std::max(1, h)),
      mask(static_cast<size_t>(width) * static_cast<size_t>(height), 0),
      surface(static_cast<size_t>(width) * static_cast<size_t>(height), 255),
      layer(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0),
      texture(width, height) {}

// The two nulls differ: without a layer sprite the present colours stay, while without a surface
// sprite the surface becomes fully opaque. A sprite that fails to rasterise leaves its old buffer
// in place, and the other one is still applied.
bool ScratchMaterial::SetPictures(const Sprite* layerSprite, const Sprite* surfaceSprite) {
    bool ok = true;
    std::vector<uint8_t> rgba;
    if (layerSprite) {
        if (StreamingTexture::RasteriseRgba(*layerSprite, width, height, rgba)) layer = rgba;
        else ok = false;
    }
    if (surfaceSprite) {
        if (StreamingTexture::RasteriseRgba(*surfaceSprite, width, height, rgba)) {
            for (size_t i = 0; i < surface.size(); ++i) surface[i] = rgba[i * 4 + 3];
        } else {
            ok = false;
        }
    } else {
        std::fill(surface.begin(), surface.end(), uint8_t{255});
    }
    Compose({0, 0, width, height});
    return ok;
}

void ScratchMaterial::SetPixels(const std::vector<uint8_t>& layerRgba, const std::vector<uint8_t>& surfaceAlpha) {
    // A buffer of the wrong size is ignored, which keeps the shared pixel index within bounds.
    if (layerRgba.size() == layer.size()) layer = layerRgba;
    if (surfaceAlpha.size() == surface.size()) surface = surfaceAlpha;
    Compose({0, 0, width, height});
}

void ScratchMaterial::Fill(float revealed) {
    std::fill(mask.begin(), mask.end(), static_cast<uint8_t>(std::lround(Clamp01(revealed) * 255)));
    Compose({0, 0, width, height});
}

void ScratchMaterial::BeginStroke(Vec2 p) {
    stroking = true;
    last = p;
    carried = 0;
    PixelRect touched;
    Stamp(p, touched);
    Compose(touched);
}

void ScratchMaterial::StrokeTo(Vec2 q) {
    if (!stroking) {
        BeginStroke(q);
        return;
    }
    // The minimum of half a pixel keeps the walk below advancing when spacing or radius is zero.
    float step = std::max(0.5f, brush.radius * brush.spacing);
    Vec2 d = q - last;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    PixelRect touched;
    // Walk the segment from where the last stamp's spacing left off, so stamps stay evenly spaced
    // across pointer samples whatever their distance.
    float along = step - carried;
    while (along <= length) {
        Stamp(last + d * (along / length), touched);
        along += step;
    }
    // Leftover distance since the last stamp. With a step of 8.4, a first segment of 20 stamps at
    // 8.4 and 16.8 and carries 3.2, so the next segment's first stamp falls 5.2 along it. A
    // segment too short for a stamp just adds its length.
    carried = length - (along - step);
    last = q;
    Compose(touched);
}

void ScratchMaterial::Stamp(Vec2 c, PixelRect& touched) {
    float r = std::max(1.0f, brush.radius);
    int x0 = std::max(0, static_cast<int>(std::floor(c.x - r))),
        x1 = std::min(width - 1, static_cast<int>(std::ceil(c.x + r)));
    int y0 = std::max(0, static_cast<int>(std::floor(c.y - r))),
        y1 = std::min(height - 1, static_cast<int>(std::ceil(c.y + r)));
    // Counted before the bounds test, so stamps wholly off the mask are included in StampCount.
    ++stamps;
    if (x0 > x1 || y0 > y1) return;
    const auto& grain = Grain();
    // Full strength reaches out to inner and fades from there to r: radius 30 with softness 0.45
    // gives 16.5 and a rim of 13.5. The lower limit on fade avoids a division by zero for a hard
    // brush.
    float inner = r * (1 - Clamp01(brush.softness));
    float inner2 = inner * inner;
    float fade = std::max(0.001f, r - inner);
    float strength = Clamp01(brush.strength);
    float r2 = r * r;
    for (int y = y0; y <= y1; ++y) {
        float dy = static_cast<float>(y) + 0.5f - c.y;
        float dy2 = dy * dy;
        uint8_t* row = mask.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // The grain is looked up by mask position, not by position in the stamp, so repeated
        // stamps meet the same paper. Masking with kGrainSize - 1 works as a modulo because the
        // size is a power of two.
        const float* grainRow = grain.data() + (y & (kGrainSize - 1)) * kGrainSize;
        if (dy2 >= r2) continue;
        // Only the row's chord of the disc.
        float half = std::sqrt(r2 - dy2);
        int xa = std::max(x0, static_cast<int>(std::floor(c.x - half))),
            xb = std::min(x1, static_cast<int>(std::ceil(c.x + half)));
        for (int x = xa; x <= xb; ++x) {
            float dx = static_cast<float>(x) + 0.5f - c.x;
            float dist2 = dx * dx + dy2;
            if (dist2 >= r2) continue;
            float a = grainRow[x & (kGrainSize - 1)] * strength;
            // Only the soft rim needs the distance itself.
            if (dist2 > inner2) {
                // Smoothstep from 1 at the inner radius to 0 at the edge; halfway through the rim
                // it gives 0.5.
                float t = (r - std::sqrt(dist2)) / fade;
                a *= t * t * (3 - 2 * t);
            }
            float m = row[x];
            // Each stamp takes a share of what is left, so the value nears 255 or 0 without
            // passing it. At full grain and strength 0.32 a hidden pixel goes 0, 82, 137.
            m = restore ? m + (255 - m) * a : m - m * a;
            row[x] = static_cast<uint8_t>(m + 0.5f);
        }
    }
    touched = touched.United({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
}

void ScratchMaterial::Compose(PixelRect r) {
    r = r.Clipped(width, height);
    if (r.Empty()) return;
    uint8_t* out = texture.Pixels();
    for (int y = r.y; y < r.y + r.h; ++y) {
        size_t base = static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = r.x; x < r.x + r.w; ++x) {
            size_t i = base + static_cast<size_t>(x);
            const uint8_t* src = layer.data() + i * 4;
            uint8_t* dst = out + i * 4;
            // Colour is copied unscaled; the mask and the surface affect alpha alone.
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            // a x mask x surface / 255^2, rounded
            uint32_t cover = static_cast<uint32_t>(mask[i]) * surface[i];
            // 65025 is 255 squared and 32512 about half of it, for rounding. The largest product,
            // 255 x 65025, fits in 32 bits.
            dst[3] = static_cast<uint8_t>((static_cast<uint32_t>(src[3]) * cover + 32512u) / 65025u);
        }
    }
    texture.MarkDirty(r);
}

// Walks the whole mask on each call. Mask outside the surface has no weight: surface 255, 255, 0
// with mask 255, 0, 255 gives 0.5.
float ScratchMaterial::RevealedFraction() const {
    uint64_t shown = 0, total = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        shown += static_cast<uint64_t>(mask[i]) * surface[i];
        total += surface[i];
    }
    return total ? static_cast<float>(static_cast<double>(shown) / (255.0 * static_cast<double>(total))) : 0.0f;
}

float ScratchMaterial::MaskAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] / 255.0f;
}

}  // namespace Engine
