#pragma once
// Sprite textures of one SDL_Renderer: a few rasters per sprite, picked for each draw by the
// sprite's SizeHysteresis, so that a scaling picture keeps drawing from one texture and a picture
// at rest gets one of its own size. Textures not drawn for a while are destroyed, sooner when a
// newer raster of the same sprite has taken over. A picture that cannot be rasterised is
// remembered as missing so it is not tried again (and logged once).

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw/SizeHysteresis.h"
#include "engine/draw/TextureBudget.h"

namespace Engine {

class Sprite;
struct PixelSize;
struct KeptPixels;

class TextureCache : public TextureHolder {
public:
    // What the cache has made and held (4 bytes a pixel), for measurements and logs.
    struct Stats {
        uint64_t made = 0;
        int64_t bytes = 0;      // held now
        int64_t peakBytes = 0;  // the most held at once
        PixelSize largest;      // the largest texture made, by area
    };

    // Textures are made on `renderer`, which must outlive the cache.
    TextureCache(SDL_Renderer* renderer, SizeHysteresis::Tuning tuning);
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture to draw `sprite` with for a draw of `wanted` pixels (cut to fit in `limit`);
    // `restLength` is the long side the draw likely has at rest (0: unknown). Null when the
    // picture cannot be made. Valid until the next Evict.
    SDL_Texture* Get(const Sprite& sprite, PixelSize wanted, float restLength, PixelSize limit, int64_t frame);
    // Destroys textures last drawn before frame - maxAge, and those last drawn before
    // frame - staleAge while a newer raster of the same sprite is drawn. Large ones (at least
    // `largeBytes`) go once not drawn since frame - largeAge: a screen-sized picture left behind
    // by a closed panel costs as much as dozens of small ones, and comes back from the raster
    // cache when it is shown again.
    void Evict(int64_t frame, int64_t maxAge, int64_t staleAge, int64_t largeBytes = INT64_MAX, int64_t largeAge = 0);
    // Textures held now.
    size_t Count() const;
    // Room for each new texture is made in `budget` (null: none), which must outlive the cache's use.
    void SetBudget(TextureBudget* b) { budget = b; }
    void AppendHeld(std::vector<HeldTexture>& out) const override;
    void Drop(SDL_Texture* texture) override;
    const Stats& GetStats() const { return stats; }

private:
    struct Raster {
        PixelSize size;
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
    };
    struct Entry {
        explicit Entry(SizeHysteresis::Tuning tuning) : sizes(tuning) {}
        std::vector<Raster> rasters;
        SizeHysteresis sizes;
        bool missing = false;
    };
    SDL_Texture* Make(const Sprite& sprite, Entry& entry, PixelSize size, int64_t frame);
    SDL_Texture* FromKept(const Sprite& sprite, const KeptPixels& kept, PixelSize size);
    void Destroy(const Raster& raster);

    SDL_Renderer* renderer;
    SizeHysteresis::Tuning tuning;
    TextureBudget* budget = nullptr;
    std::unordered_map<uint64_t, Entry> entries;
    std::vector<PixelSize> heldScratch;
    Stats stats;
};

}  // namespace Engine
