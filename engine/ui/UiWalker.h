#pragma once
// Walks the UI in draw order: canvases by sorting layer and order, inside each canvas depth-first
// in sibling order (a parent before its children, later siblings on top). For every enabled
// graphic on an active object it reports the object's world matrix, the canvas groups' alpha and
// raycast blocking, and the rect masks that clip it. Drawing and hit testing both use it, so what
// a pointer hits is what is drawn on top.
//
// Asked to, the walk also leaves a trail: every canvas group and rect mask it met, enabled or
// not, linked from the inside out, so that a record of the walk (the hit index) can ask them
// again later whether they block pointers or clip, without walking again.

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/draw/ScreenMapping.h"

namespace Engine {

class CanvasGroup;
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

// The groups and masks of a walk. A node's groups are a chain from its innermost group outwards
// (index into `groups`, -1 for none); its masks likewise.
struct UiTrail {
    struct Group {
        Ref<CanvasGroup> group;
        int outer;
    };
    struct Mask {
        std::vector<Ref<Component>> masks;  // the object's rect masks: it clips while one is enabled
        ScreenQuad quad;
        int outer;
    };
    std::vector<Group> groups;
    std::vector<Mask> masks;

    void Clear() {
        groups.clear();
        masks.clear();
    }
    // Whether the groups of a chain let pointers through to the graphics below them now.
    bool BlocksRaycasts(int group) const;
    // Whether the masks of a chain that clip now let a screen point through.
    bool Contains(int mask, Vec2 p) const;
};

struct UiNode {
    GameObject& object;
    Graphic& graphic;
    const Mat4& world;
    float alpha;          // product of the canvas groups' alpha
    bool blocksRaycasts;  // no canvas group above lets pointers through
    const UiClip& clip;
    bool enabled = true;  // false only for the disabled graphics a walk with a trail reports
    int groups = -1;      // the node's chains in the trail, when the walk leaves one
    int masks = -1;
};

class UiWalker {
public:
    using Visitor = std::function<void(const UiNode&)>;
    // Calls `visit` for each enabled graphic in draw order. The visitor must not change the
    // hierarchy. With a trail (cleared first), the groups and masks met go into it, and the
    // disabled graphics of active objects are visited too (node.enabled false).
    static void Walk(World& world, const ScreenMapping& mapping, const Visitor& visit, UiTrail* trail = nullptr);

private:
    struct Context;
    struct Inherited {
        float alpha;
        bool blocks;
        int groups;
        int masks;
    };
    static void WalkObject(Context& ctx, GameObject& go, Inherited from);
    static void ApplyGroups(Context& ctx, const GameObject& go, Inherited& state);
    // The groups of `go` and of the objects above it, outermost first.
    static void ApplyGroupsAbove(Context& ctx, const GameObject* go, Inherited& state);
};

}  // namespace Engine
