/*
 * Walks a cursor along the row to place the children, then fits the object's own width to where
 * the cursor ended. A changed width moves the rect the row was measured from, so the layout runs
 * again.
 */
#include "engine/ui/HorizontalLayout.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace Engine {

ENGINE_REGISTER_TYPE(HorizontalLayout)

void HorizontalLayout::Reflect(TypeBuilder<HorizontalLayout>& b) {
    b.Field("spacing", &HorizontalLayout::spacing).Field("padding", &HorizontalLayout::padding);
}

namespace {

// The width the child takes on its parent's x axis.
float TakenWidth(const GameObject& child) {
    Vec2 size = child.Size();
    Vec3 scale = child.LocalScale();
    float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
    float turn = child.LocalEulerAngles().z * kDeg2Rad;
    // This is the width of the turned rect's bounding box: a 100x40 cell takes 40 at 90 degrees
    // and about 99 at 45.
    return std::fabs(w * std::cos(turn)) + std::fabs(h * std::sin(turn));
}

}  // namespace

void HorizontalLayout::Layout() {
    GameObject* go = GetGameObject();
    Rect own = go->LocalRect();
    float cursor = own.x + padding;
    bool any = false;
    for (const auto& child : go->Children()) {
        if (!child->ActiveSelf() || !child->HasRect()) continue;
        float w = TakenWidth(*child);
        // Spacing is added only before a second or later placed child, so skipped children leave
        // no gap.
        if (any) cursor += spacing;
        // The child's pivot sits where its rect's middle falls, whatever its turn.
        Rect r = child->LocalRect();
        Vec3 scale = child->LocalScale();
        Vec2 middleOffset = {(r.x + r.width / 2) * scale.x, (r.y + r.height / 2) * scale.y};
        float turn = child->LocalEulerAngles().z * kDeg2Rad;
        Vec2 turned = {middleOffset.x * std::cos(turn) - middleOffset.y * std::sin(turn),
                       middleOffset.x * std::sin(turn) + middleOffset.y * std::cos(turn)};
        float middleY = own.y + own.height / 2;
        child->SetLocalPosition({cursor + w / 2 - turned.x, middleY - turned.y, child->LocalPosition().z});
        cursor += w;
        any = true;
    }
    // Two cells 100 wide with the default spacing and padding give 20 + 100 + 20 + 100 + 20 = 260.
    float width = cursor + padding - own.x;
    // The tolerance ends the recursion once size and row agree, and an empty row keeps its width.
    if (any && go->HasRect() && std::fabs(go->Size().x - width) > 0.01f) {
        // Keep the left edge where it is while the width changes.
        Vec3 p = go->LocalPosition();
        float left = p.x + own.x;
        go->SetSizeWithCurrentAnchors(0, width);
        go->SetLocalPosition({left - go->LocalRect().x, p.y, p.z});
        Layout();
    }
}

}  // namespace Engine
