/*
 * Keeps the rasters of each sprite as textures under the sprite's id. A draw goes through Get,
 * which lets the entry's size chooser pick a held raster or a size to make, and Make turns that
 * size into a texture. Every use stamps the raster with the frame, and both Evict and the texture
 * budget go by those stamps to decide what is destroyed. Textures are destroyed through Destroy
 * alone, which keeps the byte count in step.
 */
#include "engine/draw/TextureCache.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureUpload.h"

namespace Engine {

namespace {
int64_t Bytes(PixelSize s) { return static_cast<int64_t>(s.x) * s.y * 4; }
}  // namespace

TextureCache::TextureCache(SDL_Renderer* r, SizeHysteresis::Tuning t) : renderer(r), tuning(t) {}

TextureCache::~TextureCache() {
    for (auto& [id, entry] : entries)
        for (const Raster& raster : entry.rasters) Destroy(raster);
}

size_t TextureCache::Count() const {
    size_t n = 0;
    for (const auto& [id, entry] : entries) n += entry.rasters.size();
    return n;
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, PixelSize wanted, float restLength, PixelSize limit,
                               int64_t frame) {
    auto it = entries.find(sprite.Id());
    if (it == entries.end()) it = entries.emplace(sprite.Id(), Entry(tuning)).first;
    Entry& entry = it->second;
    if (entry.missing) return nullptr;
    wanted = SizeHysteresis::Scaled(wanted, 1.0f, limit);
    // Filled in the order of entry.rasters, so that choice.use is an index into both.
    heldScratch.clear();
    for (const Raster& raster : entry.rasters) heldScratch.push_back(raster.size);
    SizeHysteresis::Choice choice = entry.sizes.Choose(heldScratch, wanted, restLength, limit, frame);
    // A negative use means no held raster serves this draw, and choice.make is the size to
    // rasterise.
    if (choice.use < 0) return Make(sprite, entry, choice.make, frame);
    Raster& raster = entry.rasters[static_cast<size_t>(choice.use)];
    raster.lastUsed = frame;
    return raster.texture;
}

SDL_Texture* TextureCache::Make(const Sprite& sprite, Entry& entry, PixelSize size, int64_t frame) {
    bool pending = false;
    KeptPixels kept;
    SDL_Surface* surface = sprite.RasteriseForDraw(size, pending, !entry.rasters.empty(), &kept);
    // Still being made on a worker: a raster held already stands in, else nothing; asked again at
    // the next draw.
    if (pending) {
        if (entry.rasters.empty()) return nullptr;
        entry.rasters.back().lastUsed = frame;
        return entry.rasters.back().texture;
    }
    // Neither a surface nor kept pixels, and nothing pending: the picture failed for good. From
    // here on Get returns null for this sprite before any rasterising.
    if (!surface && !kept) {
        entry.missing = true;
        return nullptr;
    }
    // The pixel size actually made (a PNG keeps its own).
    PixelSize made = surface ? PixelSize{surface->w, surface->h} : kept.size;
    // Room is made before the texture exists, so that the old and the new are not held together.
    // This can call back into Drop and erase rasters of this very entry; the entry itself is never
    // erased there, so the reference stays good.
    if (budget) budget->MakeRoom(Bytes(made), frame);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : FromKept(sprite, kept, size);
    // Null when the pixels came from kept ones, which SDL_FreeSurface accepts.
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Errorf("Sprite \"{}\" could not become a texture: {}", sprite.Name(), SDL_GetError());
        entry.missing = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Stored under the size made, not the size asked, because later choices and the byte count
    // both read it.
    entry.rasters.push_back({made, texture, frame});
    ++stats.made;
    stats.bytes += Bytes(made);
    stats.peakBytes = std::max(stats.peakBytes, stats.bytes);
    if (Bytes(made) > Bytes(stats.largest)) stats.largest = made;
    return texture;
}

SDL_Texture* TextureCache::FromKept(const Sprite& sprite, const KeptPixels& kept, PixelSize size) {
    std::string damaged;
    if (SDL_Texture* texture = UploadKept(renderer, kept, damaged)) return texture;
    // The entry changed since a worker checked it, or the texture failed: made here as a draw
    // without workers would, which checks the entry again (and says what is wrong with it).
    SDL_Surface* surface = sprite.Rasterise(size);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

void TextureCache::AppendHeld(std::vector<HeldTexture>& out) const {
    for (const auto& [id, entry] : entries)
        for (const Raster& raster : entry.rasters) out.push_back({raster.texture, raster.lastUsed, Bytes(raster.size)});
}

void TextureCache::Drop(SDL_Texture* texture) {
    // The entry stays (its sizes in motion, or that its picture is missing); Evict lets it go.
    for (auto& [id, entry] : entries) {
        auto it = std::find_if(entry.rasters.begin(), entry.rasters.end(),
                               [texture](const Raster& r) { return r.texture == texture; });
        if (it == entry.rasters.end()) continue;
        Destroy(*it);
        entry.rasters.erase(it);
        return;
    }
}

void TextureCache::Destroy(const Raster& raster) {
    SDL_DestroyTexture(raster.texture);
    // The same size was added in Make, so the sum returns to zero once all rasters are gone.
    stats.bytes -= Bytes(raster.size);
}

void TextureCache::Evict(int64_t frame, int64_t maxAge, int64_t staleAge, int64_t largeBytes, int64_t largeAge) {
    for (auto it = entries.begin(); it != entries.end();) {
        Entry& entry = it->second;
        int64_t newest = 0;
        for (const Raster& raster : entry.rasters) newest = std::max(newest, raster.lastUsed);
        // The predicate runs once for each raster, so destroying the texture inside it happens
        // once too.
        std::erase_if(entry.rasters, [&](const Raster& raster) {
            bool old = raster.lastUsed < frame - (Bytes(raster.size) >= largeBytes ? largeAge : maxAge);
            // With frame 1000, maxAge 300 and staleAge 60, a small raster last used at 930 goes if
            // another of the sprite was used later, but stays until frame 1231 if it is the
            // newest.
            bool stale = raster.lastUsed < frame - staleAge && raster.lastUsed < newest;
            if (old || stale) Destroy(raster);
            return old || stale;
        });
        // Missing pictures stay remembered, so that their log line is not repeated.
        if (entry.rasters.empty() && !entry.missing && entry.sizes.Idle(frame)) it = entries.erase(it);
        else ++it;
    }
}

}  // namespace Engine
