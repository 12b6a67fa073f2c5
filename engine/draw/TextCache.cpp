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
}  // namespace

TextCache::TextCache(SDL_Renderer* r, SizeHysteresis::Tuning t) : renderer(r), tuning(t) {
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) Log::Errorf("Texts cannot be drawn: SDL_ttf did not start: {}", TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, family] : families)
        for (const Rendered& rendered : family.rendered) Destroy(rendered);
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
    fonts[key] = {font, frame};
    return font;
}

TextImage TextCache::Render(const TextRequest& request, int64_t frame) {
    TTF_Font* font = OpenFont(request.fontPath, request.pixelSize, frame);
    if (!font) return {};
    static const int wrapAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(font, wrapAlign[static_cast<int>(request.alignment)]);
    int lineWidth = 0;
    bool oneLine = request.text.find('\n') == std::string::npos &&
                   TTF_SizeUTF8(font, request.text.c_str(), &lineWidth, nullptr) == 0 &&
                   (request.wrapWidth <= 0 || lineWidth <= request.wrapWidth);
    // A wrapped render is as wide as the wrap width; a line that fits is placed by the caller.
    SDL_Surface* surface =
        oneLine ? TTF_RenderUTF8_Blended(font, request.text.c_str(), SDL_Color{255, 255, 255, 255})
                : TTF_RenderUTF8_Blended_Wrapped(font, request.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                 static_cast<Uint32>(std::max(0, request.wrapWidth)));
    if (!surface) return {};
    if (budget) budget->MakeRoom(static_cast<int64_t>(surface->w) * surface->h * 4, frame);
    TextImage image{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!image.texture) return {};
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    ++stats.made;
    stats.bytes += Bytes(image);
    stats.peakBytes = std::max(stats.peakBytes, stats.bytes);
    return image;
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
    if (!rendered.image.texture) return;
    SDL_DestroyTexture(rendered.image.texture);
    stats.bytes -= Bytes(rendered.image);
}

TextImage TextCache::Get(const TextRequest& request, int64_t frame) {
    if (!ttfReady || request.text.empty() || request.pixelSize <= 0) return {};
    int asked = request.pixelSize;
    // The wrap width in proportion to the size: a scaling text stays one family.
    int wrapPerMille = static_cast<int>(static_cast<int64_t>(request.wrapWidth) * 1000 / asked);
    std::string key = fmt::format("{}\n{}\n{}\n{}", request.fontPath, wrapPerMille, static_cast<int>(request.alignment),
                                  request.text);
    auto it = families.find(key);
    if (it == families.end()) it = families.emplace(std::move(key), Family(tuning)).first;
    Family& family = it->second;
    heldScratch.clear();
    for (const Rendered& r : family.rendered) heldScratch.push_back({r.pixelSize, r.pixelSize});
    PixelSize wanted{std::min(asked, kMaxTextPixels), std::min(asked, kMaxTextPixels)};
    SizeHysteresis::Choice choice =
        family.sizes.Choose(heldScratch, wanted, 0, {kMaxTextPixels, kMaxTextPixels}, frame);
    if (choice.use < 0) {
        TextRequest made = request;
        made.pixelSize = choice.make.x;
        made.wrapWidth = static_cast<int>(std::lround(static_cast<double>(request.wrapWidth) * made.pixelSize / asked));
        family.rendered.push_back({made.pixelSize, Render(made, frame), frame});
        choice.use = static_cast<int>(family.rendered.size()) - 1;
    }
    Rendered& rendered = family.rendered[static_cast<size_t>(choice.use)];
    rendered.lastUsed = frame;
    TextImage image = rendered.image;
    if (rendered.pixelSize != asked && image.texture) {
        double k = static_cast<double>(asked) / rendered.pixelSize;
        image.width = std::max(1, static_cast<int>(std::lround(image.width * k)));
        image.height = std::max(1, static_cast<int>(std::lround(image.height * k)));
    }
    return image;
}

void TextCache::Evict(int64_t frame, int64_t maxAge, int64_t staleAge) {
    for (auto it = families.begin(); it != families.end();) {
        Family& family = it->second;
        int64_t newest = 0;
        for (const Rendered& r : family.rendered) newest = std::max(newest, r.lastUsed);
        std::erase_if(family.rendered, [&](const Rendered& r) {
            bool gone = r.lastUsed < frame - maxAge || (r.lastUsed < frame - staleAge && r.lastUsed < newest);
            if (gone) Destroy(r);
            return gone;
        });
        if (family.rendered.empty() && family.sizes.Idle(frame)) it = families.erase(it);
        else ++it;
    }
    // A font that cannot be opened stays remembered, so that its log line is not repeated.
    for (auto it = fonts.begin(); it != fonts.end();) {
        if (it->second.font && it->second.lastUsed < frame - maxAge) {
            TTF_CloseFont(it->second.font);
            it = fonts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
