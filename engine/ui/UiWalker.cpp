#include "engine/ui/UiWalker.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace Engine {

namespace {

float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

enum Role : uint8_t { kGraphic = 1, kMask = 2, kGroup = 4, kCanvas = 8 };

// What a component is to the walk. A failed dynamic_cast compares type names, and the walk asks
// four of them for every component of every object; registered types are asked once.
class UiRoleTable {
public:
    static UiRoleTable& Instance() {
        static UiRoleTable table;
        return table;
    }
    uint8_t Of(const Component& c) {
        const TypeInfo* type = c.Type();
        if (!type) return Compute(c);
        auto it = roles.find(type);
        if (it == roles.end()) it = roles.emplace(type, Compute(c)).first;
        return it->second;
    }

private:
    static uint8_t Compute(const Component& c) {
        uint8_t r = 0;
        if (dynamic_cast<const Graphic*>(&c)) r |= kGraphic;
        if (dynamic_cast<const RectMask*>(&c)) r |= kMask;
        if (dynamic_cast<const CanvasGroup*>(&c)) r |= kGroup;
        if (dynamic_cast<const Canvas*>(&c)) r |= kCanvas;
        return r;
    }
    std::unordered_map<const TypeInfo*, uint8_t> roles;
};

void ApplyGroups(const GameObject& go, float& alpha, bool& blocks) {
    for (const auto& c : go.Components()) {
        if (!(UiRoleTable::Instance().Of(*c) & kGroup)) continue;
        auto* group = static_cast<const CanvasGroup*>(c.get());
        if (!group->Enabled()) continue;
        if (group->ignoreParentGroups) {
            alpha = group->alpha;
            blocks = group->blocksRaycasts;
        } else {
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
    }
}

// The groups' state just above `go` (for a canvas drawn in its own place).
void InheritedGroups(const GameObject* go, float& alpha, bool& blocks) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = go; g; g = g->Parent()) chain.push_back(g);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) ApplyGroups(**it, alpha, blocks);
}

// A nested canvas that overrides the sorting is drawn in its own place, not inside its parent.
bool SortsOnItsOwn(const GameObject& go) {
    for (const auto& c : go.Components())
        if (UiRoleTable::Instance().Of(*c) & kCanvas) {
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
        float c = Cross(corners[i], corners[(i + 1) % 4], p);
        if (c > 0) anyPositive = true;
        if (c < 0) anyNegative = true;
    }
    if (anyPositive && anyNegative) return false;
    float area = Cross(corners[0], corners[1], corners[2]);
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

struct UiWalker::Context {
    const ScreenMapping& mapping;
    const Visitor& visit;
    UiClip clip;
    int nextClipId = 1;
};

void UiWalker::Walk(World& world, const ScreenMapping& mapping, const Visitor& visit) {
    Context ctx{mapping, visit, {}, 1};
    for (Canvas* canvas : Canvas::DrawOrder(world)) {
        GameObject& go = *canvas->GetGameObject();
        float alpha = 1;
        bool blocks = true;
        InheritedGroups(go.Parent(), alpha, blocks);
        ctx.clip = UiClip{};
        WalkObject(ctx, go, go.WorldMatrix(), alpha, blocks);
    }
}

void UiWalker::WalkObject(Context& ctx, GameObject& go, const Mat4& world, float alpha, bool blocks) {
    ApplyGroups(go, alpha, blocks);
    bool masks = false;
    UiRoleTable& roles = UiRoleTable::Instance();
    for (const auto& c : go.Components()) {
        uint8_t r = roles.Of(*c);
        if (r & kGraphic) {
            auto* graphic = static_cast<Graphic*>(c.get());
            if (graphic->IsActiveAndEnabled()) ctx.visit(UiNode{go, *graphic, world, alpha, blocks, ctx.clip});
        } else if ((r & kMask) && c->IsActiveAndEnabled()) {
            masks = true;
        }
    }
    if (go.ChildCount() == 0) return;
    UiClip saved;
    if (masks) {
        saved = ctx.clip;
        ScreenQuad q = ScreenQuad::Project(go.LocalRect(), world, ctx.mapping);
        if (ctx.clip.Clipped()) {
            ctx.clip.boundsMin = {std::max(ctx.clip.boundsMin.x, q.Min().x), std::max(ctx.clip.boundsMin.y, q.Min().y)};
            ctx.clip.boundsMax = {std::min(ctx.clip.boundsMax.x, q.Max().x), std::min(ctx.clip.boundsMax.y, q.Max().y)};
        } else {
            ctx.clip.boundsMin = q.Min();
            ctx.clip.boundsMax = q.Max();
        }
        ctx.clip.masks.push_back(q);
        ctx.clip.id = ctx.nextClipId++;
    }
    for (size_t i = 0; i < go.ChildCount(); ++i) {
        GameObject& child = *go.Child(i);
        if (!child.ActiveInHierarchy() || SortsOnItsOwn(child)) continue;
        WalkObject(ctx, child, world * child.LocalMatrix(), alpha, blocks);
    }
    if (masks) ctx.clip = std::move(saved);
}

}  // namespace Engine
