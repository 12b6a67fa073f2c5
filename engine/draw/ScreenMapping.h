#pragma once
// Screen pixels, world units and root-canvas units.
//
// The main camera is orthographic and looks at the canvas; the world origin is at the screen's
// centre, y up. It shows 2 x 5.4 world units of height on every screen at least as wide as 4:3;
// on a narrower one (a phone held upright) it shows 14.4 world units of width instead, and more
// height than 10.8. A root canvas is 1080 canvas units high and as wide as the screen's aspect
// asks (1920 at 16:9, 2520 at 21:9), but never narrower than 1440: below 4:3 it is 1440 x 1080,
// centred, with margins above and below it. 100 canvas units make one world unit. Screen pixels
// have their origin at the top-left corner, y down.

#include "engine/core/Math.h"

namespace Engine {

class World;

class ScreenMapping {
public:
    static constexpr float kCameraHalfHeight = 5.4f;   // world units
    static constexpr float kCanvasHeight = 1080.0f;    // canvas units
    static constexpr float kMinCanvasWidth = 1440.0f;  // canvas units: the 4:3 width
    static constexpr float kCanvasUnitsPerWorldUnit = 100.0f;

    // A screen of that many pixels (at least 1 x 1).
    ScreenMapping(int width, int height);
    // The world's screen, from App().screenWidth and screenHeight.
    static ScreenMapping Of(World& world);

    int Width() const { return width; }
    int Height() const { return height; }
    float Aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
    float PixelsPerCanvasUnit() const;
    float PixelsPerWorldUnit() const { return PixelsPerCanvasUnit() * kCanvasUnitsPerWorldUnit; }

    // Orthographic: z is dropped.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen, float z = 0) const;
    // Root-canvas units, origin at the screen's centre, y up.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    // The size of a root canvas in canvas units: (1080 x aspect, 1080), at least 1440 wide.
    Vec2 CanvasSize() const;
    // What the screen shows, in canvas units: the canvas size, taller below 4:3.
    Vec2 VisibleSize() const;

private:
    int width;
    int height;
};

}  // namespace Engine
