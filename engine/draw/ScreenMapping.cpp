/*
 * Point conversions all rest on one scale, PixelsPerCanvasUnit, and the canvas ones pass through
 * world units, so each pair stays inverse.
 */
#include "engine/draw/ScreenMapping.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

// At least 1 x 1, so neither Aspect nor a division by the scale meets zero.
ScreenMapping::ScreenMapping(int w, int h) : width(std::max(1, w)), height(std::max(1, h)) {}

ScreenMapping ScreenMapping::Of(World& world) { return {world.App().screenWidth, world.App().screenHeight}; }

float ScreenMapping::PixelsPerCanvasUnit() const {
    // Height decides, unless the screen is narrower than 4:3: then the 1440-unit width does.
    return std::min(static_cast<float>(height) / kCanvasHeight, static_cast<float>(width) / kMinCanvasWidth);
}

Vec2 ScreenMapping::CanvasSize() const { return {std::max(kCanvasHeight * Aspect(), kMinCanvasWidth), kCanvasHeight}; }

Vec2 ScreenMapping::VisibleSize() const {
    // At 1080 x 1920 the scale 0.75 shows 1440 x 2560 units, though CanvasSize stays 1440 x 1080.
    float perUnit = PixelsPerCanvasUnit();
    return {static_cast<float>(width) / perUnit, static_cast<float>(height) / perUnit};
}

Vec2 ScreenMapping::WorldToScreen(Vec3 world) const {
    float ppu = PixelsPerWorldUnit();
    // Subtracting y turns y up into y down.
    return {static_cast<float>(width) * 0.5f + world.x * ppu, static_cast<float>(height) * 0.5f - world.y * ppu};
}

Vec3 ScreenMapping::ScreenToWorld(Vec2 screen, float z) const {
    float ppu = PixelsPerWorldUnit();
    return {(screen.x - static_cast<float>(width) * 0.5f) / ppu, (static_cast<float>(height) * 0.5f - screen.y) / ppu,
            z};
}

Vec2 ScreenMapping::ScreenToCanvas(Vec2 screen) const { return ScreenToWorld(screen).XY() * kCanvasUnitsPerWorldUnit; }

Vec2 ScreenMapping::CanvasToScreen(Vec2 canvas) const { return WorldToScreen(Vec3(canvas / kCanvasUnitsPerWorldUnit)); }

}  // namespace Engine
