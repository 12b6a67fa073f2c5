/*
 * Shows and hides the popup by switching its object on and off; OpenPopup also makes it the last
 * sibling. The buttons get no listeners here, so the user of the popup attaches them.
 */
#include "game/ads/house/StopRewardAdsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Brix::Ads::Format {

ENGINE_REGISTER_TYPE(StopRewardAdsPopup)

void StopRewardAdsPopup::Reflect(Engine::TypeBuilder<StopRewardAdsPopup>& b) {
    b.Field("resumeBtn", &StopRewardAdsPopup::resumeBtn).Field("stopBtn", &StopRewardAdsPopup::stopBtn);
}

void StopRewardAdsPopup::OpenPopup() {
    GetGameObject()->SetActive(true);
    GetGameObject()->SetAsLastSibling();
}

void StopRewardAdsPopup::ClosePopUp() { GetGameObject()->SetActive(false); }

}  // namespace Brix::Ads::Format
