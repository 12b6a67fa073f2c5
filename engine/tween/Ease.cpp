/*
 * Works out the easing curves that need trigonometry, powers of two, roots or several pieces.
 * EvaluateEase handles the ends and the power curves inline and passes the rest to EvaluateCurve,
 * which picks one function per family. Those functions name the In and Out cases and treat any
 * other value as InOut, so they must be given only eases of their own family. Nothing here keeps
 * state.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOut = kBackOvershoot * 1.525f;
constexpr float kElasticStep = 2.0f * kPi / 3.0f;       // period 0.3
// The angle runs on 20t, so one swing takes 0.225 of t, which is 0.45 of the half it belongs to.
constexpr float kElasticInOutStep = 2.0f * kPi / 4.5f;  // period 0.45

using EaseDetail::Pow;

// Four parabolas that meet at 1, because n equals d squared. For t = 0.5 the second applies: t
// becomes about -0.04545, and n * t * t + 0.75 gives 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Sine(Ease e, float t) {
    switch (e) {
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        default: return -(std::cos(kPi * t) - 1) / 2;
    }
}

float Expo(Ease e, float t) {
    switch (e) {
        // Gives about 0.001 at t = 0 rather than 0, so the exact ends depend on EvaluateEase.
        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        default: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    }
}

float Circ(Ease e, float t) {
    switch (e) {
        // Needs t within 0..1; beyond 1 the root would be taken of a negative number and give NaN.
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        default:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    }
}

float Back(Ease e, float t) {
    constexpr float s = kBackOvershoot, s2 = kBackInOut;
    switch (e) {
        // Dips below 0 before rising: t = 0.5 gives about -0.088.
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: return 1 + (s + 1) * Pow(t - 1, 3) + s * Pow(t - 1, 2);
        default:
            return t < 0.5f ? (4 * t * t * ((s2 + 1) * 2 * t - s2)) / 2
                            : (Pow(2 * t - 2, 2) * ((s2 + 1) * (2 * t - 2) + s2) + 2) / 2;
    }
}

float Elastic(Ease e, float t) {
    switch (e) {
        case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticStep);
        case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElasticStep) + 1;
        default:
            return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOutStep)) / 2
                            : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOutStep)) / 2 + 1;
    }
}

float Bounce(Ease e, float t) {
    switch (e) {
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Two half-height copies at double speed, the first mirrored: t = 0.25 gives (1 -
        // 0.765625) / 2, about 0.117.
        default: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
}

}  // namespace

// A new curve needs its case here or inline in EvaluateEase; otherwise it runs as linear.
float EaseDetail::EvaluateCurve(Ease ease, float t) {
    switch (ease) {
        case Ease::InSine:
        case Ease::OutSine:
        case Ease::InOutSine: return Sine(ease, t);
        case Ease::InExpo:
        case Ease::OutExpo:
        case Ease::InOutExpo: return Expo(ease, t);
        case Ease::InCirc:
        case Ease::OutCirc:
        case Ease::InOutCirc: return Circ(ease, t);
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack: return Back(ease, t);
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: return Elastic(ease, t);
        case Ease::InBounce:
        case Ease::OutBounce:
        case Ease::InOutBounce: return Bounce(ease, t);
        default: return t;  // the power curves are worked out inline
    }
}

}  // namespace Engine
