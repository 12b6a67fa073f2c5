#pragma once
// Which raster one sprite's draw uses while its drawn size changes, so that a scale tween does
// not make a new raster every frame (or every size step) and a picture at rest is drawn from a
// raster of its own size, neither stretched (blur) nor larger than it (memory):
//
//  - a raster of about the drawn size (within the slack) is used as it is;
//  - a size held for settleFrames frames gets a raster of exactly that size, or after restFrames
//    when a larger raster can stand in meanwhile (so a swinging or breathing picture does not get
//    a raster at each slow turn of its motion);
//  - until then (the size is moving) any larger raster, or one at most maxStretch smaller, is used;
//  - a draw that outgrows every raster gets one sized ahead of its growth (the size it is likely
//    to come to rest at, or maxStretch larger when it is past that), so that a pop-in from nothing
//    costs two rasters: the first tiny one and the one at rest;
//  - a motion that never rests (an endless pulse) and has to stretch its raster gets, after
//    longMotionFrames, one raster of the largest size it reached.
//
// Sizes are pixels; frames are the renderer's frame count. One object per sprite per renderer.

#include <cstdint>
#include <vector>

#include "engine/draw/Sprite.h"

namespace Engine {

class SizeHysteresis {
public:
    struct Tuning {
        float slack = 0.02f;  // a raster this fraction (and one pixel) smaller than the draw still fits it
        int settleFrames = 8;
        int restFrames = 90;
        float maxStretch = 1.3f;
        int longMotionFrames = 45;
    };
    explicit SizeHysteresis(Tuning tuning) : tuning(tuning) {}

    struct Choice {
        int use = -1;    // the index into `held` to draw with, or -1: make a raster of `make`
        PixelSize make;  // within the limit
    };
    // For a draw wanting `wanted` pixels (already Scaled to `limit`), with the rasters held now.
    // `restLength` is the long side the draw would have at rest, as far as known (0: unknown).
    Choice Choose(const std::vector<PixelSize>& held, PixelSize wanted, float restLength, PixelSize limit,
                  int64_t frame);
    // Whether `held` fits a draw of `wanted` as its own size.
    bool Fits(PixelSize held, PixelSize wanted) const;
    // Nothing is waiting to settle or moving since `frame` - 2.
    bool Idle(int64_t frame) const;

    // `size` scaled by `factor` in its own aspect, then made no larger than the screen `limit`
    // on both axes at once (a panorama keeps the screen's height or width along its length) and
    // no side above Sprite::kMaxRasterSize; at least 1 x 1.
    static PixelSize Scaled(PixelSize size, float factor, PixelSize limit);

private:
    struct Wish {
        PixelSize size;
        int64_t since = 0;
        int64_t seen = 0;
    };
    Wish& WishFor(PixelSize wanted, int64_t frame);
    int Closest(const std::vector<PixelSize>& held, PixelSize wanted, bool fitting) const;
    int Usable(const std::vector<PixelSize>& held, PixelSize wanted) const;
    void NoteMotion(PixelSize wanted, int64_t frame);

    Tuning tuning;
    std::vector<Wish> wishes;
    int64_t motionSince = -1;
    int64_t motionSeen = -1;
    PixelSize motionLargest;
};

}  // namespace Engine
