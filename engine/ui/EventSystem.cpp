/*
 * Fits the root canvases once per Events phase, then feeds the frame's pointer samples in order
 * through Handle. Handle refreshes the pointer's position and the object under it before Press,
 * Move or Release reads them. A Pointer entry per id carries the press from sample to sample:
 * Press picks the targets, BeginDrag may take the press away from one of them, and Release sends
 * what is still owed and clears them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/EventDispatch.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSettings.h"

namespace Engine {

namespace {

constexpr float kDoubleClickSeconds = 0.3f;

// The first selectable of an object, as GetComponent<Selectable> finds it.
Selectable* SelectableOn(const GameObject& go) { return UiKinds::First<Selectable>(go, UiKinds::kSelectable); }

}  // namespace

EventSystem::EventSystem(World& w) : world(w), input(w.System<Input>()), canvases(w.System<CanvasRegistry>()) {
    dragThreshold = UiSettings::Load(w)->dragThreshold;
}

GameObject* EventSystem::Raycast(Vec2 screenPosition) {
    ScreenMapping mapping = ScreenMapping::Of(world);
    // The hit record is rebuilt only when it no longer fits the world and mapping, so several
    // samples can share one.
    if (!hits.Current(world, mapping)) hits.Rebuild(world, mapping);
    return hits.Hit(screenPosition);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    return std::any_of(pointers.begin(), pointers.end(), [&](const Pointer& p) {
        return (pointerId < 0 || p.data.pointerId == pointerId) && p.data.pointerCurrentRaycast;
    });
}

void EventSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Events) return;
    // Canvases are fitted before the samples run, so that hit tests use the current screen size.
    Canvas::FitRootCanvases(canvases, world.App().screenWidth, world.App().screenHeight);
    for (const PointerSample& sample : input.FrameSamples()) Handle(sample);
}

// Entries are kept after a release, because the click time and last clicked object must outlive
// the press. Adding a new id may move the entries, so a returned reference holds only until then.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers)
        if (p.data.pointerId == id) return p;
    Pointer p;
    p.data.pointerId = id;
    pointers.push_back(p);
    return pointers.back();
}

void EventSystem::Handle(const PointerSample& sample) {
    Pointer& p = PointerFor(sample.pointerId);
    // This must come before the position is overwritten. A down has no delta, since the stored
    // position belongs to an earlier touch or move.
    p.data.delta = sample.phase == PointerPhase::Down ? Vec2{} : sample.position - p.data.position;
    p.data.position = sample.position;
    p.data.pointerCurrentRaycast = Raycast(sample.position);
    switch (sample.phase) {
        case PointerPhase::Down:
            if (p.pressed) {
                // A lost release: finish the old press first, without a click where it never was.
                p.data.eligibleForClick = false;
                Release(p);
            }
            Press(p);
            break;
        case PointerPhase::Move:
            if (p.pressed) Move(p);
            break;
        case PointerPhase::Up:
            if (p.pressed) Release(p);
            // A finger that is lifted is gone; the mouse stays where it is.
            if (sample.pointerId != 0) p.data.pointerCurrentRaycast.Reset();
            break;
    }
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* hit = d.pointerCurrentRaycast.Get();
    d.pressPosition = d.position;
    d.dragging = false;
    d.eligibleForClick = true;
    d.pointerDrag = nullptr;
    p.pressed = true;
    Select(hit);
    GameObject* clickHandler = EventDispatch::FindHandler(hit, EventTriggerType::PointerClick);
    p.clickTarget = clickHandler;
    d.pointerPress = clickHandler;
    GameObject* downTarget = EventDispatch::FindHandler(hit, EventTriggerType::PointerDown);
    // A down handler takes precedence over the click handler. With neither, upTarget stays empty
    // and no up is sent.
    if (downTarget) d.pointerPress = downTarget;
    p.upTarget = d.pointerPress;
    // The drag object is fixed at the press, as the one that will follow this pointer.
    d.pointerDrag = EventDispatch::FindDragHandler(hit);
    if (downTarget) EventDispatch::Send(downTarget, EventTriggerType::PointerDown, d);
}

void EventSystem::Move(Pointer& p) {
    PointerEventData& d = p.data;
    // The distance is measured from the press, not from the last sample. With a threshold of 10,
    // two moves of 6 in a line give 6, then 12: the second begins the drag and also sends the
    // first Drag.
    if (!d.dragging && d.pointerDrag && Vec2::Distance(d.position, d.pressPosition) >= dragThreshold) BeginDrag(p);
    if (d.dragging && (d.delta.x != 0 || d.delta.y != 0))
        EventDispatch::Send(d.pointerDrag.Get(), EventTriggerType::Drag, d);
}

void EventSystem::BeginDrag(Pointer& p) {
    PointerEventData& d = p.data;
    d.dragging = true;
    d.eligibleForClick = false;
    // The reset keeps Release from sending a second up. When the pressed object is also the drag
    // object, its up waits for the release.
    if (p.upTarget && p.upTarget != d.pointerDrag) {
        EventDispatch::Send(p.upTarget.Get(), EventTriggerType::PointerUp, d);
        p.upTarget.Reset();
        d.pointerPress = nullptr;
    }
    EventDispatch::Send(d.pointerDrag.Get(), EventTriggerType::BeginDrag, d);
}

void EventSystem::Release(Pointer& p) {
    PointerEventData& d = p.data;
    p.pressed = false;
    // The order on release is up, click, end drag. The drag state is cleared only afterwards, so
    // handlers still see it in the data.
    if (p.upTarget) EventDispatch::Send(p.upTarget.Get(), EventTriggerType::PointerUp, d);
    GameObject* clickHere = EventDispatch::FindHandler(d.pointerCurrentRaycast.Get(), EventTriggerType::PointerClick);
    if (d.eligibleForClick && clickHere && p.clickTarget == clickHere) {
        float now = static_cast<float>(world.GetTime().unscaledTime);
        // The gap runs from the previous click, so clicks on one object at 1.0, 1.2 and 1.4
        // seconds count 1, 2, 3, and one at 2.0 starts again at 1.
        bool again = p.lastClicked == clickHere && now - d.clickTime < kDoubleClickSeconds;
        d.clickCount = again ? d.clickCount + 1 : 1;
        d.clickTime = now;
        p.lastClicked = clickHere;
        EventDispatch::Send(clickHere, EventTriggerType::PointerClick, d);
    }
    if (d.dragging) EventDispatch::Send(d.pointerDrag.Get(), EventTriggerType::EndDrag, d);
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    p.upTarget.Reset();
    p.clickTarget.Reset();
}

// A selectable that is disabled or not interactable is passed over, and the search goes on to its
// parents.
void EventSystem::Select(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->Parent())
        if (auto* s = SelectableOn(*g); s && s->IsActiveAndEnabled() && s->IsInteractable()) {
            selected = g;
            return;
        }
    selected.Reset();
}

}  // namespace Engine
