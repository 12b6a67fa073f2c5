#pragma once
// The root of a tree of UI objects. Canvases draw in the order of their sorting layer, then their
// sorting order (ties: scene order); inside a canvas, objects draw depth-first in sibling order.
//
// A root canvas (no canvas above it) fits the screen: its rect is (1080 x aspect) x 1080 canvas
// units, at least 1440 wide (or what its CanvasScaler asks), it sits at the world origin with world scale 0.01 (so
// 100 canvas units are one world unit) and faces the camera. A nested canvas is drawn as part of
// its parent canvas unless it overrides the sorting.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class CanvasRegistry;
class World;

class Canvas : public Component {
public:
    ~Canvas() override;

    int sortingLayer = 0;
    int sortingOrder = 0;
    bool overrideSorting = false;

    static void Reflect(TypeBuilder<Canvas>& b);

    bool IsRootCanvas() const;
    // Drawn in its own place of the canvas order: a root canvas, or a nested one overriding the sorting.
    bool SortsItself() const { return overrideSorting || IsRootCanvas(); }
    // Fits a root canvas to a screen of that many pixels; nested canvases are left alone.
    void FitToScreen(int screenWidth, int screenHeight);

    // The active canvases that sort themselves, in draw order (the active scene's before the
    // persistent scene's at equal layer and order). Kept by the world's CanvasRegistry: valid
    // until the next call or until a canvas is enabled or disabled.
    static const std::vector<Canvas*>& DrawOrder(World& world);
    // Fits every active root canvas to a screen of that many pixels; a canvas that fits already
    // is left as it is.
    static void FitRootCanvases(World& world, int screenWidth, int screenHeight);
    // ... to the world's screen (App().screenWidth x screenHeight).
    static void FitRootCanvases(World& world);
    // ... the canvases of that registry.
    static void FitRootCanvases(CanvasRegistry& registry, int screenWidth, int screenHeight);

protected:
    // Fits itself at once, so that code run at creation sees the right size, and makes sure the
    // world has an event system.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitRoot(int screenWidth, int screenHeight);
};

}  // namespace Engine
