/*
 * Scrolls content horizontally within a viewport by moving its local x. While a drag is on, OnDrag
 * places the content and measures its velocity; after release LateUpdate takes over, springing
 * overstretched content back or letting it glide. Both work on the content's left edge, checked
 * against the range from RestRange. That edge is in the space of the content's parent and the
 * range in the viewport's, so the two spaces must agree.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"

namespace Engine {

ENGINE_REGISTER_TYPE(ScrollView)

void ScrollView::Reflect(TypeBuilder<ScrollView>& b) {
    b.Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("elasticity", &ScrollView::elasticity);
}

float ScrollView::PointerX(const PointerEventData& data) const {
    Vec3 world = ScreenMapping::Of(GetWorld()).ScreenToWorld(data.position);
    return View()->InverseTransformPoint(world).x;
}

float ScrollView::ContentLeft() const {
    if (!content) return 0;
    // LocalRect().x is the left edge relative to the pivot, so it is scaled before the position is
    // added.
    return content->LocalPosition().x + content->LocalRect().x * content->LocalScale().x;
}

// The left edge may rest between minLeft and maxLeft. A view from -200 of width 400 with content
// 1000 wide gives -800 to -200; content 300 wide is centred, with both at -150.
void ScrollView::RestRange(float& minLeft, float& maxLeft) const {
    Rect view = View()->LocalRect();
    float width = content ? content->Size().x * content->LocalScale().x : 0;
    if (width <= view.width) {
        minLeft = maxLeft = view.x + (view.width - width) / 2;
        return;
    }
    minLeft = view.x + view.width - width;
    maxLeft = view.x;
}

void ScrollView::SetContentLeft(float left) {
    if (!content) return;
    Vec3 p = content->LocalPosition();
    // Not limited to the rest range: a value beyond it is sprung back by LateUpdate.
    content->SetLocalPosition({p.x + left - ContentLeft(), p.y, p.z});
    velocity = 0;
}

// Signed distance past the nearer end: negative below the range, positive above it, 0 inside.
float ScrollView::Overstretch(float left) const {
    float lo, hi;
    RestRange(lo, hi);
    if (left < lo) return left - lo;
    if (left > hi) return left - hi;
    return 0;
}

void ScrollView::OnPointerDown(PointerEventData&) { velocity = 0; }

void ScrollView::OnBeginDrag(PointerEventData& data) {
    if (!content) return;
    dragging = true;
    velocity = 0;
    dragStartPointer = lastPointer = PointerX(data);
    dragStartLeft = ContentLeft();
}

void ScrollView::OnDrag(PointerEventData& data) {
    if (!dragging || !content) return;
    float x = PointerX(data);
    // Measured from the start of the drag rather than from the last sample, so the easing below is
    // not applied on top of itself.
    float wanted = dragStartLeft + (x - dragStartPointer);
    // Past an end the content gives less and less, as a rubber band would.
    float over = Overstretch(wanted);
    if (over != 0) {
        float view = std::max(1.0f, View()->LocalRect().width);
        // In a view 400 wide, a pull of 100 past the end shows as about 48, and no pull shows more
        // than the view's width.
        float eased = (1 - 1 / (std::fabs(over) * 0.55f / view + 1)) * view;
        wanted -= over - std::copysign(eased, over);
    }
    float dt = GetWorld().GetTime().unscaledDeltaTime;
    float moved = wanted - ContentLeft();
    // Blends towards the newest speed, by a sixth at 60 frames a second, so one jerky sample does
    // not decide the glide after release.
    if (dt > 0) velocity = Lerp(velocity, moved / dt, std::min(1.0f, dt * 10));
    Vec3 p = content->LocalPosition();
    content->SetLocalPosition({p.x + moved, p.y, p.z});
    lastPointer = x;
}

void ScrollView::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollView::LateUpdate() {
    if (!content || dragging) return;
    float dt = GetWorld().GetTime().unscaledDeltaTime;
    if (dt <= 0) return;
    float left = ContentLeft();
    float over = Overstretch(left);
    float next = left;
    if (over != 0) {
        // A critically damped spring back to the nearest end.
        float target = left - over;
        float omega = 2 / std::max(0.01f, elasticity);
        float x = left - target;
        float e = std::exp(-omega * dt);
        // The exact solution for a critically damped spring over dt, not a small-step estimate, so
        // a long frame cannot make it blow up.
        float temp = (springSpeed + omega * x) * dt;
        springSpeed = (springSpeed - omega * temp) * e;
        next = target + (x + temp) * e;
        velocity = 0;
        // The decay alone would only creep towards the end, so the last half unit is snapped.
        if (std::fabs(next - target) < 0.5f) {
            next = target;
            springSpeed = 0;
        }
    } else if (inertia && velocity != 0) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // at 0.25, half is left after half a second.
        velocity *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity) < 1) velocity = 0;
        next = left + velocity * dt;
        springSpeed = 0;
    } else {
        springSpeed = 0;
        return;
    }
    Vec3 p = content->LocalPosition();
    content->SetLocalPosition({p.x + next - left, p.y, p.z});
}

}  // namespace Engine
