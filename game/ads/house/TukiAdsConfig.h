#pragma once
// The settings of the house ad network: the settings asset "TukiAds config", with the
// data-folder override "<data>/settings/TukiAds config.json" (a local server, for instance).
// The shipped asset names no server, so the house network stays off. Addresses and the access
// key are settings only; none is built into the code.

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace Brix::Ads {

class TukiAdsConfig : public Engine::Asset {
public:
    static constexpr const char* AssetName = "TukiAds config";

    bool enableLog = false;
    bool useDevServer = false;
    bool sendTrackingWhileEditor = false;
    bool isBlockAds = false;
    bool useInterstitialAd = false;
    bool useRewardVideoAd = false;
    int gameStoreIdAndroid = 0;
    int gameStoreIdIos = 0;
    std::string apiKey;
    // Base addresses, https, ending in "/api/v1"; empty: no server.
    std::string urlMain;
    std::string urlDev;
    // The IP-geolocation JSON endpoint, https; empty: no lookup ("Unknow" is sent).
    std::string ipLookupUrl;
    // The placeholder e-mail address of the device record.
    std::string email;

    static void Reflect(Engine::TypeBuilder<TukiAdsConfig>& b) {
        b.Field("enableLog", &TukiAdsConfig::enableLog)
            .Field("useDevServer", &TukiAdsConfig::useDevServer)
            .Field("sendTrackingWhileEditor", &TukiAdsConfig::sendTrackingWhileEditor)
            .Field("isBlockAds", &TukiAdsConfig::isBlockAds)
            .Field("useInterstitialAd", &TukiAdsConfig::useInterstitialAd)
            .Field("useRewardVideoAd", &TukiAdsConfig::useRewardVideoAd)
            .Field("gameStoreIdAndroid", &TukiAdsConfig::gameStoreIdAndroid)
            .Field("gameStoreIdIos", &TukiAdsConfig::gameStoreIdIos)
            .Field("apiKey", &TukiAdsConfig::apiKey)
            .Field("urlMain", &TukiAdsConfig::urlMain)
            .Field("urlDev", &TukiAdsConfig::urlDev)
            .Field("ipLookupUrl", &TukiAdsConfig::ipLookupUrl)
            .Field("email", &TukiAdsConfig::email);
    }

    bool EnableLog() const { return enableLog; }
    bool UseInterstitialAd() const { return useInterstitialAd; }
    bool UseRewardVideoAd() const { return useRewardVideoAd; }
    bool IsBlockAds() const { return isBlockAds; }
    const std::string& ApiKey() const { return apiKey; }
    bool SendTrackingWhileEditor() const { return sendTrackingWhileEditor; }
    // gameStoreIdAndroid on Android, else gameStoreIdIos.
    int GameStoreId() const;
    // urlDev when useDevServer, else urlMain.
    const std::string& URL() const { return useDevServer ? urlDev : urlMain; }

    // The running world's settings with the data-folder override applied, loaded once per
    // world; null when the asset is missing.
    static std::shared_ptr<TukiAdsConfig> Load();
};

}  // namespace Brix::Ads
