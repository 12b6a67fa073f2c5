/*
 * Turns a screen size in pixels into canvas units by dividing both sides by one scale, which keeps
 * the screen's aspect unless minAspect widens the result.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER_TYPE(CanvasScaler)

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& b) {
    b.Field("referenceResolution", &CanvasScaler::referenceResolution);
    b.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    b.Field("minAspect", &CanvasScaler::minAspect);
}

Vec2 CanvasScaler::CanvasSize(int screenWidth, int screenHeight) const {
    // Sides below 1 count as 1, so the ratios and logarithms below stay finite.
    float sw = static_cast<float>(std::max(1, screenWidth)), sh = static_cast<float>(std::max(1, screenHeight));
    float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    // Blending in log space keeps a 50/50 match symmetric between widening and narrowing screens.
    float logScale = Lerp(std::log2(sw / rw), std::log2(sh / rh), Clamp01(matchWidthOrHeight));
    float scale = std::pow(2.0f, logScale);
    Vec2 size{sw / scale, sh / scale};
    // With the defaults, a 1080x1920 screen has scale 1.778 and size 607.5x1080, which is widened
    // here to 1440x1080.
    if (minAspect > 0 && size.x < size.y * minAspect) size.x = size.y * minAspect;
    return size;
}

}  // namespace Engine
