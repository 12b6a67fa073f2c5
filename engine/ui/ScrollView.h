#pragma once
// A sideways-scrolling strip: a viewport (usually with a RectMask) and a content object moved
// along x by the finger. The content follows the drag, keeps its speed when let go and slows
// down (inertia), and is pulled back with a soft spring when it was dragged past an end
// (elastic edge; past the end the drag moves it less and less). Content narrower than the
// viewport rests in its middle.
//
// Children that take drags for themselves (cells) can hand a drag on: they call OnBeginDrag,
// OnDrag and OnEndDrag of the scroll view with the same event data, so the strip scrolls from
// wherever a drag begins on it.
//
// Set in the template: content (a child of the viewport, pivot on its left edge), viewport (the
// object itself when not set). Times are real seconds; positions viewport-local canvas units.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class ScrollView : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<GameObject> content;
    Ref<GameObject> viewport;
    bool inertia = true;
    // Share of the speed kept after one second of free motion.
    float decelerationRate = 0.135f;
    // Seconds the spring takes (about) to bring an overstretched content back.
    float elasticity = 0.1f;

    static void Reflect(TypeBuilder<ScrollView>& b);

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    bool Dragging() const { return dragging; }
    // Canvas units per second along x.
    float Velocity() const { return velocity; }
    // The content's left edge in viewport units, and where it may rest (min <= max).
    float ContentLeft() const;
    void RestRange(float& minLeft, float& maxLeft) const;
    // Jumps the content so its left edge is at `left` (viewport units) and stops it.
    void SetContentLeft(float left);

protected:
    void LateUpdate() override;

private:
    GameObject* View() const { return viewport ? viewport.Get() : GetGameObject(); }
    float PointerX(const PointerEventData& data) const;
    float Overstretch(float left) const;

    bool dragging = false;
    float dragStartPointer = 0;
    float dragStartLeft = 0;
    float lastPointer = 0;
    float velocity = 0;
    float springSpeed = 0;
};

}  // namespace Engine
