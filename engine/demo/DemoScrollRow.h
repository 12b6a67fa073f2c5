#pragma once
// Demo: a row of pictures behind a rect mask that the finger slides sideways. Put it on the
// masked object (with a raycast-target image so that drags start on it); it moves the children
// of `content` along x with the pointer and, with wrapLength > 0, wraps a child that leaves one
// end of a row of that length (local units) round to the other end.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class DemoScrollRow : public Component, public IDragHandler {
public:
    Ref<GameObject> content;
    float wrapLength = 0;

    static void Reflect(TypeBuilder<DemoScrollRow>& b) {
        b.Field("content", &DemoScrollRow::content).Field("wrapLength", &DemoScrollRow::wrapLength);
    }

    // Moves the row by `dx` local units of the content.
    void Scroll(float dx);
    void OnDrag(PointerEventData& data) override;
};

}  // namespace Engine
