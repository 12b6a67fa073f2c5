/*
 * Sizes this object so that it keeps the proportions of size, measured against a sample object, on
 * request or once at Awake.
 */
#include "game/toolkit/KeepRatio.h"

namespace Brix::Common {

ENGINE_REGISTER_TYPE(KeepRatio)

void KeepRatio::Awake() {
    if (playAwake) Resize();
}

void KeepRatio::Resize() {
    Engine::GameObject* sample = sampleRect.Get();
    if (!sample) return;
    Engine::Vec2 s = sample->Size();
    float w = size.x, h = size.y;
    if (w <= 0 || h <= 0 || s.x <= 0 || s.y <= 0) return;
    Engine::GameObject* self = GetGameObject();
    Engine::RectTransform& rt = self->EnsureRect();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    Mode m = mode;
    // Size 16x9 with a 400x400 sample: FullObject compares 1.78 with 1 and takes the width, giving
    // 400x225; FullSample takes the height, giving 711x400.
    if (m == Mode::FullSample) m = h / w > s.y / s.x ? Mode::FullWidth : Mode::FullHeight;
    else if (m == Mode::FullObject) m = w / h > s.x / s.y ? Mode::FullWidth : Mode::FullHeight;
    if (m == Mode::FullWidth) self->SetSizeDelta({s.x, s.x * h / w});
    else self->SetSizeDelta({s.y * w / h, s.y});
}

}  // namespace Brix::Common
