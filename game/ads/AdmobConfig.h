#pragma once
// The settings of the mediation ad client: the settings asset "Admob config android" on Android,
// "Admob config ios" on every other platform (this desktop build included). The identifier
// properties give the empty string for a format that is switched off, and with useTestID the
// stand-in SDK's test identifiers of the running platform (made up by us, never a published one).
//
// The shipped assets follow the rules of a children's app: no banner shown by itself at start, no
// app-open ad, and an interstitial pacing of a few minutes of play. The child-directed request
// configuration is not a setting: the client always asks for it.

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/ConstValue.h"

namespace Brix::Ads {

class AdmobConfig : public Engine::Asset {
public:
    static constexpr const char* AndroidAssetName = "Admob config android";
    static constexpr const char* IosAssetName = "Admob config ios";

    bool enableLog = false;
    bool useTestID = false;
    bool isBlockAds = false;
    bool requestOnLoadFailed = true;
    std::string appID;
    bool useBannerAd = false;
    std::string bannerID;
    BannerSizeOp bannerSize = BannerSizeOp::SmartBanner;
    bool autoShowBanner = false;
    bool showBannerOnBottom = false;
    bool useInterstitialAd = false;
    std::string interID;
    float inter_interval = 0;  // seconds of game clock
    bool useRewardVideoAd = false;
    std::string rewardVideoID;
    float rv_interval = 0;  // seconds of game clock
    bool useAOA = false;
    std::string aoaID;
    bool useNative = false;
    std::string nativeID;

    static void Reflect(Engine::TypeBuilder<AdmobConfig>& b);

    // The name of the running platform's asset.
    static const char* PlatformAssetName();
    // The running world's asset of this platform, null (and no log line) when it is missing. The
    // asset is shared by everything that loads it in this world.
    static std::shared_ptr<AdmobConfig> Load();

    bool EnableLog() const { return enableLog; }
    bool UseTestID() const { return useTestID; }
    bool IsBlockAds() const { return isBlockAds; }
    // Serves nothing from now on (or again).
    void SetIsBlockAds(bool block) { isBlockAds = block; }
    bool RequestOnLoadFailed() const { return requestOnLoadFailed; }
    bool UseBannerAd() const { return useBannerAd; }
    BannerSizeOp BannerSize() const { return bannerSize; }
    bool ShowBannerOnBottom() const { return showBannerOnBottom; }
    bool AutoShowBanner() const { return autoShowBanner; }
    bool UseInterstitialAd() const { return useInterstitialAd; }
    float Inter_Interval() const { return inter_interval; }
    bool UseRewardVideoAd() const { return useRewardVideoAd; }
    float Rv_interval() const { return rv_interval; }
    bool UseAOA() const { return useAOA; }
    bool UseNative() const { return useNative; }

    std::string AppId() const;
    // "" when the format is off; the test unit with useTestID; else the configured unit.
    std::string BannerID() const;
    std::string InterID() const;
    std::string RewardVideoID() const;
    std::string AOAID() const;
    std::string NativeID() const;

    // The stand-in SDK's test identifiers of one platform.
    struct TestIds {
        const char* app;
        const char* banner;
        const char* interstitial;
        const char* rewarded;
        const char* appOpenAndNative;  // the app-open and native slots share one test unit
    };
    static const TestIds& TestIdsOf(bool android);

private:
    std::string Unit(bool use, const char* testUnit, const std::string& configured) const;
};

}  // namespace Brix::Ads
