#pragma once
// What a pointer handler is told about the pointer. Positions are screen pixels, origin top-left.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

struct PointerEventData {
    int pointerId = 0;                      // 0 is the mouse (and the first finger on a desktop)
    Vec2 position;                          // where the pointer is now
    Vec2 delta;                             // movement since the pointer's previous sample
    Vec2 pressPosition;                     // where it went down
    Ref<GameObject> pointerPress;           // the object that took the press (down handler, else click handler)
    Ref<GameObject> pointerDrag;            // the object that takes the drag events
    Ref<GameObject> pointerCurrentRaycast;  // the topmost raycast target under the pointer now
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;   // successive clicks on the same object, each within 0.3 s
    float clickTime = 0;  // unscaled time of the last click
};

}  // namespace Engine
