/*
 * Ties a panel's backdrop to the component callbacks: Awake records the authored scale, OnEnable
 * tweens up to it and OnDisable resets it to zero. Without a background the panel still opens and
 * closes, but with no pop and no OnShowPanel.
 */
#include "game/toolkit/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/shell/EventManager.h"

namespace Brix::Common {

ENGINE_REGISTER_TYPE(UIPanel)

void UIPanel::Reflect(Engine::TypeBuilder<UIPanel>& b) {
    b.Field("background", &UIPanel::background).Field("ease", &UIPanel::ease);
}

Engine::GameObject* UIPanel::Backdrop() const { return background ? background->GetGameObject() : nullptr; }

void UIPanel::Awake() {
    Engine::GameObject* backdrop = Backdrop();
    if (!backdrop) {
        Engine::Log::Warningf("UIPanel on \"{}\" has no background to pop in", GetGameObject()->Name());
        return;
    }
    // Read before the next line zeroes it; every later pop ends at this value.
    startScale = backdrop->LocalScale();
    backdrop->SetLocalScale({0, 0, 0});
}

void UIPanel::Start() { GetGameObject()->SetActive(false); }

void UIPanel::OnEnable() {
    Engine::GameObject* backdrop = Backdrop();
    if (!backdrop) return;
    pop = Engine::Tweens::Scale(backdrop, startScale, kPopSeconds).SetEase(ease).OnComplete([] {
        EventManager::OnShowPanel.Invoke();
    });
}

void UIPanel::OnDisable() {
    // Killed first, so that a running pop cannot scale the backdrop up again after the reset.
    pop.Kill();
    if (Engine::GameObject* backdrop = Backdrop()) backdrop->SetLocalScale({0, 0, 0});
}

}  // namespace Brix::Common
