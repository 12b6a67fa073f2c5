/*
 * Runs the shared life of a reward dialog: Setup wires it, OpenWith shows it and StartCountdown
 * keeps the action. The countdown's end and the start button both reach the action through the
 * timer's OnDone, so it has a single way to run. Cancelling and destruction stop the timer without
 * that step.
 */
#include "game/ads/dialogs/RewardDialogBase.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(RewardDialogBase)

void RewardDialogBase::Reflect(Engine::TypeBuilder<RewardDialogBase>& b) {
    b.Field("_blockArea", &RewardDialogBase::_blockArea)
        .Field("_dialog", &RewardDialogBase::_dialog)
        .Field("_closeBtn", &RewardDialogBase::_closeBtn)
        .Field("_runAdsBtn", &RewardDialogBase::_runAdsBtn)
        .Field("_runAdsText", &RewardDialogBase::_runAdsText)
        .Field("_bannerTrans", &RewardDialogBase::_bannerTrans);
}

void RewardDialogBase::Setup() {
    if (_blockArea) _blockArea->SetActive(false);
    if (_dialog) _dialog->SetActive(false);
    if (auto* canvas = GetComponent<Engine::Canvas>())
        canvas->FitToScreen(GetWorld().App().screenWidth, GetWorld().App().screenHeight);
    ApplyCanvasOrder();
    // Dropped before listening, so repeating Setup would not make a button fire twice.
    forLifetime.Clear();
    if (_closeBtn) forLifetime.Listen(_closeBtn->onClick, [this] { OnCancel(); });
    if (_runAdsBtn) forLifetime.Listen(_runAdsBtn->onClick, [this] { OnRunNow(); });
    timer.OnTimeChange = [this](int seconds) {
        if (_runAdsText) _runAdsText->SetText("Video starting in " + std::to_string(seconds) + "...");
    };
    timer.OnDone = [this] {
        // Closing comes first because the action may open the dialog again, and a later Close
        // would hide it.
        Close();
        RunKeptAction();
    };
}

void RewardDialogBase::OpenWith(const std::function<bool(size_t, const Engine::GameObject&)>& shown) {
    if (_blockArea) _blockArea->SetActive(true);
    if (_dialog) _dialog->SetActive(true);
    if (Engine::GameObject* pictures = _bannerTrans.Get()) {
        pictures->SetActive(true);
        for (size_t i = 0; i < pictures->ChildCount(); ++i) {
            Engine::GameObject* picture = pictures->Child(i);
            picture->SetActive(shown(i, *picture));
        }
    }
    if (Engine::GameObject* card = _dialog.Get()) {
        // Ends a pop still running from an earlier opening, which would otherwise drive the same
        // scale as the new one.
        Engine::Tweens::Kill(card);
        card->SetLocalScale({kPopFromScale, kPopFromScale, 1});
        // Real time, as the countdown: the card pops in even while the game is paused.
        Engine::Tweens::Scale(card, 1.0f, kPopSeconds).SetEase(Engine::Ease::OutBack).SetUpdate(true);
    }
}

void RewardDialogBase::StartCountdown(std::function<void()> onShowAds) {
    // Stored before the timer starts, so OnDone finds the action of this opening and not the
    // previous one.
    _onShowAds = std::move(onShowAds);
    timer.Start(kCountdownSeconds, true);
}

void RewardDialogBase::Close() {
    if (_blockArea) _blockArea->SetActive(false);
    if (_dialog) _dialog->SetActive(false);
    if (_bannerTrans) _bannerTrans->SetActive(false);
}

// Looks at the card's own active flag, not at whether its parents are active.
bool RewardDialogBase::IsOpen() const { return _dialog && _dialog->ActiveSelf(); }

void RewardDialogBase::OnCancel() {
    Close();
    // False stops the timer without OnDone, so the action is not run before it is dropped below.
    timer.Stop(false);
    _onShowAds = nullptr;
}

void RewardDialogBase::OnRunNow() {
    Close();
    // True finishes the timer through OnDone, which runs the action; its second Close changes
    // nothing.
    timer.Stop(true);
}

void RewardDialogBase::RunKeptAction() {
    // Taken out first: the action runs once, and may open the dialog again with a new one.
    auto action = std::move(_onShowAds);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly. Doing
    // this after the call would wipe an action stored by a reopened dialog.
    _onShowAds = nullptr;
    if (action) action();
}

void RewardDialogBase::OnDestroy() {
    // A dialog destroyed in mid-countdown, for example with its scene, must not start the ad.
    timer.Stop(false);
    forLifetime.Clear();
}

}  // namespace Brix::Ads
