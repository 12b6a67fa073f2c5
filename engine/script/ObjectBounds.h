#pragma once
// Where an object is, for scripted play and scene dumps: the box around its rect (a point for
// objects without one) carried through its world transform, the way drawing and hit testing
// place it. Canvas units are world units x 100 (a root canvas sits at the world origin, so they
// are its own units); screen pixels come from the ScreenMapping.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/draw/ScreenMapping.h"

namespace Engine {

class ObjectBounds {
public:
    // In canvas units: x, y of the lower-left corner, y up.
    static Engine::Rect Canvas(const GameObject& go);
    // In screen pixels: x, y of the top-left corner, y down.
    static Engine::Rect Screen(const GameObject& go, const ScreenMapping& mapping);
    // The centre of the object's rect on the screen, in pixels.
    static Vec2 ScreenCentre(const GameObject& go, const ScreenMapping& mapping);
};

}  // namespace Engine
