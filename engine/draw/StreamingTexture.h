#pragma once
// A picture written at run time (a scratch card's revealed colour): RGBA pixels kept in memory,
// 8 bits a channel, bytes in the order R, G, B, A, straight (not premultiplied) alpha. Writers
// change the pixels and mark the changed rectangle; a renderer that draws the picture uploads only
// the rectangle changed since its last upload into a streaming texture of its own (see
// Renderer::StreamedTexture), so a small stroke on a large picture costs a small upload.
// Headless runs never upload and keep only the pixels.
//
// The texture a renderer made lives as long as this object (the renderer drops it at the end of
// a frame once this object is gone). Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/draw/Sprite.h"

namespace Engine {

// A rectangle of pixels: x, y of the top-left pixel, width and height; empty when either is 0.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    // The smallest rectangle holding both.
    PixelRect United(const PixelRect& o) const;
    // The part inside a width x height picture.
    PixelRect Clipped(int width, int height) const;
};

class StreamingTexture {
public:
    // A width x height picture (at least 1 x 1), transparent.
    StreamingTexture(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    // Unique for the process's life; renderers key their textures on it.
    uint64_t Id() const { return id; }

    // Row-major pixels, 4 bytes each, `Pitch()` bytes a row.
    uint8_t* Pixels() { return pixels->data(); }
    const uint8_t* Pixels() const { return pixels->data(); }
    int Pitch() const { return width * 4; }

    // Marks a changed rectangle (clipped to the picture); the next upload includes it.
    void MarkDirty(PixelRect rect);
    void MarkAllDirty() { MarkDirty({0, 0, width, height}); }
    // The rectangle changed since the last upload (empty when none).
    const PixelRect& Dirty() const { return dirty; }
    // Called by the renderer after it uploaded the dirty rectangle.
    void ClearDirty() { dirty = {}; }

    // Whether this picture is still alive, for a renderer that keeps a texture of it.
    std::weak_ptr<void> Liveness() const { return pixels; }

    // The sprite's picture rasterised at exactly width x height pixels, as RGBA bytes (R, G, B,
    // A) into `out`; false (and a log line) when it cannot be rasterised.
    static bool RasteriseRgba(const Sprite& sprite, int width, int height, std::vector<uint8_t>& out);

private:
    int width;
    int height;
    uint64_t id;
    std::shared_ptr<std::vector<uint8_t>> pixels;
    PixelRect dirty;
};

}  // namespace Engine
