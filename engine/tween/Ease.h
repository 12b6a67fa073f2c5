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

namespace EaseDetail {

constexpr float Pow(float base, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= base;
    return r;
}
constexpr float InPower(float t, int n) { return Pow(t, n); }
constexpr float OutPower(float t, int n) { return 1 - Pow(1 - t, n); }
constexpr float InOutPower(float t, int n) { return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2; }

// The curves that need more than a few multiplications; t is strictly inside 0..1.
float EvaluateCurve(Ease ease, float t);

}  // namespace EaseDetail

// The eased value of t; t is clamped to 0..1. Inline, so that the tween update evaluates the
// common curves in its own loop rather than through a call per tween.
inline float EvaluateEase(Ease ease, float t) {
    using namespace EaseDetail;
    // The ends are exact whatever the curve, so a finished tween lands on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        default: return EvaluateCurve(ease, t);
    }
}

}  // namespace Engine
