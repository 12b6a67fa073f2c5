/*
 * One transition is a chain of tween callbacks: Open fades the backdrop, the end of the fade calls
 * action1 and enters Fill, and the end of the fill calls action2 and then Finish. Finish restores
 * the state that the next Open starts from. A missing backdrop or bar changes how a stage is
 * timed, but the order of the two actions stays the same.
 */
#include "game/menus/LoadingPanel.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER_TYPE(LoadingPanel)

namespace {

constexpr float kFadeSeconds = 0.5f;

// The backdrop and the pictures under it (its continuation above and below the canvas, on
// screens narrower than 4:3) fade as one.
void SetBackdropAlpha(Engine::Image* backdrop, float alpha) {
    for (Engine::Image* image : backdrop->GetGameObject()->GetComponentsInChildren<Engine::Image>(true))
        image->SetAlpha(alpha);
}

}  // namespace

void LoadingPanel::Reflect(Engine::TypeBuilder<LoadingPanel>& b) {
    b.Field("loadingImg", &LoadingPanel::loadingImg)
        .Field("pomkoImg", &LoadingPanel::pomkoImg)
        .Field("backgroundImg", &LoadingPanel::backgroundImg)
        .Field("destination", &LoadingPanel::destination)
        .Field("timeLoading", &LoadingPanel::timeLoading);
}

void LoadingPanel::Awake() {
    if (pomkoImg) startPos = pomkoImg->Position().XY();
    if (loadingImg) loadingImg->SetFillAmount(0);
    if (backgroundImg) SetBackdropAlpha(backgroundImg.Get(), 0);
    // A panel authored hidden is created by its first Open, which must not hide it again.
    if (!opening) GetGameObject()->SetActive(false);
}

void LoadingPanel::Open(std::function<void()> action1, std::function<void()> action2) {
    GetGameObject()->SetAsLastSibling();
    opening = true;
    GetGameObject()->SetActive(true);
    opening = false;
    // Mutable because action2 is moved out to Fill when this runs, so the lambda is good for a
    // single call.
    auto afterFade = [this, action1 = std::move(action1), action2 = std::move(action2)]() mutable {
        if (action1) action1();
        Fill(std::move(action2));
    };
    if (!backgroundImg) {
        afterFade();
        return;
    }
    Engine::Image* backdrop = backgroundImg.Get();
    // The fade reads the backdrop's own alpha, 0 after Awake or Finish, but writes it to the child
    // images too.
    Engine::Tweens::To([backdrop] { return backdrop->GetAlpha(); },
                       [backdrop](float a) { SetBackdropAlpha(backdrop, a); }, 1, kFadeSeconds, backdrop)
        .OnComplete(std::move(afterFade));
}

void LoadingPanel::Fill(std::function<void()> action2) {
    if (pomkoImg && destination) Engine::Tweens::MoveX(pomkoImg.Get(), destination->Position().x, timeLoading);
    auto whenFull = [this, action2 = std::move(action2)] {
        if (action2) action2();
        Finish();
    };
    if (!loadingImg) {
        // Without a bar, a timer of the same length keeps action2 and Finish at their usual
        // moment.
        Engine::Tweens::DelayedCall(timeLoading, std::move(whenFull), this).SetUpdate(false);
        return;
    }
    Engine::Image* bar = loadingImg.Get();
    Engine::Tweens::Float(
        0, 1, timeLoading, [bar](float fill) { bar->SetFillAmount(fill); }, bar)
        .OnComplete(std::move(whenFull));
}

void LoadingPanel::Finish() {
    if (loadingImg) loadingImg->SetFillAmount(0);
    if (backgroundImg) SetBackdropAlpha(backgroundImg.Get(), 0);
    GetGameObject()->SetActive(false);
    // Left at the destination, the picture would have no distance to travel in the next pass.
    if (pomkoImg) pomkoImg->SetPosition({startPos, 0});
}
