/*
 * Opens the shared reward dialog with pictures chosen by object name, then hands the caller's
 * callback to the base countdown.
 */
#include "game/ads/dialogs/RewardInterstitialPopup.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(RewardInterstitialPopup)

Engine::Ref<RewardInterstitialPopup> RewardInterstitialPopup::_instance;

void RewardInterstitialPopup::Reflect(Engine::TypeBuilder<RewardInterstitialPopup>& b) {
    b.Inherit<RewardDialogBase>();
}

RewardInterstitialPopup* RewardInterstitialPopup::Instance() { return InstanceOf(_instance, TemplateName); }

void RewardInterstitialPopup::OpenDialog(std::function<void()> onShowAds, const std::string& bannerName) {
    Open(bannerName);
    StartCountdown(std::move(onShowAds));
}

void RewardInterstitialPopup::Open(const std::string& bannerName) {
    // The predicate holds bannerName by reference, so it must not be kept beyond this call.
    OpenWith([&bannerName](size_t, const Engine::GameObject& picture) { return picture.Name() == bannerName; });
}

}  // namespace Brix::Ads
