#pragma once
// Fonts and rendered texts of one SDL_Renderer. A text (font, alignment, string, wrap width in
// proportion to its size) is rendered at a few pixel sizes, picked for each draw by its own
// SizeHysteresis as sprites are: a text that scales (a countdown's numbers zooming in) keeps
// drawing from one texture, stretched to the size asked, until its size settles. The image's
// sizes are given at the size asked. A line that fits its wrap width is rendered tight, not as
// wide as the wrap width, and every text's texture is cut to its ink (a line box is mostly the
// font's room above and below the letters). Texts and fonts not used for a while are dropped.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw/Renderer.h"
#include "engine/draw/SizeHysteresis.h"
#include "engine/draw/StreamingTexture.h"
#include "engine/draw/TextureBudget.h"

namespace Engine {

class TextCache : public TextureHolder {
public:
    // What the cache has made and held (4 bytes a pixel), for measurements and logs.
    struct Stats {
        uint64_t made = 0;
        int64_t bytes = 0;
        int64_t peakBytes = 0;
    };

    // Textures are made on `renderer`, which must outlive the cache. Starts SDL_ttf.
    TextCache(SDL_Renderer* renderer, SizeHysteresis::Tuning tuning);
    ~TextCache() override;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text's image; its texture is valid until the next Evict.
    TextImage Get(const TextRequest& request, int64_t frame);
    // Drops texts last drawn before frame - maxAge, or before frame - staleAge while the same text
    // is drawn from a newer size; fonts last used before frame - maxAge are closed.
    void Evict(int64_t frame, int64_t maxAge, int64_t staleAge);
    const Stats& GetStats() const { return stats; }
    // The smallest rectangle holding every pixel of a 32-bit surface that is not fully transparent
    // (empty: none); the whole surface when its pixels cannot be read directly.
    static PixelRect InkBounds(const SDL_Surface& surface);
    // Room for each new texture is made in `budget` (null: none), which must outlive the cache's use.
    void SetBudget(TextureBudget* b) { budget = b; }
    void AppendHeld(std::vector<HeldTexture>& out) const override;
    void Drop(SDL_Texture* texture) override;

private:
    struct Rendered {
        int pixelSize = 0;
        TextImage image;
        int64_t lastUsed = 0;
    };
    struct Family {
        explicit Family(SizeHysteresis::Tuning tuning) : sizes(tuning) {}
        SizeHysteresis sizes;
        std::vector<Rendered> rendered;
    };
    struct Font {
        TTF_Font* font = nullptr;
        int64_t lastUsed = 0;
    };
    TTF_Font* OpenFont(const std::string& path, int pixelSize, int64_t frame);
    TextImage Render(const TextRequest& request, int64_t frame);
    // The texture of the inked part of a rendered text.
    TextImage Inked(SDL_Surface& surface, int64_t frame);
    void Destroy(const Rendered& rendered);

    SDL_Renderer* renderer;
    SizeHysteresis::Tuning tuning;
    TextureBudget* budget = nullptr;
    bool ttfReady = false;
    std::map<std::pair<std::string, int>, Font> fonts;
    std::unordered_map<std::string, Family> families;
    std::vector<PixelSize> heldScratch;
    Stats stats;
};

}  // namespace Engine
