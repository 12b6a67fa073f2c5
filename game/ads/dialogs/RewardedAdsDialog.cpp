/*
 * Opens the shared reward dialog with one picture chosen by child index, then hands the callback
 * to the base countdown, and puts the authored sorting values on its canvas.
 */
#include "game/ads/dialogs/RewardedAdsDialog.h"

#include "engine/ui/Canvas.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(RewardedAdsDialog)

Engine::Ref<RewardedAdsDialog> RewardedAdsDialog::_instance;

void RewardedAdsDialog::Reflect(Engine::TypeBuilder<RewardedAdsDialog>& b) {
    b.Inherit<RewardDialogBase>();
    b.Field("sortingLayer", &RewardedAdsDialog::sortingLayer).Field("orderInLayer", &RewardedAdsDialog::orderInLayer);
}

RewardedAdsDialog* RewardedAdsDialog::Instance() { return InstanceOf(_instance, TemplateName); }

void RewardedAdsDialog::ApplyCanvasOrder() {
    // Without a canvas on this object the sorting values have no effect.
    if (auto* canvas = GetComponent<Engine::Canvas>()) {
        canvas->sortingLayer = sortingLayer;
        canvas->sortingOrder = orderInLayer;
    }
}

void RewardedAdsDialog::OpenDialog(std::function<void()> onShowAds, int bannerOption) {
    Open(bannerOption);
    StartCountdown(std::move(onShowAds));
}

void RewardedAdsDialog::Open(int bannerOption) {
    OpenWith([bannerOption](size_t index, const Engine::GameObject&) {
        // Index 1 selects the second picture. A negative option is refused before the cast, which
        // would turn it into a huge index.
        return bannerOption >= 0 && index == static_cast<size_t>(bannerOption);
    });
}

}  // namespace Brix::Ads
