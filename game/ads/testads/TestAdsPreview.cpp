/*
 * Wires five optional buttons to the ads SDK. Awake starts the platform services, sets the request
 * configuration, initialises the SDK and then subscribes to the clicks. The full-screen buttons go
 * through LoadAndShow, which keeps no state here, while the two banner buttons share one owned
 * BannerView through ToggleBanner. OnDestroy drops that view and the subscriptions.
 */
#include "game/ads/testads/TestAdsPreview.h"

#include "engine/core/World.h"
#include "game/startup/PlatformServices.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(TestAdsPreview)

namespace {

constexpr const char* kUnit = "test-ads-preview";

// The load reports come on the SDK's thread; the ad is shown from there and the component is
// never touched, so nothing here outlives the scene.
template <class Ad>
void LoadAndShow() {
    Ad::Load(kUnit, {}, [](std::shared_ptr<Ad> ad, std::optional<Services::Ads::AdError>) {
        // A null ad means there is nothing to show; the error that comes with it is ignored.
        if (!ad) return;
        // The branch is chosen at compile time because RewardedAd's Show is called with an
        // argument and the other formats' Show without one.
        if constexpr (std::is_same_v<Ad, Services::Ads::RewardedAd>) ad->Show(nullptr);
        else ad->Show();
    });
}

}  // namespace

void TestAdsPreview::Reflect(Engine::TypeBuilder<TestAdsPreview>& b) {
    b.Field("interstitialBtn", &TestAdsPreview::interstitialBtn)
        .Field("rewardedBtn", &TestAdsPreview::rewardedBtn)
        .Field("appOpenBtn", &TestAdsPreview::appOpenBtn)
        .Field("bannerTopBtn", &TestAdsPreview::bannerTopBtn)
        .Field("bannerBottomBtn", &TestAdsPreview::bannerBottomBtn);
}

void TestAdsPreview::Awake() {
    Common::StartPlatformServices(GetWorld());
    Services::Ads::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = Services::Ads::TagForChildDirectedTreatment::True;
    configuration.tagForUnderAgeOfConsent = Services::Ads::TagForUnderAgeOfConsent::True;
    configuration.maxAdContentRating = Services::Ads::MaxAdContentRating::G;
    // Set before Initialize and before the buttons are wired, so the loads they start come after
    // the child-directed settings.
    Services::Ads::MobileAds::SetRequestConfiguration(configuration);
    Services::Ads::MobileAds::Initialize(nullptr);
    if (interstitialBtn)
        forLifetime.Listen(interstitialBtn->onClick, [] { LoadAndShow<Services::Ads::InterstitialAd>(); });
    if (rewardedBtn) forLifetime.Listen(rewardedBtn->onClick, [] { LoadAndShow<Services::Ads::RewardedAd>(); });
    if (appOpenBtn) forLifetime.Listen(appOpenBtn->onClick, [] { LoadAndShow<Services::Ads::AppOpenAd>(); });
    if (bannerTopBtn)
        forLifetime.Listen(bannerTopBtn->onClick, [this] { ToggleBanner(Services::Ads::AdPosition::Top); });
    if (bannerBottomBtn)
        forLifetime.Listen(bannerBottomBtn->onClick, [this] { ToggleBanner(Services::Ads::AdPosition::Bottom); });
}

void TestAdsPreview::ToggleBanner(Services::Ads::AdPosition position) {
    // Must be worked out before the reset below, which empties banner. With a banner at Top,
    // tapping Top gives true and only removes it; tapping Bottom gives false, and a new view
    // replaces the old one.
    const bool same = banner && bannerPosition == position;
    banner.reset();
    if (same) return;
    bannerPosition = position;
    banner = std::make_unique<Services::Ads::BannerView>(kUnit, Services::Ads::AdSize::SmartBanner(), position);
    banner->LoadAd({});
}

void TestAdsPreview::OnDestroy() {
    banner.reset();
    forLifetime.Clear();
}

}  // namespace Brix::Ads
