#include "engine/draw/TextCache.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

TextCache::TextCache(SDL_Renderer* r) : renderer(r) {
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) Log::Errorf("Texts cannot be drawn: SDL_ttf did not start: {}", TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, entry] : texts)
        if (entry.image.texture) SDL_DestroyTexture(entry.image.texture);
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    if (ttfReady) TTF_Quit();
}

TTF_Font* TextCache::Font(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) Log::Errorf("Font {} cannot be opened: {}", path, TTF_GetError());
    fonts[key] = font;
    return font;
}

TextImage TextCache::Render(const TextRequest& request) {
    TTF_Font* font = Font(request.fontPath, request.pixelSize);
    if (!font) return {};
    static const int wrapAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(font, wrapAlign[static_cast<int>(request.alignment)]);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, request.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(std::max(0, request.wrapWidth)));
    if (!surface) return {};
    TextImage image{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (image.texture) {
        SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    }
    return image;
}

TextImage TextCache::Get(const TextRequest& request, int64_t frame) {
    if (!ttfReady || request.text.empty() || request.pixelSize <= 0) return {};
    std::string key = fmt::format("{}\n{}\n{}\n{}\n{}", request.fontPath, request.pixelSize, request.wrapWidth,
                                  static_cast<int>(request.alignment), request.text);
    auto it = texts.find(key);
    if (it == texts.end()) it = texts.emplace(std::move(key), Entry{Render(request), frame}).first;
    it->second.lastUsed = frame;
    return it->second.image;
}

void TextCache::Evict(int64_t frame, int64_t maxAge) {
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->second.lastUsed < frame - maxAge) {
            if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
