#pragma once
// What every mini-game shares, so that no mode writes it again:
//   - the back button raises OnBackPanel(mode root) (the GUI manager closes the mode);
//   - Finish raises OnEndgame(mode root, true, item or null) exactly once;
//   - the mode's subscriptions: `whileEnabled` is dropped on every disable, `forLifetime` on
//     destroy, so a handler never runs on a mode that is hidden or gone;
//   - the tutorial pointer is stopped when the mode is destroyed;
//   - LoadModeData asks GameManager.GetDataSO for the mode's data asset;
//   - the current step, read by the next-step sign and the step analytics.
//
// A mode derives from ModeBase, registers `b.Inherit<ModeBase>()` first in its Reflect, and calls
// the base's OnEnable / OnDisable / OnDestroy from its own overrides.
// Set in the template: backBtn.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "game/shell/DataSOType.h"

namespace Engine {
class Button;
}
class GameManager;

class ModeBase : public Engine::Component {
public:
    Engine::Ref<Engine::Button> backBtn;

    // Raises OnBackPanel(mode root).
    void OnBack();
    // Raises OnEndgame(mode root, true, item) the first time; later calls do nothing.
    void Finish(Engine::GameObject* item = nullptr);
    bool Finished() const { return finished; }

    int CurrentStep() const { return currentStep; }
    void SetCurrentStep(int step) { currentStep = step; }

    static void Reflect(Engine::TypeBuilder<ModeBase>& b);

protected:
    // Hooks the back button (while enabled).
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Makes `type` the running kind and loads its data asset; returns the game manager to read it
    // from, or null (logged) when the scene has none.
    GameManager* LoadModeData(DataSOType type);

    Engine::Subscriptions whileEnabled;
    Engine::Subscriptions forLifetime;

private:
    void StopTutorial();

    bool finished = false;
    int currentStep = 0;
};
