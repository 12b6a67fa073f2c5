/*
 * Turns texts into textures and keeps them in families: one font, wrap, alignment and string, held
 * at one or more pixel sizes. Get finds the family, lets its SizeHysteresis pick a held size or a
 * new one, and scales the measurements to the size asked for. A new size goes through Render,
 * which sets the text with a cached font, and Inked, which uploads only the part with visible
 * pixels. Destroy pairs with the byte count added in Render, and Evict later lets go of textures,
 * families and fonts.
 */
#include "engine/draw/TextCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Font sizes beyond this many pixels are set at it and stretched.
constexpr int kMaxTextPixels = 2048;

int64_t Bytes(const TextImage& image) { return static_cast<int64_t>(image.width) * image.height * 4; }

// Ten font sizes at 32 pixels wrap at 320; 0 means no wrap width.
int WrapWidth(const TextRequest& request) {
    return request.wrapEm > 0 ? static_cast<int>(std::lround(request.wrapEm * static_cast<float>(request.pixelSize)))
                              : 0;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* r, SizeHysteresis::Tuning t) : renderer(r), tuning(t) {
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) Log::Errorf("Texts cannot be drawn: SDL_ttf did not start: {}", TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, family] : families)
        for (const Rendered& rendered : family.rendered) Destroy(rendered);
    // Fonts are closed before TTF_Quit, which must come last. An entry is null when its font could
    // not be opened.
    for (auto& [key, font] : fonts)
        if (font.font) TTF_CloseFont(font.font);
    if (ttfReady) TTF_Quit();
}

TTF_Font* TextCache::OpenFont(const std::string& path, int pixelSize, int64_t frame) {
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end()) {
        it->second.lastUsed = frame;
        return it->second.font;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) Log::Errorf("Font {} cannot be opened: {}", path, TTF_GetError());
    // Stored even when null, so later calls return the null from the map without trying the file
    // or logging again.
    fonts[key] = {font, frame};
    return font;
}

TextImage TextCache::Render(const TextRequest& request, int64_t frame) {
    TTF_Font* font = OpenFont(request.fontPath, request.pixelSize, frame);
    if (!font) return {};
    static const int wrapAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
    // Set on every render, because the cached font is shared by texts of different alignment and
    // keeps the last one set.
    TTF_SetFontWrappedAlign(font, wrapAlign[static_cast<int>(request.alignment)]);
    int wrapWidth = WrapWidth(request);
    int lineWidth = 0;
    // One line means no line break, a successful measurement and a width within the wrap width. If
    // measuring fails, the wrapped path is taken.
    bool oneLine = request.text.find('\n') == std::string::npos &&
                   TTF_SizeUTF8(font, request.text.c_str(), &lineWidth, nullptr) == 0 &&
                   (wrapWidth <= 0 || lineWidth <= wrapWidth);
    // A wrapped render is as wide as the wrap width; a line that fits is placed by the caller.
    SDL_Surface* surface =
        oneLine ? TTF_RenderUTF8_Blended(font, request.text.c_str(), SDL_Color{255, 255, 255, 255})
                : TTF_RenderUTF8_Blended_Wrapped(font, request.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                 static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!surface) return {};
    TextImage image = Inked(*surface, frame);
    SDL_FreeSurface(surface);
    // Blank text and a failed upload both end here, before anything is added to the statistics.
    if (!image.texture) return {};
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    ++stats.made;
    stats.bytes += Bytes(image);
    stats.peakBytes = std::max(stats.peakBytes, stats.bytes);
    return image;
}

// Crops to the ink but records the full box, with left and top as the ink's offset inside it, so
// the caller can still place the text by its box.
TextImage TextCache::Inked(SDL_Surface& surface, int64_t frame) {
    TextImage image;
    image.boxWidth = surface.w;
    image.boxHeight = surface.h;
    PixelRect ink = InkBounds(surface);
    // Nothing but spaces: nothing to draw.
    if (ink.Empty()) return image;
    if (budget) budget->MakeRoom(static_cast<int64_t>(ink.w) * ink.h * 4, frame);
    // Address of the first ink pixel: with ink at (3, 2), a pitch of 400 and 4-byte pixels it is 2
    // * 400 + 3 * 4 = 812 bytes in.
    const uint8_t* first = static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(ink.y) * surface.pitch +
                           ink.x * surface.format->BytesPerPixel;
    // A view into the same memory with the full row pitch, not a copy, so `surface` must stay
    // alive until the texture is made. Freeing the view leaves the pixels alone.
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(first), ink.w, ink.h, 32, surface.pitch,
                                                           surface.format->format);
    if (!part) return {};
    image.texture = SDL_CreateTextureFromSurface(renderer, part);
    SDL_FreeSurface(part);
    image.width = ink.w;
    image.height = ink.h;
    image.left = ink.x;
    image.top = ink.y;
    return image;
}

PixelRect TextCache::InkBounds(const SDL_Surface& surface) {
    // Pixels that cannot be read directly as 32-bit words are not scanned; the whole surface
    // counts as ink.
    if (surface.format->BytesPerPixel != 4 || SDL_MUSTLOCK(&surface)) return {0, 0, surface.w, surface.h};
    const SDL_PixelFormat& f = *surface.format;
    int left = surface.w, right = -1, top = surface.h, bottom = -1;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                                            static_cast<ptrdiff_t>(y) * surface.pitch);
        int x0 = 0;
        while (x0 < surface.w && (row[x0] & f.Amask) == 0) ++x0;
        if (x0 == surface.w) continue;
        // Needs no lower bound: the row has ink at x0, so the scan from the right stops there at
        // the latest.
        int x1 = surface.w - 1;
        while ((row[x1] & f.Amask) == 0) --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, y);
        bottom = y;
    }
    // No row had ink, so `right` never left -1.
    if (right < 0) return {};
    // Both ends are included, hence the + 1: ink in columns 3 to 7 is 5 wide.
    return {left, top, right - left + 1, bottom - top + 1};
}

void TextCache::AppendHeld(std::vector<HeldTexture>& out) const {
    for (const auto& [key, family] : families)
        for (const Rendered& r : family.rendered)
            if (r.image.texture) out.push_back({r.image.texture, r.lastUsed, Bytes(r.image)});
}

void TextCache::Drop(SDL_Texture* texture) {
    // The family stays (its sizes in motion); Evict lets it go.
    for (auto& [key, family] : families) {
        auto it = std::find_if(family.rendered.begin(), family.rendered.end(),
                               [texture](const Rendered& r) { return r.image.texture == texture; });
        if (it == family.rendered.end()) continue;
        Destroy(*it);
        family.rendered.erase(it);
        return;
    }
}

void TextCache::Destroy(const Rendered& rendered) {
    // Blank or failed texts are held without a texture and were never counted, so there is nothing
    // to subtract.
    if (!rendered.image.texture) return;
    SDL_DestroyTexture(rendered.image.texture);
    stats.bytes -= Bytes(rendered.image);
}

TextImage TextCache::Get(const TextRequest& request, int64_t frame) {
    if (!ttfReady || request.text.empty() || request.pixelSize <= 0) return {};
    int asked = request.pixelSize;
    // The wrap width in font sizes: a scaling text stays one family.
    long wrapPerMille = std::lround(static_cast<double>(request.wrapEm) * 1000);
    // The pixel size is left out, so all sizes of a text share a family. The text comes last, as
    // it may itself contain the line break used as a separator.
    std::string key = fmt::format("{}\n{}\n{}\n{}", request.fontPath, wrapPerMille, static_cast<int>(request.alignment),
                                  request.text);
    auto it = families.find(key);
    if (it == families.end()) it = families.emplace(std::move(key), Family(tuning)).first;
    Family& family = it->second;
    heldScratch.clear();
    for (const Rendered& r : family.rendered) heldScratch.push_back({r.pixelSize, r.pixelSize});
    // A text asked for at 3000 pixels is wanted at 2048 here and stretched by about 1.46 below.
    PixelSize wanted{std::min(asked, kMaxTextPixels), std::min(asked, kMaxTextPixels)};
    SizeHysteresis::Choice choice =
        family.sizes.Choose(heldScratch, wanted, 0, {kMaxTextPixels, kMaxTextPixels}, frame);
    if (choice.use < 0) {
        TextRequest made = request;
        made.pixelSize = choice.make.x;
        // Render's result is stored even when empty, so the next Choose sees this size as held.
        family.rendered.push_back({made.pixelSize, Render(made, frame), frame});
        // Taken from the size after Render, since a call back into Drop while room is made could
        // have shortened the list.
        choice.use = static_cast<int>(family.rendered.size()) - 1;
    }
    Rendered& rendered = family.rendered[static_cast<size_t>(choice.use)];
    rendered.lastUsed = frame;
    // Works on a copy: the stored image must keep its real pixel size, which Destroy uses to
    // subtract the right number of bytes.
    TextImage image = rendered.image;
    if (rendered.pixelSize != asked && image.texture) {
        // Asked for 48 with a render at 40, the factor is 1.2: a width of 100 becomes 120 and a
        // left offset of 5 becomes 6.
        double k = static_cast<double>(asked) / rendered.pixelSize;
        auto scaled = [k](int v) { return static_cast<int>(std::lround(v * k)); };
        image.width = std::max(1, scaled(image.width));
        image.height = std::max(1, scaled(image.height));
        image.left = scaled(image.left);
        image.top = scaled(image.top);
        image.boxWidth = std::max(1, scaled(image.boxWidth));
        image.boxHeight = std::max(1, scaled(image.boxHeight));
    }
    return image;
}

void TextCache::Evict(int64_t frame, int64_t maxAge, int64_t staleAge) {
    for (auto it = families.begin(); it != families.end();) {
        Family& family = it->second;
        int64_t newest = 0;
        for (const Rendered& r : family.rendered) newest = std::max(newest, r.lastUsed);
        std::erase_if(family.rendered, [&](const Rendered& r) {
            // Drops a render unused for more than maxAge frames, or for more than staleAge when
            // another size of the text was used later. The newest size therefore only falls to
            // maxAge.
            bool gone = r.lastUsed < frame - maxAge || (r.lastUsed < frame - staleAge && r.lastUsed < newest);
            if (gone) Destroy(r);
            return gone;
        });
        // While the sizes are not idle the family stays even without renders, so that its
        // SizeHysteresis keeps its state.
        if (family.rendered.empty() && family.sizes.Idle(frame)) it = families.erase(it);
        else ++it;
    }
    // A font that cannot be opened stays remembered, so that its log line is not repeated.
    for (auto it = fonts.begin(); it != fonts.end();) {
        // lastUsed moves only when a text is rendered, so a font may close while its texts are
        // still drawn from their textures. OpenFont opens it again when a new render needs it.
        if (it->second.font && it->second.lastUsed < frame - maxAge) {
            TTF_CloseFont(it->second.font);
            it = fonts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
