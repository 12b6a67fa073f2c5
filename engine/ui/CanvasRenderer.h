#pragma once
// Draws every canvas of a world onto a Renderer, in draw order (see UiWalker), clipping by rect
// masks to their screen-aligned bounds.

#include "engine/core/World.h"
#include "engine/draw/ScreenPainter.h"

namespace Engine {

class Renderer;
class ScreenMapping;

class CanvasRenderer {
public:
    // Fits the root canvases to `mapping`'s screen, then draws them (no clear, no present).
    static void Draw(World& world, Renderer& renderer, const ScreenMapping& mapping);
};

// The world's canvases on its display: the first Canvas creates it (world.System<CanvasPainter>()),
// and the display paints it with the other ScreenPainters.
class CanvasPainter : public WorldSystem, public ScreenPainter {
public:
    explicit CanvasPainter(World& world) : world(world) {}
    void Paint(Renderer& renderer, const ScreenMapping& screen) override {
        CanvasRenderer::Draw(world, renderer, screen);
    }

private:
    World& world;
};

}  // namespace Engine
