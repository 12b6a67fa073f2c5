#pragma once
// The pre-roll dialog of a rewarded ad that picks its reward picture by child index (see
// RewardDialogBase). Its canvas takes the authored sorting layer and order.

#include <functional>

#include "game/ads/dialogs/RewardDialogBase.h"

namespace Brix::Ads {

class RewardedAdsDialog : public RewardDialogBase {
public:
    static constexpr const char* TemplateName = "Rewarded ads canvas";

    int sortingLayer = 0;
    int orderInLayer = 1500;

    static void Reflect(Engine::TypeBuilder<RewardedAdsDialog>& b);

    // The dialog of the running scene, made from "Rewarded ads canvas" on first use in it; null
    // (one error line) when the template cannot be made. Do not keep the pointer across frames.
    static RewardedAdsDialog* Instance();

    // Keeps onShowAds (dropping one kept before), opens with picture bannerOption and counts
    // down from 5 seconds of real time.
    void OpenDialog(std::function<void()> onShowAds, int bannerOption);
    // Shows the dialog with the picture whose child index is bannerOption (none when out of range).
    void Open(int bannerOption);

protected:
    void ApplyCanvasOrder() override;

private:
    static Engine::Ref<RewardedAdsDialog> _instance;
};

}  // namespace Brix::Ads
