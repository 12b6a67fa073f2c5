/*
 * Converts pointer positions to world positions at the object's own depth; the start of a drag
 * stores the offset and scale that the later calls use.
 */
#include "engine/demo/DemoDrag.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"

namespace Engine {

ENGINE_REGISTER_TYPE(DemoDrag)

Vec3 DemoDrag::PointerWorld(const PointerEventData& data) const {
    return ScreenMapping::Of(GetWorld()).ScreenToWorld(data.position, GetGameObject()->Position().z);
}

void DemoDrag::OnBeginDrag(PointerEventData& data) {
    GameObject& go = *GetGameObject();
    // With the object at x 10 and the pointer at 8 the offset is 2, so a pointer at 9 puts the
    // object at 11.
    grabOffset = go.Position() - PointerWorld(data);
    restScale = go.LocalScale();
    go.SetLocalScale(restScale * liftScale);
    go.SetAsLastSibling();
}

void DemoDrag::OnDrag(PointerEventData& data) { GetGameObject()->SetPosition(PointerWorld(data) + grabOffset); }

void DemoDrag::OnEndDrag(PointerEventData&) { GetGameObject()->SetLocalScale(restScale); }

}  // namespace Engine
