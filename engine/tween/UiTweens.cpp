/*
 * Builds tweens that drive a UI component's colour, alpha or fill amount through a pair of
 * callbacks, one reading the current value into a float array and one writing it back. Each public
 * function passes its constant property and the end values to Make, which checks the target, fills
 * a TweenDef and hands it to the TweenManager of the target's world. The number that opens a
 * property matches the floats its callbacks touch and the end values its caller passes; keep the
 * three in step.
 */
#include "engine/tween/UiTweens.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Engine::Tweens {

namespace {

// The cast is unchecked: the typed public functions are what pair each property with a target its
// callbacks can handle.
template <class T>
T& As(Object& o) {
    return static_cast<T&>(o);
}

const TweenProperty kGraphicColor{4,
                                  [](Object& o, float* v) {
                                      // Qualified because plain Color here names the tween
                                      // function, which hides the type.
                                      Engine::Color c = As<Graphic>(o).GetColor();
                                      v[0] = c.r;
                                      v[1] = c.g;
                                      v[2] = c.b;
                                      v[3] = c.a;
                                  },
                                  [](Object& o, const float* v) {
                                      As<Graphic>(o).SetColor({v[0], v[1], v[2], v[3]});
                                  }};
const TweenProperty kGraphicAlpha{1, [](Object& o, float* v) { v[0] = As<Graphic>(o).GetAlpha(); },
                                  [](Object& o, const float* v) { As<Graphic>(o).SetAlpha(v[0]); }};
const TweenProperty kGroupAlpha{1, [](Object& o, float* v) { v[0] = As<CanvasGroup>(o).GetAlpha(); },
                                [](Object& o, const float* v) { As<CanvasGroup>(o).SetAlpha(v[0]); }};
const TweenProperty kFillAmount{1, [](Object& o, float* v) { v[0] = As<Image>(o).FillAmount(); },
                                [](Object& o, const float* v) { As<Image>(o).SetFillAmount(v[0]); }};

Tween Make(const char* call, Component* target, const TweenProperty& property, std::initializer_list<float> end,
           float duration) {
    if (!target || !target->GetGameObject()) {
        Log::Errorf("Tweens::{}: there is no component to tween", call);
        return {};
    }
    TweenDef def;
    // Only the address is stored, which works because the properties are namespace constants and
    // outlive the tweens.
    def.property = &property;
    def.target = target;
    // Nothing checks the length here: def.end must have room for the longest list, the four colour
    // channels.
    std::copy(end.begin(), end.end(), def.end);
    def.duration = duration;
    return TweenManager::Of(target->GetWorld()).Create(std::move(def));
}

}  // namespace

Tween Color(Graphic* graphic, Engine::Color end, float duration) {
    return Make("Color", graphic, kGraphicColor, {end.r, end.g, end.b, end.a}, duration);
}

Tween Fade(Graphic* graphic, float endAlpha, float duration) {
    return Make("Fade", graphic, kGraphicAlpha, {endAlpha}, duration);
}

Tween Fade(CanvasGroup* group, float endAlpha, float duration) {
    return Make("Fade", group, kGroupAlpha, {endAlpha}, duration);
}

Tween FillAmount(Image* image, float endAmount, float duration) {
    return Make("FillAmount", image, kFillAmount, {endAmount}, duration);
}

}  // namespace Engine::Tweens
