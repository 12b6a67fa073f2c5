#pragma once
// The state of one coloured layer on a scratch card: a reveal mask of width x height pixels over
// the layer's picture, confined by a surface picture (the object's shape, so colour stays inside
// its outline), and the composed picture that is drawn (layer colour x mask x surface alpha) in a
// StreamingTexture.
//
// Strokes are in mask pixels (origin top-left, y down). Stamps of the crayon brush are laid every
// `spacing` x radius along each segment, carried over from one segment to the next, so a stroke
// has no gaps however far the pointer moved between two samples. The brush is a wax crayon on
// paper: a fixed paper grain thins each stamp, the edge is soft, and every stamp adds to what is
// there, so rubbing a place twice makes it denser. Only the touched rectangle is composed and
// marked for upload; strokes allocate nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/StreamingTexture.h"

namespace Engine {

struct CrayonBrush {
    float radius = 30;       // mask pixels
    float softness = 0.45f;  // share of the radius over which a stamp fades out at its edge
    float strength = 0.32f;  // how much of what is left one stamp covers where the grain is full
    float spacing = 0.28f;   // distance between stamps, as a share of the radius
};

class ScratchMaterial {
public:
    // A hidden layer of width x height mask pixels (at least 1 x 1): no colour and a surface that
    // covers the whole rect until pictures are given.
    ScratchMaterial(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    // Rasterises the layer's colour picture and the surface picture (null: the whole rect is
    // surface) at the mask's size; false (logged by the sprite) when one cannot be read.
    bool SetPictures(const Sprite* layer, const Sprite* surface);
    // The same from pixels: RGBA bytes and one alpha byte a pixel, of the mask's size.
    void SetPixels(const std::vector<uint8_t>& layerRgba, const std::vector<uint8_t>& surfaceAlpha);

    // Strokes reveal the layer (restore) or hide it again.
    void SetRestore(bool on) { restore = on; }
    bool Restore() const { return restore; }
    // Sets the whole mask: 0 hides the layer everywhere, 1 shows it everywhere.
    void Fill(float revealed);

    // Starts a stroke with a stamp at p; StrokeTo carries it on with stamps up to q.
    void BeginStroke(Vec2 p);
    void StrokeTo(Vec2 q);
    void EndStroke() { stroking = false; }
    // Stamps laid since the material was made (for tests and benchmarks).
    int StampCount() const { return stamps; }

    // The share (0..1) of the surface's area that shows the layer, weighted by the surface's
    // alpha; 0 when the surface is empty.
    float RevealedFraction() const;
    // Mask value 0..1 at a pixel (0 outside).
    float MaskAt(int x, int y) const;

    CrayonBrush brush;
    StreamingTexture& Texture() { return texture; }

private:
    void Stamp(Vec2 c, PixelRect& touched);
    void Compose(PixelRect r);

    int width;
    int height;
    std::vector<uint8_t> mask;     // 0 hidden .. 255 revealed
    std::vector<uint8_t> surface;  // surface alpha
    std::vector<uint8_t> layer;    // RGBA colour picture
    StreamingTexture texture;
    bool restore = true;
    bool stroking = false;
    Vec2 last;
    float carried = 0;  // distance walked since the last stamp
    int stamps = 0;
};

}  // namespace Engine
