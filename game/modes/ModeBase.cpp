#include "game/modes/ModeBase.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/characters/TutorialManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(ModeBase)

void ModeBase::Reflect(Engine::TypeBuilder<ModeBase>& b) { b.Field("backBtn", &ModeBase::backBtn); }

void ModeBase::OnEnable() {
    if (Engine::Button* button = backBtn.Get()) whileEnabled.Listen(button->onClick, [this] { OnBack(); });
}

void ModeBase::OnDisable() { whileEnabled.Clear(); }

void ModeBase::OnDestroy() {
    whileEnabled.Clear();
    forLifetime.Clear();
    StopTutorial();
}

void ModeBase::OnBack() { EventManager::OnBackPanel.Invoke(GetGameObject()); }

void ModeBase::Finish(Engine::GameObject* item) {
    // The GUI manager destroys the mode after the end of the game; a second finish (a double tap,
    // a late tween) must not start a second ending.
    if (finished) return;
    finished = true;
    EventManager::OnEndgame.Invoke(GetGameObject(), true, item);
}

GameManager* ModeBase::LoadModeData(DataSOType type) {
    GameManager* game = GameManager::instance.Get();
    if (!game) {
        Engine::Log::Error("No game manager in the scene: " + TypeName() + " has no data");
        return nullptr;
    }
    game->GetDataSO(type);
    return game;
}

void ModeBase::StopTutorial() {
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Existing()) tutorial->Stop();
}
