#pragma once
// What the drawing of canvases needs from a backend. SdlRenderer implements it over an
// SDL_Renderer (window or offscreen surface); tests implement it to record what is drawn.
//
// Coordinates are screen pixels of the drawing area, origin top-left, y down.
// Implemented by SdlRenderer: textured and coloured triangles, one clip rectangle, sprite
// textures rasterised per size bucket, text textures, caches dropped when unused for a while.
// Not implemented: clipping by rotated shapes (the clip is the screen-aligned bounds), shaders.

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/draw/SpriteSheetCache.h"
#include "engine/draw/TextRequest.h"

namespace Engine {

class Sprite;
class StreamingTexture;

// A rendered text: its texture (owned by the renderer's cache, valid until the end of the frame)
// and its size in pixels. The texture holds only as far as the text's ink reaches: `width` x
// `height` is that picture, and it sits `left`, `top` pixels into the text's whole line box of
// `boxWidth` x `boxHeight` (by which the text is aligned). All at the size asked.
struct TextImage {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int boxWidth = 0;
    int boxHeight = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void BeginFrame(Color clearColor) = 0;
    // Restricts drawing to `clip` (null: the whole area).
    virtual void SetClip(const SDL_Rect* clip) = 0;
    // Triangles; a null texture fills them with the vertex colours. Colours modulate the texture.
    virtual void DrawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    // The sprite drawn at about `pixelSize` pixels (rasterised at its bucket, cached); null when
    // this renderer has no textures or the picture cannot be read. Valid until the end of the frame.
    virtual SDL_Texture* SpriteTexture(const Sprite& sprite, Vec2 pixelSize) = 0;
    // The pieces of a group (a character's parts) in one texture, so that they draw as one batch;
    // unsupported (the default) when this renderer draws pictures one by one.
    virtual SheetImage SpriteSheet(const SheetRequest& request) {
        (void)request;
        return {};
    }
    // The text rendered white (tinted by the vertex colours); an empty image when unavailable.
    virtual TextImage RenderText(const TextRequest& request) = 0;
    // A texture of the run-time picture, brought up to date by uploading its dirty rectangle;
    // null when this renderer has no textures. Valid until the end of the frame.
    virtual SDL_Texture* StreamedTexture(StreamingTexture& picture) {
        (void)picture;
        return nullptr;
    }
    virtual void EndFrame() {}
    // Whether screen-aligned textured quads should be put on whole pixels at their texture's size
    // (a software renderer copies such quads many times faster than it scales them).
    virtual bool SnapsToPixels() const { return false; }
};

}  // namespace Engine
