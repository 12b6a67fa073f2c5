#pragma once
// Demo: a picture that follows the pointer while it is dragged, lifted a little and on top of
// its siblings, keeping the point where it was grabbed under the pointer.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class DemoDrag : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    float liftScale = 1.15f;

    static void Reflect(TypeBuilder<DemoDrag>& b) { b.Field("liftScale", &DemoDrag::liftScale); }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    Vec3 PointerWorld(const PointerEventData& data) const;
    Vec3 grabOffset;
    Vec3 restScale{1, 1, 1};
};

}  // namespace Engine
