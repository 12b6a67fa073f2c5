#include "game/modes/standin/StandInMode.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/EventManager.h"

ENGINE_REGISTER_TYPE(StandInMode)

void StandInMode::Reflect(Engine::TypeBuilder<StandInMode>& b) {
    b.Field("modeName", &StandInMode::modeName)
        .Field("titleText", &StandInMode::titleText)
        .Field("iconImg", &StandInMode::iconImg)
        .Field("backBtn", &StandInMode::backBtn)
        .Field("finishBtn", &StandInMode::finishBtn)
        .Field("item", &StandInMode::item)
        .Field("passItem", &StandInMode::passItem);
}

void StandInMode::Start() {
    if (titleText && !modeName.empty()) titleText->SetText(modeName);
    if (backBtn) backListener = backBtn->onClick.AddListener([this] { OnBack(); });
    if (finishBtn) finishListener = finishBtn->onClick.AddListener([this] { OnFinish(); });
}

void StandInMode::OnDestroy() {
    if (backBtn) backBtn->onClick.RemoveListener(backListener);
    if (finishBtn) finishBtn->onClick.RemoveListener(finishListener);
}

void StandInMode::OnBack() {
    EventManager::OnBackPanel.Invoke(GetGameObject());
}

void StandInMode::OnFinish() {
    // The end of a game runs once; the GUI manager destroys the mode afterwards.
    if (finished) return;
    finished = true;
    EventManager::OnEndgame.Invoke(GetGameObject(), true, passItem ? item.Get() : nullptr);
}
