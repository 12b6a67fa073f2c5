#pragma once
// The component of the "TestAds" scene (`pomko --scene TestAds`): buttons that load and show each
// of the SDK stand-in's formats, to look at the test ads without the rest of the ads layer. It
// starts the platform services itself and asks for child-directed ads. Main thread only.

#include <services/ads/MobileAds.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace Brix::Ads {

class TestAdsPreview : public Engine::Component {
public:
    Engine::Ref<Engine::Button> interstitialBtn;
    Engine::Ref<Engine::Button> rewardedBtn;
    Engine::Ref<Engine::Button> appOpenBtn;
    Engine::Ref<Engine::Button> bannerTopBtn;
    Engine::Ref<Engine::Button> bannerBottomBtn;

    static void Reflect(Engine::TypeBuilder<TestAdsPreview>& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // A second tap on the same edge takes the banner away.
    void ToggleBanner(Services::Ads::AdPosition position);

    Engine::Subscriptions forLifetime;
    std::unique_ptr<Services::Ads::BannerView> banner;
    Services::Ads::AdPosition bannerPosition = Services::Ads::AdPosition::Bottom;
};

}  // namespace Brix::Ads
