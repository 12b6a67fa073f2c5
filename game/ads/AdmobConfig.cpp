/*
 * Chooses the ad settings asset for the running platform and turns its stored fields into the
 * identifiers that ad requests use. Reflect binds the fields to names, Load fetches the asset
 * through the current world, and the unit getters all pass through Unit, which applies the
 * format's switch first and the test mode second. The test tables are constants, so nothing here
 * changes after loading.
 */
#include "game/ads/AdmobConfig.h"

#include "engine/core/World.h"
#include "game/toolkit/Master.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(AdmobConfig)

namespace {

// Our own test identifiers, in a form no real ad network uses, so that a test build can never ask
// a real network for an ad by mistake.
constexpr AdmobConfig::TestIds kAndroidTestIds{"pomko-test~android-app", "pomko-test/android/banner",
                                               "pomko-test/android/interstitial", "pomko-test/android/rewarded",
                                               "pomko-test/android/app-open"};
constexpr AdmobConfig::TestIds kOtherTestIds{"pomko-test~ios-app", "pomko-test/ios/banner",
                                             "pomko-test/ios/interstitial", "pomko-test/ios/rewarded",
                                             "pomko-test/ios/app-open"};

}  // namespace

// Each string is the name the type system knows a field by, written apart from the C++ name, so
// renaming a member does not rename its string.
void AdmobConfig::Reflect(Engine::TypeBuilder<AdmobConfig>& b) {
    b.Field("enableLog", &AdmobConfig::enableLog)
        .Field("useTestID", &AdmobConfig::useTestID)
        .Field("isBlockAds", &AdmobConfig::isBlockAds)
        .Field("requestOnLoadFailed", &AdmobConfig::requestOnLoadFailed)
        .Field("appID", &AdmobConfig::appID)
        .Field("useBannerAd", &AdmobConfig::useBannerAd)
        .Field("bannerID", &AdmobConfig::bannerID)
        .Field("bannerSize", &AdmobConfig::bannerSize)
        .Field("autoShowBanner", &AdmobConfig::autoShowBanner)
        .Field("showBannerOnBottom", &AdmobConfig::showBannerOnBottom)
        .Field("useInterstitialAd", &AdmobConfig::useInterstitialAd)
        .Field("interID", &AdmobConfig::interID)
        .Field("inter_interval", &AdmobConfig::inter_interval)
        .Field("useRewardVideoAd", &AdmobConfig::useRewardVideoAd)
        .Field("rewardVideoID", &AdmobConfig::rewardVideoID)
        .Field("rv_interval", &AdmobConfig::rv_interval)
        .Field("useAOA", &AdmobConfig::useAOA)
        .Field("aoaID", &AdmobConfig::aoaID)
        .Field("useNative", &AdmobConfig::useNative)
        .Field("nativeID", &AdmobConfig::nativeID);
}

const char* AdmobConfig::PlatformAssetName() { return Common::Master::IsAndroid() ? AndroidAssetName : IosAssetName; }

// Needs a current world. The file is looked for in both folders before Load is called, so a
// missing asset ends in a quiet null.
std::shared_ptr<AdmobConfig> AdmobConfig::Load() {
    Engine::World* w = Engine::World::Current();
    if (!w) return nullptr;
    Engine::Resources& r = w->GetResources();
    const char* name = PlatformAssetName();
    if (r.FindFile("settings", name).empty() && r.FindFile("data", name).empty()) return nullptr;
    return r.Load<AdmobConfig>(name);
}

const AdmobConfig::TestIds& AdmobConfig::TestIdsOf(bool android) { return android ? kAndroidTestIds : kOtherTestIds; }

// The app identifier has no on/off switch, so unlike the units it can be non-empty while every
// format is off.
std::string AdmobConfig::AppId() const { return useTestID ? TestIdsOf(Common::Master::IsAndroid()).app : appID; }

// The switch wins over test mode: with use false and useTestID true the result is still empty. An
// empty result can also mean a format that is on but has no configured unit.
std::string AdmobConfig::Unit(bool use, const char* testUnit, const std::string& configured) const {
    if (!use) return "";
    return useTestID ? testUnit : configured;
}

std::string AdmobConfig::BannerID() const {
    return Unit(useBannerAd, TestIdsOf(Common::Master::IsAndroid()).banner, bannerID);
}
std::string AdmobConfig::InterID() const {
    return Unit(useInterstitialAd, TestIdsOf(Common::Master::IsAndroid()).interstitial, interID);
}
std::string AdmobConfig::RewardVideoID() const {
    return Unit(useRewardVideoAd, TestIdsOf(Common::Master::IsAndroid()).rewarded, rewardVideoID);
}
// In test mode on Android this and NativeID both give "pomko-test/android/app-open".
std::string AdmobConfig::AOAID() const {
    return Unit(useAOA, TestIdsOf(Common::Master::IsAndroid()).appOpenAndNative, aoaID);
}
std::string AdmobConfig::NativeID() const {
    return Unit(useNative, TestIdsOf(Common::Master::IsAndroid()).appOpenAndNative, nativeID);
}

}  // namespace Brix::Ads
