#pragma once
// What the two pre-roll dialogs of a rewarded ad share: a blocker over the game, a card with a
// picture of the reward, the line "Video starting in N..." counting down from 5 on real time,
// a start-now button and a cancel button. When the countdown ends or start is tapped the dialog
// closes and runs the action it was opened with, once; cancel closes it and drops the action.
// Each dialog is one object of its own template, with its own canvas above the game, created at
// the scene root on first use and gone with that scene (the next use makes a new one).
// Main thread only.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/toolkit/Timer.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Brix::Ads {

class RewardDialogBase : public Engine::Component {
public:
    static constexpr int kCountdownSeconds = 5;
    static constexpr float kPopFromScale = 0.7f;
    static constexpr float kPopSeconds = 0.2f;

    Engine::Ref<Engine::GameObject> _blockArea;
    Engine::Ref<Engine::GameObject> _dialog;
    Engine::Ref<Engine::Button> _closeBtn;
    Engine::Ref<Engine::Button> _runAdsBtn;
    Engine::Ref<Engine::Text> _runAdsText;
    // Parent of the reward pictures, one child each.
    Engine::Ref<Engine::GameObject> _bannerTrans;

    static void Reflect(Engine::TypeBuilder<RewardDialogBase>& b);

    // Hides the blocker, the card and the pictures; the countdown is left alone.
    void Close();
    // Cancel: closes, stops the countdown and drops the action without running it.
    void OnCancel();
    // Start now: closes and runs the action at once (the countdown will not run it again).
    void OnRunNow();

    bool IsOpen() const;
    const Common::Timer& Countdown() const { return timer; }

protected:
    // The single instance of T, made from its template at the scene root when there is none
    // (or the one there is goes with its scene).
    template <class T>
    static T* InstanceOf(Engine::Ref<T>& instance, const char* templateName);

    // Once, right after creation: the card hidden, the canvas placed, the buttons and the
    // countdown wired.
    void Setup();
    virtual void ApplyCanvasOrder() {}
    // Shows the dialog with the pictures `shown` says yes to, and pops the card in.
    void OpenWith(const std::function<bool(size_t index, const Engine::GameObject& picture)>& shown);
    // Keeps `onShowAds` (replacing the one kept) and counts down from kCountdownSeconds.
    void StartCountdown(std::function<void()> onShowAds);

    void OnDestroy() override;

private:
    void RunKeptAction();

    std::function<void()> _onShowAds;
    Common::Timer timer{this};
    Engine::Subscriptions forLifetime;
};

template <class T>
T* RewardDialogBase::InstanceOf(Engine::Ref<T>& instance, const char* templateName) {
    if (T* kept = instance.Get(); kept && !kept->IsDestroying() && !kept->GetGameObject()->IsDestroying()) return kept;
    Engine::World* world = Engine::World::Current();
    if (!world) return nullptr;
    Engine::GameObject* go = world->Instantiate(templateName);
    T* dialog = go ? go->GetComponentInChildren<T>(true) : nullptr;
    if (!dialog) {
        Engine::Log::Error(std::string("Reward dialog: the template \"") + templateName + "\" has no dialog");
        if (go) world->Destroy(go);
        return nullptr;
    }
    instance = dialog;
    dialog->Setup();
    return dialog;
}

}  // namespace Brix::Ads
