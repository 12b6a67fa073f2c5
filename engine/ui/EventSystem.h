#pragma once
// The event system: turns the pointer samples of each frame (Input::FrameSamples) into pointer
// events on UI objects, in the Events phase of the frame. world.System<EventSystem>() reaches it;
// every canvas makes sure it exists.
//
// Per pointer (the mouse is pointer 0; fingers have their own ids; each is handled on its own):
//  - down: hit test (the topmost raycast target under the pointer, through masks and rotations);
//    the nearest object from the hit upwards that handles down gets it; the nearest selectable
//    becomes the selected object (none: nothing is selected);
//  - moving past the drag threshold (10 screen pixels) begins a drag on the nearest object from
//    the hit upwards that handles a drag kind: it gets begin drag, then drag on every move and end
//    drag on release, wherever the pointer is. A drag cancels the click; an object that took the
//    press but not the drag gets its up when the drag begins;
//  - up: goes to the object that took the down; then a click goes to the click handler of the
//    object under the pointer if it is the one that was under it at the down, and no drag began.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiHitIndex.h"

namespace Engine {

class CanvasRegistry;

class EventSystem : public WorldSystem {
public:
    explicit EventSystem(World& world);

    GameObject* CurrentSelected() const { return selected.Get(); }
    void SetSelected(GameObject* go) { selected = go; }

    // The topmost active raycast target under a screen point (pixels, origin top-left), or null.
    // Looks only at what is drawn around the point, as the last draw (or the last hit test, when
    // nothing was drawn since the UI changed) recorded it.
    GameObject* Raycast(Vec2 screenPosition);
    // The record of what pointers can hit; the canvas renderer refreshes it as it draws.
    UiHitIndex& Hits() { return hits; }
    // Whether a pointer is over a raycast target: that pointer, or any pointer when -1.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Screen pixels a pressed pointer moves before a drag begins (from the UI settings).
    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels; }

    void OnPhase(FramePhase phase) override;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        Ref<GameObject> upTarget;     // took the down (or, with no down handler, the click handler)
        Ref<GameObject> clickTarget;  // click handler of the object hit at the down
        Ref<GameObject> lastClicked;
    };
    Pointer& PointerFor(int id);
    void Handle(const PointerSample& sample);
    void Press(Pointer& p);
    void Move(Pointer& p);
    void Release(Pointer& p);
    void BeginDrag(Pointer& p);
    void Select(GameObject* hit);

    World& world;
    Input& input;
    CanvasRegistry& canvases;
    std::vector<Pointer> pointers;
    UiHitIndex hits;
    Ref<GameObject> selected;
    float dragThreshold = 10;
};

}  // namespace Engine
