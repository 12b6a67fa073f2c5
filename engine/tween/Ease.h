#pragma once
// Easing curves (Robert Penner's set). An ease maps the linear progress t of a tween, 0..1, to
// the share of the way covered: 0 at t = 0 and 1 at t = 1. Back overshoots by 1.70158; Elastic
// swings with amplitude 1 and period 0.3 (0.45 for InOutElastic); both leave 0..1 in between.

#include <cstdint>

namespace Engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease every tween gets unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of t; t is clamped to 0..1.
float EvaluateEase(Ease ease, float t);

}  // namespace Engine
