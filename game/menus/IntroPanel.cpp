/*
 * Two kinds of motion share the logo: the slides of heroTween and logoTween, started by each
 * OnEnable and killed by OnDisable, and a wobble that the first completed logo slide starts and
 * that then re-arms itself. PutBack sets the start marks in Awake and again on hiding, which is
 * where the next RunIn picks the pictures up. OnPlaygame leaves by way of the loading panel, whose
 * two callbacks hide this panel and then open the home panel.
 */
#include "game/menus/IntroPanel.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/characters/CharacterAnimation.h"
#include "game/menus/ClickSound.h"
#include "game/menus/LoadingPanel.h"
#include "game/shell/GUIManager.h"

ENGINE_REGISTER_TYPE(IntroPanel)

namespace {

constexpr float kRunInSeconds = 1;
constexpr float kPulseGrowth = 0.1f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kWobbleDegrees = 5;
constexpr float kWobbleRotateSeconds = 1;
constexpr float kWobbleGrowth = 0.07f;
constexpr float kWobbleScaleSeconds = 1.5f;
constexpr float kWobblePause = 1;

void HideBanner() {
    if (Brix::Ads::AdsManager* ads = Brix::Ads::AdsManager::Instance()) ads->HideBanner();
}

}  // namespace

void IntroPanel::Reflect(Engine::TypeBuilder<IntroPanel>& b) {
    b.Field("playBtn", &IntroPanel::playBtn)
        .Field("logoImg", &IntroPanel::logoImg)
        .Field("pomko", &IntroPanel::pomko)
        .Field("startTrans", &IntroPanel::startTrans)
        .Field("endTrans", &IntroPanel::endTrans)
        .Field("startLogoTrans", &IntroPanel::startLogoTrans)
        .Field("endLogoTrans", &IntroPanel::endLogoTrans);
}

void IntroPanel::Awake() { PutBack(); }

void IntroPanel::Start() {
    if (playBtn) {
        forLifetime.Listen(playBtn->onClick, [this] { OnPlaygame(); });
        Engine::GameObject* button = playBtn->GetGameObject();
        // The growth is added to the button's own scale, not multiplied: from a scale of 1 it
        // swings between 1 and 1.1, half a second each way.
        Engine::Vec3 grown = button->LocalScale() + Engine::Vec3{kPulseGrowth, kPulseGrowth, kPulseGrowth};
        Engine::Tweens::Scale(button, grown, kPulseSeconds).SetLoops(-1, Engine::LoopType::Yoyo);
    }
    HideBanner();
}

void IntroPanel::OnEnable() {
    HideBanner();
    RunIn();
}

void IntroPanel::OnDisable() {
    // A run-in still under way would carry the hero and the logo off their start marks again.
    heroTween.Kill();
    logoTween.Kill();
    PutBack();
}

void IntroPanel::OnDestroy() { forLifetime.Clear(); }

// Each mark supplies a single axis: the hero keeps its own y and the logo its own x. A missing
// picture or mark skips that half only.
void IntroPanel::PutBack() {
    if (pomko && startTrans) {
        Engine::GameObject* hero = pomko->GetGameObject();
        hero->SetPosition({startTrans->Position().x, hero->Position().y, 0});
    }
    if (logoImg && startLogoTrans) {
        Engine::GameObject* logo = logoImg->GetGameObject();
        logo->SetPosition({logo->Position().x, startLogoTrans->Position().y, 0});
    }
}

// The tweens are given only their end values, so the run begins wherever PutBack left the
// pictures.
void IntroPanel::RunIn() {
    if (pomko && endTrans) {
        pomko->PlayMove();
        CharacterAnimation* hero = pomko.Get();
        heroTween = Engine::Tweens::MoveX(hero->GetGameObject(), endTrans->Position().x, kRunInSeconds)
                        .SetLink(hero)
                        .OnComplete([hero] { hero->PlaySpecial(); });
    }
    if (logoImg && endLogoTrans) {
        logoTween = Engine::Tweens::MoveY(logoImg->GetGameObject(), endLogoTrans->Position().y, kRunInSeconds)
                        .SetLink(this)
                        .OnComplete([this] {
                            // scaleTween is empty only until the first wobble and is not reset
                            // afterwards, so later landings stop here. Without this test each
                            // showing would add another chain of ScaleItem cycles to the same
                            // logo.
                            if (scaleTween != Engine::Tween{}) return;
                            ++wobbleStarts;
                            ScaleItem();
                        });
    }
}

void IntroPanel::ScaleItem() {
    if (!logoImg) return;
    Engine::GameObject* logo = logoImg->GetGameObject();
    // Read before the punches start, so it holds the resting scale that the delayed call writes
    // back.
    startScale = logo->LocalScale();
    scaleTween = Engine::Tweens::PunchRotation(logo, {0, 0, kWobbleDegrees}, kWobbleRotateSeconds, 1, 1);
    Engine::Vec3 punch{kWobbleGrowth, kWobbleGrowth, kWobbleGrowth};
    // The longer punch drives the chain: the rotation ends after 1 s, this one after 1.5 s, and
    // with the 1 s pause a new wobble begins about every 2.5 s.
    Engine::Tweens::PunchScale(logo, punch, kWobbleScaleSeconds, 1, 1).SetLink(this).OnComplete([this, logo] {
        Engine::Tweens::DelayedCall(
            kWobblePause,
            [this, logo] {
                // Restored before the next cycle, which would otherwise take any remainder of the
                // punch as its resting scale.
                logo->SetLocalScale(startScale);
                ScaleItem();
            },
            logo)
            .SetLink(this);
    });
}

void IntroPanel::OnPlaygame() {
    PlayClickSound();
    GUIManager* gui = GUIManager::instance.Get();
    LoadingPanel* loading = gui ? gui->loadingPanel.Get() : nullptr;
    if (!loading) {
        GetGameObject()->SetActive(false);
        return;
    }
    // The title stays under the loading backdrop while it fades in and goes once it is covered,
    // so the loading screen fades in over the title rather than from an empty, black screen.
    // The backdrop takes every tap meanwhile.
    Engine::Ref<IntroPanel> self = this;
    loading->Open(
        [self] {
            // Runs after the fade, when the panel may already be gone, hence the test. Hiding
            // triggers OnDisable, so the jump back to the start marks happens behind the backdrop.
            if (self) self->GetGameObject()->SetActive(false);
        },
        [] {
            if (GUIManager* shown = GUIManager::instance.Get()) shown->OpenPanel(PanelType::Home);
        });
}
