#pragma once
// Something the display draws every frame and into screenshots, after the clear: an engine system
// that also derives from ScreenPainter (the UI layer's CanvasPainter draws the canvases). The
// display finds the painters among the world's systems, so it needs to know nothing above it.

namespace Engine {

class Renderer;
class ScreenMapping;

class ScreenPainter {
public:
    virtual ~ScreenPainter() = default;
    // Draws onto `renderer`, whose screen `screen` describes; no clear, no present.
    virtual void Paint(Renderer& renderer, const ScreenMapping& screen) = 0;
};

}  // namespace Engine
