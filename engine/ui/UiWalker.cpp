/*
 * Walks canvases in draw order and reports their graphics to a visitor, with the state inherited
 * from the objects above. Group state is passed down by value, so it ends with its subtree; the
 * clip is shared in the Context, so each object that adds a mask must take it off again. With a
 * trail, groups and masks are also stored as chains of indices, which UiTrail later follows
 * outwards to test their current flags.
 */
#include "engine/ui/UiWalker.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiKinds.h"

namespace Engine {

namespace {

float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

using UiKinds::kCanvas;
using UiKinds::kGraphic;
using UiKinds::kGroup;
using UiKinds::kMask;

// A nested canvas that overrides the sorting is drawn in its own place, not inside its parent.
bool SortsOnItsOwn(const GameObject& go) {
    for (const auto& c : go.Components())
        if (UiKinds::Of(*c) & kCanvas) {
            auto* canvas = static_cast<const Canvas*>(c.get());
            return canvas->overrideSorting && canvas->Enabled();
        }
    return false;
}

}  // namespace

ScreenQuad ScreenQuad::Project(const Rect& r, const Mat4& world, const ScreenMapping& mapping) {
    ScreenQuad q;
    const Vec2 local[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) q.corners[i] = mapping.WorldToScreen(world.MultiplyPoint({local[i].x, local[i].y, 0}));
    return q;
}

bool ScreenQuad::Contains(Vec2 p) const {
    // The projection of a rect is a parallelogram, convex; its winding flips when mirrored.
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        // The sign tells on which side of the edge the point lies. For a square from (0,0) to
        // (10,10), the point (5,5) gives 50 four times; (15,5) gives both 50 and -50 and is
        // outside. A point on an edge gives 0 and sets neither flag.
        float c = Cross(corners[i], corners[(i + 1) % 4], p);
        if (c > 0) anyPositive = true;
        if (c < 0) anyNegative = true;
    }
    if (anyPositive && anyNegative) return false;
    float area = Cross(corners[0], corners[1], corners[2]);
    // A quad collapsed to a line or point could pass the sign test for points far away, so it is
    // refused here.
    return std::fabs(area) > 1e-6f;
}

Vec2 ScreenQuad::Min() const {
    Vec2 m = corners[0];
    for (const Vec2& c : corners) m = {std::min(m.x, c.x), std::min(m.y, c.y)};
    return m;
}

Vec2 ScreenQuad::Max() const {
    Vec2 m = corners[0];
    for (const Vec2& c : corners) m = {std::max(m.x, c.x), std::max(m.y, c.y)};
    return m;
}

bool UiClip::Contains(Vec2 p) const {
    for (const ScreenQuad& q : masks)
        if (!q.Contains(p)) return false;
    return true;
}

bool UiTrail::BlocksRaycasts(int group) const {
    // From the inside out: the innermost group that ignores its parents is the last one asked.
    for (int i = group; i >= 0; i = groups[static_cast<size_t>(i)].outer) {
        const CanvasGroup* g = groups[static_cast<size_t>(i)].group.Get();
        // A destroyed or disabled group has no say, and its ignoreParentGroups does not end the
        // chain either.
        if (!g || !g->Enabled()) continue;
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) return true;
    }
    return true;
}

bool UiTrail::Contains(int mask, Vec2 p) const {
    for (int i = mask; i >= 0; i = masks[static_cast<size_t>(i)].outer) {
        const Mask& m = masks[static_cast<size_t>(i)];
        bool clips = std::any_of(m.masks.begin(), m.masks.end(),
                                 [](const Ref<Component>& c) { return c && c->IsActiveAndEnabled(); });
        if (clips && !m.quad.Contains(p)) return false;
    }
    return true;
}

struct UiWalker::Context {
    const ScreenMapping& mapping;
    const Visitor& visit;
    UiTrail* trail;
    UiClip clip;
    int nextClipId = 1;
};

void UiWalker::ApplyGroups(Context& ctx, const GameObject& go, Inherited& state) {
    for (const auto& c : go.Components()) {
        if (!(UiKinds::Of(*c) & kGroup)) continue;
        auto* group = static_cast<CanvasGroup*>(c.get());
        if (ctx.trail) {
            // Recorded before the enabled test, because a group switched on later must be found by
            // the chain.
            ctx.trail->groups.push_back({group, state.groups});
            state.groups = static_cast<int>(ctx.trail->groups.size()) - 1;
        }
        if (!group->Enabled()) continue;
        // An ignoring group replaces what came from above, the others combine with it: 0.5 under
        // 0.5 gives 0.25, while an ignoring group of 0.8 gives 0.8.
        if (group->ignoreParentGroups) {
            state.alpha = group->alpha;
            state.blocks = group->blocksRaycasts;
        } else {
            state.alpha *= group->alpha;
            state.blocks = state.blocks && group->blocksRaycasts;
        }
    }
}

// Recursing before applying matters: an ignoring group must overwrite the state of the objects
// above it, not be multiplied by it later.
void UiWalker::ApplyGroupsAbove(Context& ctx, const GameObject* go, Inherited& state) {
    if (!go) return;
    ApplyGroupsAbove(ctx, go->Parent(), state);  // from the top down
    ApplyGroups(ctx, *go, state);
}

void UiWalker::Walk(World& world, const ScreenMapping& mapping, const Visitor& visit, UiTrail* trail) {
    if (trail) trail->Clear();
    // The walk's list of masks keeps its room from one frame to the next, so that a frame in
    // which nothing changed allocates nothing; a walk started by a visitor takes a list of its own.
    static thread_local std::vector<ScreenQuad> spareMasks;
    Context ctx{mapping, visit, trail, {}, 1};
    ctx.clip.masks.swap(spareMasks);
    for (Canvas* canvas : Canvas::DrawOrder(world)) {
        GameObject& go = *canvas->GetGameObject();
        // A canvas drawn in its own place starts with the groups above it.
        Inherited state{1, true, -1, -1};
        ApplyGroupsAbove(ctx, go.Parent(), state);
        // Unlike the groups, masks above this canvas are not gathered, so they do not clip it.
        ctx.clip.masks.clear();
        ctx.clip.boundsMin = ctx.clip.boundsMax = {};
        ctx.clip.id = 0;
        WalkObject(ctx, go, state);
    }
    // Emptied first, so that the next walk gets the room but no old masks.
    ctx.clip.masks.clear();
    spareMasks.swap(ctx.clip.masks);
}

void UiWalker::WalkObject(Context& ctx, GameObject& go, Inherited state) {
    // Groups apply to the object's own graphics too, whereas its masks are added after the visits
    // below and clip only its children.
    ApplyGroups(ctx, go, state);
    const Mat4 world = go.WorldMatrix();
    bool masks = false, anyMask = false;
    for (const auto& c : go.Components()) {
        uint16_t r = UiKinds::Of(*c);
        if (r & kGraphic) {
            auto* graphic = static_cast<Graphic*>(c.get());
            bool enabled = graphic->IsActiveAndEnabled();
            // The node refers to this call's matrix and to the shared clip, so a visitor must copy
            // what it wants to keep.
            if (enabled || ctx.trail)
                ctx.visit(UiNode{go, *graphic, world, state.alpha, state.blocks, ctx.clip, enabled, state.groups,
                                 state.masks});
        } else if (r & kMask) {
            anyMask = true;
            if (c->IsActiveAndEnabled()) masks = true;
        }
    }
    // Masks clip only children, so without any there is nothing to add or undo.
    if (go.ChildCount() == 0) return;
    if (anyMask && ctx.trail) {
        UiTrail::Mask entry{{}, ScreenQuad::Project(go.LocalRect(), world, ctx.mapping), state.masks};
        // Same choice as in the loop above: a component that is a graphic does not count as a
        // mask.
        for (const auto& c : go.Components())
            if (uint16_t r = UiKinds::Of(*c); (r & kMask) && !(r & kGraphic)) entry.masks.emplace_back(c.get());
        ctx.trail->masks.push_back(std::move(entry));
        state.masks = static_cast<int>(ctx.trail->masks.size()) - 1;
    }
    // What the masks above left, put back once the children are walked.
    const Vec2 outerMin = ctx.clip.boundsMin, outerMax = ctx.clip.boundsMax;
    const int outerId = ctx.clip.id;
    if (masks) {
        ScreenQuad q = ScreenQuad::Project(go.LocalRect(), world, ctx.mapping);
        if (ctx.clip.Clipped()) {
            // Masks that do not overlap leave a minimum above the maximum: x from 0 to 100 with
            // 150 to 200 gives 150 and 100.
            ctx.clip.boundsMin = {std::max(ctx.clip.boundsMin.x, q.Min().x), std::max(ctx.clip.boundsMin.y, q.Min().y)};
            ctx.clip.boundsMax = {std::min(ctx.clip.boundsMax.x, q.Max().x), std::min(ctx.clip.boundsMax.y, q.Max().y)};
        } else {
            ctx.clip.boundsMin = q.Min();
            ctx.clip.boundsMax = q.Max();
        }
        // The exact quad is kept beside the bounds, since a rotated mask covers less than its
        // bounding box.
        ctx.clip.masks.push_back(q);
        // Ids are not reused within a walk, so two separate masks differ even when their rects are
        // equal.
        ctx.clip.id = ctx.nextClipId++;
    }
    for (size_t i = 0; i < go.ChildCount(); ++i) {
        GameObject& child = *go.Child(i);
        // Skipping a child skips its whole subtree.
        if (!child.ActiveInHierarchy() || SortsOnItsOwn(child)) continue;
        WalkObject(ctx, child, state);
    }
    // Undone before returning, or the siblings walked next would be clipped by this object's mask.
    if (masks) {
        ctx.clip.masks.pop_back();
        ctx.clip.boundsMin = outerMin;
        ctx.clip.boundsMax = outerMax;
        ctx.clip.id = outerId;
    }
}

}  // namespace Engine
