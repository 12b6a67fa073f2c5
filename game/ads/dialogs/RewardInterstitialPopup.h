#pragma once
// The pre-roll popup of a rewarded interstitial that picks its reward picture by name (see
// RewardDialogBase). Its canvas keeps the template's sorting.

#include <functional>
#include <string>

#include "game/ads/dialogs/RewardDialogBase.h"

namespace Brix::Ads {

class RewardInterstitialPopup : public RewardDialogBase {
public:
    static constexpr const char* TemplateName = "Reward inter popup";

    static void Reflect(Engine::TypeBuilder<RewardInterstitialPopup>& b);

    // The popup of the running scene, made from "Reward inter popup" on first use in it; null
    // (one error line) when the template cannot be made. Do not keep the pointer across frames.
    static RewardInterstitialPopup* Instance();

    // Keeps onShowAds (dropping one kept before), opens with the picture named bannerName and
    // counts down from 5 seconds of real time.
    void OpenDialog(std::function<void()> onShowAds, const std::string& bannerName);
    // Shows the popup with every picture named bannerName (none when no picture has that name).
    void Open(const std::string& bannerName);

private:
    static Engine::Ref<RewardInterstitialPopup> _instance;
};

}  // namespace Brix::Ads
