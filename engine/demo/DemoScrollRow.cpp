/*
 * Turns a drag in pixels into the row's local units and shifts every child by it, wrapping
 * positions at half the wrap length.
 */
#include "engine/demo/DemoScrollRow.h"

#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"

namespace Engine {

ENGINE_REGISTER_TYPE(DemoScrollRow)

void DemoScrollRow::Scroll(float dx) {
    GameObject* row = content.Get();
    if (!row) return;
    float half = wrapLength * 0.5f;
    for (size_t i = 0; i < row->ChildCount(); ++i) {
        GameObject* item = row->Child(i);
        Vec2 p = item->AnchoredPosition();
        p.x += dx;
        if (wrapLength > 0) {
            // With wrapLength 100, a child at -48 moved by -5 reaches -53 and wraps to 47; each
            // call wraps once at most.
            if (p.x < -half) p.x += wrapLength;
            else if (p.x > half) p.x -= wrapLength;
        }
        item->SetAnchoredPosition(p);
    }
}

void DemoScrollRow::OnDrag(PointerEventData& data) {
    GameObject* row = content.Get();
    if (!row) return;
    float worldDx = data.delta.x / ScreenMapping::Of(GetWorld()).PixelsPerWorldUnit();
    float scale = row->LossyScale().x;
    if (scale != 0) Scroll(worldDx / scale);
}

}  // namespace Engine
