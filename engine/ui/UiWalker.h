#pragma once
// Walks the UI in draw order: canvases by sorting layer and order, inside each canvas depth-first
// in sibling order (a parent before its children, later siblings on top). For every enabled
// graphic on an active object it reports the object's world matrix, the canvas groups' alpha and
// raycast blocking, and the rect masks that clip it. Drawing and hit testing both use it, so what
// a pointer hits is what is drawn on top.

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/draw/ScreenMapping.h"

namespace Engine {

class Graphic;
class World;

// A rect projected onto the screen (pixels): its four corners in order around it.
struct ScreenQuad {
    Vec2 corners[4];

    static ScreenQuad Project(const Rect& local, const Mat4& world, const ScreenMapping& mapping);
    // Inside or on the edge; a quad seen edge-on (zero area) contains nothing.
    bool Contains(Vec2 p) const;
    Vec2 Min() const;
    Vec2 Max() const;
};

// The masks around a graphic, innermost last, and the intersection of their screen bounds.
struct UiClip {
    std::vector<ScreenQuad> masks;
    Vec2 boundsMin, boundsMax;
    int id = 0;  // the same for every graphic under the same masks
    bool Clipped() const { return !masks.empty(); }
    bool Contains(Vec2 p) const;
};

struct UiNode {
    GameObject& object;
    Graphic& graphic;
    const Mat4& world;
    float alpha;          // product of the canvas groups' alpha
    bool blocksRaycasts;  // no canvas group above lets pointers through
    const UiClip& clip;
};

class UiWalker {
public:
    using Visitor = std::function<void(const UiNode&)>;
    // Calls `visit` for each graphic in draw order. The visitor must not change the hierarchy.
    static void Walk(World& world, const ScreenMapping& mapping, const Visitor& visit);

private:
    struct Context;
    static void WalkObject(Context& ctx, GameObject& go, const Mat4& world, float alpha, bool blocks);
};

}  // namespace Engine
