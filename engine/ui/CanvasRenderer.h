#pragma once
// Draws every canvas of a world onto a Renderer, in draw order (see UiWalker), clipping by rect
// masks to their screen-aligned bounds.

namespace Engine {

class Renderer;
class ScreenMapping;
class World;

class CanvasRenderer {
public:
    // Fits the root canvases to `mapping`'s screen, then draws them (no clear, no present).
    static void Draw(World& world, Renderer& renderer, const ScreenMapping& mapping);
};

}  // namespace Engine
