#pragma once
// How a root canvas fits the screen: its size in canvas units is the reference resolution scaled
// to the screen, matching the height (matchWidthOrHeight 1, the default: the canvas is always
// 1080 high and as wide as the screen's aspect), the width (0) or a blend in between. A canvas is
// never narrower than minAspect (default 4:3) times its height: on a narrower screen it keeps
// that width and the screen shows margins above and below it, as the camera does (ScreenMapping).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 1;
    float minAspect = 4.0f / 3.0f;

    static void Reflect(TypeBuilder<CanvasScaler>& b);

    // The canvas size in canvas units for a screen of that many pixels.
    Vec2 CanvasSize(int screenWidth, int screenHeight) const;
};

}  // namespace Engine
