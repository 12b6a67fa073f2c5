#pragma once
// Fonts and rendered texts of one SDL_Renderer. A text is rendered once per (font, pixel size,
// wrap width, alignment, string) and kept while it is drawn; unused entries are dropped.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/draw/Renderer.h"

namespace Engine {

class TextCache {
public:
    // Textures are made on `renderer`, which must outlive the cache. Starts SDL_ttf.
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    TextImage Get(const TextRequest& request, int64_t frame);
    void Evict(int64_t frame, int64_t maxAge);

private:
    struct Entry {
        TextImage image;
        int64_t lastUsed = 0;
    };
    TTF_Font* Font(const std::string& path, int pixelSize);
    TextImage Render(const TextRequest& request);

    SDL_Renderer* renderer;
    bool ttfReady = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::unordered_map<std::string, Entry> texts;
};

}  // namespace Engine
