/*
 * Counts down with one endless repeating call: OnCountTime shows the first number at once, and
 * Tick shows the rest until count falls below 0. OnEnable loads count from countTime, so the panel
 * has to be enabled before the countdown starts.
 */
#include "game/modes/snowball/ReadyPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_TYPE(ReadyPanel)

void ReadyPanel::Reflect(Engine::TypeBuilder<ReadyPanel>& b) {
    b.Field("countText", &ReadyPanel::countText)
        .Field("countTime", &ReadyPanel::countTime)
        .Field("curTutorial", &ReadyPanel::curTutorial);
}

void ReadyPanel::OnEnable() { count = countTime; }

void ReadyPanel::OnDestroy() { loopTween.Kill(); }

void ReadyPanel::OnCountTime(std::function<void()> OnComplete) {
    ShowCount();
    OnCount();
    // count is the number the next tick shows: from 3 it is 2 here, the ticks show 2, 1 and
    // "start" (0), and the tick that finds -1 ends the countdown.
    --count;
    loopTween.Kill();
    loopTween = Engine::Tweens::DelayedCall(
                    kTickSeconds, [this, OnComplete] { Tick(OnComplete); }, this)
                    .SetLoops(-1);
}

void ReadyPanel::Tick(const std::function<void()>& onComplete) {
    if (count >= 0) {
        ShowCount();
        --count;
        OnCount();
        return;
    }
    GetGameObject()->SetActive(false);
    // Killing the loop ends the tween that runs this call; keep the completion alive past it.
    std::function<void()> done = onComplete;
    loopTween.Kill();
    if (done) done();
}

void ReadyPanel::ShowCount() {
    if (countText) countText->SetText(count == 0 ? std::string("start") : std::to_string(count));
}

void ReadyPanel::OnCount() {
    if (!countText) return;
    Engine::GameObject* text = countText->GetGameObject();
    // Stops what is left of an earlier pop, so two scale tweens do not pull at the text together.
    // A full pop takes 1 s, which fits in the 1.1 s tick.
    Engine::Tweens::Kill(text);
    text->SetLocalScale({2, 2, 2});
    Engine::Tweens::Scale(text, 1, kPopSeconds).OnComplete([text] { Engine::Tweens::Scale(text, 0, kPopSeconds); });
}

void ReadyPanel::OpenTutorial(TutorialType) {
    Engine::GameObject* go = GetGameObject();
    go->SetAsLastSibling();
    if (curTutorial) curTutorial->SetActive(true);
    go->SetActive(true);
}
