#pragma once
// Tweens of UI graphics: colour and alpha of any graphic (images, texts), fill amount of an
// image, alpha of a canvas group. They follow the rules of Tweens.h; the tween belongs to the
// component (Tweens::Kill(image) stops it) and dies silently when the component goes.
//
//     Tweens::Fade(blackPanel, 0.3f, 0.5f);
//     Tweens::Color(endImg, Color::White(), 0.5f).OnComplete([this] { PlayCorrect(); });

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class Image;
}  // namespace Engine

namespace Engine::Tweens {

// All four channels of the graphic's colour.
Tween Color(Graphic* graphic, Engine::Color end, float duration);
// The alpha of the graphic's colour, 0..1.
Tween Fade(Graphic* graphic, float endAlpha, float duration);
// The group's alpha, 0..1 (overshooting eases are clamped by the group).
Tween Fade(CanvasGroup* group, float endAlpha, float duration);
// The image's fill amount, 0..1 (overshooting eases are clamped by the image).
Tween FillAmount(Image* image, float endAmount, float duration);

}  // namespace Engine::Tweens
