#pragma once
// The house network client: a component on the ads manager's object. At Setup it loads the
// fallback ad saved by an earlier run, waits for the push token, registers the device ("token"),
// fetches the inventory ("ad-get") and downloads every entry's icon, banner and video. The first
// entry to complete becomes the fallback of the next run and raises updateAdsAssets. On request
// it shows a complete entry (or the fallback) full screen, as an interstitial or a rewarded video.
// Main thread only; downloads, waits and retries are routines on this component.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/CallbackList.h"
#include "game/ads/SafeCallBack.h"
#include "game/ads/house/AdAsset.h"
#include "game/ads/house/AdGetData.h"
#include "game/ads/house/TukiAdsConfig.h"

namespace Brix::Ads::Format {
class InterstitialsAdsFormat;
class VideoRewardAdsFormat;
}  // namespace Brix::Ads::Format

namespace Brix::Ads {

class TukiAdsManager : public SafeCallBack {
public:
    // Where the push token comes from; by default the push-messaging manager. Tests set their own.
    using TokenSource = std::function<void(std::function<void(const std::string&)>)>;
    void SetTokenSource(TokenSource source) { tokenSource = std::move(source); }

    void Setup();
    void RequestInforAndDownloadAdsAssets();
    void RequestAdsInfor(std::function<void()> OnComplete);
    void RequestAdsAssets();
    void LoadDefaultAssets();
    void OverrideDefaultAssets(AdAsset& adAsset, int order);
    // The ad to show next: a random complete entry, else the fallback (and a new fetch), else null.
    AdAsset* GetAdAsset();
    AdAsset* GetDefaultAssetIfHas();
    // True when the screen is up; false after calling onShowAdFinished(false).
    bool ShowInterstitial(std::function<void(bool)> onShowAdFinished);
    // True when the screen is up; false after calling onClosed() (onSuccess() when blocked).
    bool ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed);

    static std::shared_ptr<TukiAdsConfig> Config();
    bool IsDefaultAssetsAble() const { return isDefaultAssetsAble; }
    const std::optional<AdGetData>& AdsStats() const { return adsStats; }
    bool IsInforAdsAble() const { return isInforAdsAble; }
    bool IsAdsAssetsAble() const { return isAdsAssetsAble; }
    bool HasAdsFromServer() const;
    bool HasAds() const { return isDefaultAssetsAble || HasAdsFromServer(); }
    const std::vector<std::unique_ptr<AdAsset>>& ListAdAssets() const { return listAdAssets; }
    AdAsset* DefaultAssets() const { return defaultAssets.get(); }
    Engine::CallbackList<>& UpdateAdsAssets() { return updateAdsAssets; }
    Format::InterstitialsAdsFormat* InterAds();
    Format::VideoRewardAdsFormat* VideoRewardAds();

    static constexpr const char* InterPortrait = "Interstitials ads portrait";
    static constexpr const char* InterLandscape = "Interstitials ads landscape";
    static constexpr const char* RewardPortrait = "Video reward ads portrait";
    static constexpr const char* RewardLandscape = "Video reward ads landscape";

protected:
    void OnDestroy() override;

private:
    void Log(const std::string& msg) const;
    void OnTokenReady(const std::string& token);
    void OnEntryAble(int index);
    void RemoveLeftovers(size_t inventorySize);
    bool Blocked() const;

    std::optional<AdGetData> adsStats;
    Engine::CallbackList<> updateAdsAssets;
    std::vector<std::unique_ptr<AdAsset>> listAdAssets;
    std::unique_ptr<AdAsset> defaultAssets;
    Engine::Ref<Format::InterstitialsAdsFormat> interAds;
    Engine::Ref<Format::VideoRewardAdsFormat> videoRewardAds;
    bool isInforAdsAble = false;
    bool isRequestingInfor = false;
    bool isAdsAssetsAble = false;
    bool isRequestingAdsAssets = false;
    bool isDefaultAssetsAble = false;
    bool isSetUp = false;
    bool tokenReady = false;
    bool enableLog = false;
    TokenSource tokenSource;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Brix::Ads
