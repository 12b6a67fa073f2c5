#pragma once
// The Renderer over an SDL_Renderer: a window's accelerated or software renderer, or a software
// renderer drawing into a surface. Owns the sprite and text caches of that SDL_Renderer.
// Sprites are rasterised at the size they are drawn at, never above the drawing area's size; a
// scaling sprite keeps its texture until its size settles (see SizeHysteresis). The software
// renderer (it scales slowly) settles on exactly the drawn size, an accelerated one within 2 %
// and stretches a 16 x 16 texture for a picture of one flat colour.
// Texts follow their size the same way (see TextCache). An accelerated renderer packs a group's
// pictures (a character's parts) into one sheet (see SpriteSheetCache); the software one draws
// them one by one, from textures of exactly their size. All of these textures together stay within
// a budget of a few screens' worth of pixels (see TextureBudget): before a texture is made, those
// drawn longest ago go until it fits. When destroyed, it logs how many sprite
// and text textures it made, the most it held at once, and the most draw calls and texture
// changes it sent in one frame.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/draw/Renderer.h"
#include "engine/draw/SpriteSheetCache.h"
#include "engine/draw/TextCache.h"
#include "engine/draw/TextureBudget.h"
#include "engine/draw/TextureCache.h"

namespace Engine {

class SdlRenderer : public Renderer {
public:
    // Draws through `renderer`, which must outlive this object (destroy this first).
    explicit SdlRenderer(SDL_Renderer* renderer);
    // The same, choosing sizes and sheets as for SDL's software renderer or not, whatever `renderer` is.
    SdlRenderer(SDL_Renderer* renderer, bool software);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The drawing area inside the output (letterboxing); Width and Height are its size.
    void SetViewport(const SDL_Rect& area);
    SDL_Renderer* Native() const { return renderer; }

    int Width() const override { return viewport.w; }
    int Height() const override { return viewport.h; }
    void BeginFrame(Color clearColor) override;
    void SetClip(const SDL_Rect* clip) override;
    void DrawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    SDL_Texture* SpriteTexture(const Sprite& sprite, Vec2 pixelSize) override;
    SheetImage SpriteSheet(const SheetRequest& request) override;
    TextImage RenderText(const TextRequest& request) override;
    SDL_Texture* StreamedTexture(StreamingTexture& picture) override;
    void EndFrame() override;
    bool SnapsToPixels() const override { return software; }
    // After EndFrame, for a draw held back while its pictures are made (the display calls it): a
    // new screen, whose pictures must not arrive while the screen before's textures are still held.
    // Sprite textures of a quarter of the screen or more that the draw did not draw go now instead
    // of after a second out of sight; any other texture it did not draw goes once nothing has
    // drawn it for half a second, instead of after ten. When the draw waits for a picture of a
    // quarter of the screen or more (a new backdrop: the whole screen changes), everything it did
    // not draw goes now.
    void DrawHeld();

    // Sprite textures and sheets held now.
    size_t CachedSpriteTextures() const { return textures.Count() + sheets.Count(); }
    const TextureCache::Stats& SpriteTextureStats() const { return textures.GetStats(); }
    const SpriteSheetCache::Stats& SheetStats() const { return sheets.GetStats(); }
    // What one frame sent to SDL: draw calls, and draws with another texture than the one before.
    struct FrameDraws {
        int calls = 0;
        int textureChanges = 0;
    };
    // The most of each in any one frame so far.
    const FrameDraws& MostDraws() const { return mostDraws; }
    const TextCache::Stats& TextTextureStats() const { return texts.GetStats(); }
    // The bytes all sprite, sheet and text textures may hold together (TextureBudget::ForScreen
    // of the drawing area), and how many textures went to keep within it.
    int64_t TextureBudgetBytes() const { return budget.Budget(); }
    uint64_t TexturesDroppedForBudget() const { return budget.Dropped(); }

private:
    SDL_Renderer* renderer;
    SDL_Rect viewport{0, 0, 1, 1};
    // Before the caches: they make room in it while they live.
    TextureBudget budget{0};
    TextureCache textures;
    SpriteSheetCache sheets;
    TextCache texts;
    // The most sprite and sheet pixels held at the end of any frame (4 bytes a pixel).
    int64_t spritePeakBytes = 0;
    FrameDraws thisFrame;
    FrameDraws mostDraws;
    SDL_Texture* lastDrawn = nullptr;
    // Streaming textures of run-time pictures, dropped once their picture is gone.
    struct Streamed {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<void> alive;
    };
    std::unordered_map<uint64_t, Streamed> streamed;
    void DropDeadStreamed(bool all);
    // Bytes from which a sprite texture counts as large (a quarter of the screen).
    int64_t LargeBytes() const;
    // Frames a texture may go undrawn before it goes (smaller than the cache's age for a while
    // after a held draw).
    int64_t UnusedAge() const;
    int64_t frame = 0;
    // The last draw held back for its pictures (-1: none yet).
    int64_t heldFrame = -1;
    // The largest sprite texture the frame being drawn, and the last one, asked for and did not
    // get (its picture is being made), in bytes.
    int64_t missingBytes = 0;
    int64_t lastFrameMissingBytes = 0;
    bool software = false;
    bool drawErrorReported = false;
};

}  // namespace Engine
