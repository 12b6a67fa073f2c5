#pragma once
// Several pictures drawn together (a skeletal character's parts) rasterised into one texture, so
// that the whole group draws as one batch instead of one texture change per picture. Software GL
// keeps a record of the drawing state for every texture change of a frame (tens of kilobytes
// each), so a screen of characters drawn part by part costs far more memory than their pixels.
//
// A sheet holds every piece at one scale (pixels per local unit), picked by a SizeHysteresis over
// the group's whole extent as a single sprite's size is: a character that scales keeps drawing
// from one sheet until its size settles. Each piece sits in its own rectangle with its edge
// pixels repeated once around it, so that filtering at a piece's edge samples that piece alone
// (as a texture of its own would, clamped to its edge).

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw/SheetPiece.h"
#include "engine/draw/SizeHysteresis.h"
#include "engine/draw/TextureBudget.h"

namespace Engine {

class Sprite;

// What a group draw asks for: its pieces (the same list, in the same order, on every frame it
// wants the same sheet), the group's whole extent in local units and the screen pixels one local
// unit covers along x and y.
struct SheetRequest {
    const std::vector<SheetPiece>* pieces = nullptr;
    Vec2 extent;
    Vec2 pixelsPerUnit;
};

// A piece's place in the sheet's texture: u and v from min to max (v grows downwards).
struct SheetRect {
    Vec2 uvMin;
    Vec2 uvMax;
};

// The answer: the texture and one rectangle per piece, both valid until the end of the frame.
// `supported` is false when the renderer draws pictures one by one (then draw them that way);
// supported with no texture: not ready yet (pictures still being made), draw nothing this frame.
struct SheetImage {
    bool supported = false;
    SDL_Texture* texture = nullptr;
    const std::vector<SheetRect>* rects = nullptr;
};

// Where pieces of the given pixel sizes go in one sheet: shelves of the tallest first, each piece
// with `pad` pixels around it. Positions are of the pieces' own top-left pixel.
struct SheetLayout {
    PixelSize size;
    std::vector<PixelSize> at;
    // False when the pieces do not fit in `most` pixels a side.
    static bool Pack(const std::vector<PixelSize>& pieces, int pad, int most, SheetLayout& out);
};

class SpriteSheetCache : public TextureHolder {
public:
    struct Stats {
        uint64_t made = 0;
        int64_t bytes = 0;  // held now, 4 bytes a pixel
        PixelSize largest;  // by area
    };

    // Textures are made on `renderer`, which must outlive the cache.
    SpriteSheetCache(SDL_Renderer* renderer, SizeHysteresis::Tuning tuning);
    ~SpriteSheetCache() override;
    SpriteSheetCache(const SpriteSheetCache&) = delete;
    SpriteSheetCache& operator=(const SpriteSheetCache&) = delete;

    // The sheet for `request` on `frame`, no larger than `limit` (the screen) over the extent.
    // Unsupported when a piece cannot be rasterised or the pieces do not fit one texture.
    SheetImage Get(const SheetRequest& request, PixelSize limit, int64_t frame);
    // Destroys sheets last drawn before frame - maxAge, and those last drawn before
    // frame - staleAge while a newer sheet of the same group is drawn.
    void Evict(int64_t frame, int64_t maxAge, int64_t staleAge);
    size_t Count() const;
    const Stats& GetStats() const { return stats; }
    // Room for each new sheet is made in `budget` (null: none), which must outlive the cache's use.
    void SetBudget(TextureBudget* b) { budget = b; }
    void AppendHeld(std::vector<HeldTexture>& out) const override;
    void Drop(SDL_Texture* texture) override;

    // Pixels repeated around each piece.
    static constexpr int kPad = 1;

private:
    struct Sheet {
        PixelSize extent;  // the group's extent in pixels at this sheet's scale
        SDL_Texture* texture = nullptr;
        PixelSize size;
        std::vector<SheetRect> rects;
        int64_t lastUsed = 0;
    };
    // A sheet whose pieces are being rasterised (some on workers) over a few frames.
    struct Building {
        PixelSize extent;
        std::vector<PixelSize> sizes;
        std::vector<SDL_Surface*> surfaces;
    };
    struct Group {
        explicit Group(SizeHysteresis::Tuning tuning) : sizes(tuning) {}
        std::vector<SheetPiece> pieces;
        std::vector<Sheet> sheets;
        SizeHysteresis sizes;
        Building building;
        bool failed = false;
    };
    Group& GroupFor(const std::vector<SheetPiece>& pieces);
    // Rasterises what is still missing for a sheet of `extent`; the finished sheet, or null.
    Sheet* Build(Group& group, const SheetRequest& request, PixelSize extent, int64_t frame);
    bool Compose(Group& group, Sheet& sheet);
    void DropBuilding(Group& group);
    void Destroy(const Sheet& sheet);

    SDL_Renderer* renderer;
    SizeHysteresis::Tuning tuning;
    TextureBudget* budget = nullptr;
    std::unordered_multimap<uint64_t, Group> groups;
    std::vector<PixelSize> heldScratch;
    Stats stats;
};

}  // namespace Engine
