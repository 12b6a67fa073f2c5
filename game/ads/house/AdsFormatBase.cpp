/*
 * Supplies the pausing, tracking, store and fade steps that full-screen house ads have in common.
 * A click is tracked before the parental gate is asked, and a show or click goes both to analytics
 * and to the house server. Pausing is shared with other ads through AdPause, so each screen
 * remembers whether it holds a pause and gives back only its own.
 */
#include "game/ads/house/AdsFormatBase.h"

#include "engine/core/World.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdPause.h"
#include "game/ads/ConstValue.h"
#include "game/ads/ParentalGate.h"
#include "game/ads/house/TukiAdsNetworking.h"
#include "game/analytics/GAManager.h"

namespace Brix::Ads::Format {

ENGINE_REGISTER_TYPE(AdsFormatBase)

void AdsFormatBase::Reflect(Engine::TypeBuilder<AdsFormatBase>& b) {
    b.Field("inforBtn", &AdsFormatBase::inforBtn)
        .Field("iconImage", &AdsFormatBase::iconImage)
        .Field("nameText", &AdsFormatBase::nameText);
}

void AdsFormatBase::Callback_OpenStore() {
    // Counted before the gate answers, so a click still counts when the store page stays closed.
    TrackingClickAds(IsInterAds());
    ParentalGate::Ask(GetGameObject(), urlGame);
}

void AdsFormatBase::TrackingShowAds(bool isInterAds, const std::string& showPos) {
    auto& ga = FirebaseLib::FA::GAManager::Instance();
    if (isInterAds) ga.TrackShowInterAds(showPos, ConstValue::TukiAds);
    else ga.TrackShowRewardVideoAds(showPos, ConstValue::TukiAds);
    // Each show posts both events, whichever format it was.
    TukiAdsNetworking::PostData(ConstValue::AdImpression);
    TukiAdsNetworking::PostData(ConstValue::AdCount);
}

void AdsFormatBase::TrackingClickAds(bool isInterAds) {
    auto& ga = FirebaseLib::FA::GAManager::Instance();
    if (isInterAds) ga.TrackClickInterAds();
    else ga.TrackClickVideoRewardAds();
    Engine::PlayerPrefs& prefs = GetWorld().Prefs();
    // One stored counter serves both formats; a missing key counts as 0, so the first click stores
    // 1.
    prefs.SetInt(ConstValue::ClickTukiAdCountKey, prefs.GetInt(ConstValue::ClickTukiAdCountKey, 0) + 1);
    prefs.Save();
    TukiAdsNetworking::PostData(ConstValue::AdClick);
}

void AdsFormatBase::PauseGame() {
    // A second pause (a screen shown again while up) holds nothing more.
    if (paused) return;
    paused = true;
    // Read before AdPause stops the game; afterwards it would record the paused value. ResumeGame
    // leaves restoring the time scale to AdPause.
    currentTimeScale = GetWorld().GetTime().timeScale;
    // Shared with the mediation ads: the game comes back as it was before the first ad, with only
    // the sounds that were playing then.
    AdPause::Of(GetWorld()).Pause(GetGameObject());
}

void AdsFormatBase::ResumeGame() {
    // A resume without a pause of its own must not reach AdPause, where it could release one held
    // by another ad.
    if (!paused) return;
    paused = false;
    AdPause::Of(GetWorld()).Resume();
}

Engine::Tween AdsFormatBase::TweenChangeAlphaImage(Engine::Graphic* image, float start, float to, float duration,
                                                   bool isUsingUnscaleTime) {
    if (!image) return {};
    image->SetAlpha(start);
    // With scaled time the fade would stand still while the game is paused at time scale 0.
    return Engine::Tweens::Fade(image, to, duration).SetUpdate(isUsingUnscaleTime);
}

}  // namespace Brix::Ads::Format
