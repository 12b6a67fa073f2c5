#pragma once
// Canvas units <-> screen pixels of a world's screen; a thin face of ScreenMapping (which new
// code should use directly) kept for the callers that already use this one.

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/ScreenMapping.h"

namespace Engine {

struct ScreenGeometry {
    static constexpr float kCanvasUnitsPerWorldUnit = ScreenMapping::kCanvasUnitsPerWorldUnit;

    ScreenMapping mapping;

    static ScreenGeometry Of(World& world) { return {ScreenMapping::Of(world)}; }
    // Root-canvas units, origin at the screen's centre, y up; pixels from the top-left, y down.
    Vec2 ScreenToCanvas(Vec2 screen) const { return mapping.ScreenToCanvas(screen); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return mapping.CanvasToScreen(canvas); }
};

}  // namespace Engine
