#pragma once
// The mediation ad client: a component on the ads manager's object that wraps the mobile ad SDK.
// It loads and shows a banner, an interstitial, a rewarded ad and an app-open ad, keeps at most
// one loaded ad of each, reloads after every show and retries failed loads on the delay table
// (waiting for the network while the device is offline). Settings: AdmobConfig.
//
// Every report of the SDK arrives on the services' worker thread and is handed to the main thread
// through this component's callback queue before anything else happens, so every flag, count,
// pause and callback below changes on the main thread, in report order.
//
// What a show answers: an interstitial show calls its callback once, true when the ad was shown
// and closed, false when it could not be shown (blocked, nothing loaded, another ad up, failed to
// show). A rewarded show calls onSuccess when the reward is earned and onClosed once in every case
// (after onSuccess; with ads blocked the reward is granted and onClosed follows at once). While a
// full-screen ad is up the game is held still (AdPause) and a second show is refused.
//
// The banner is visible exactly while it is wanted: ShowBanner wants it, HideBanner and
// DestroyBanner do not; loads and retries follow that wish and never change it.

#include <services/ads/MobileAds.h>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/CallbackList.h"
#include "game/ads/AdmobConfig.h"
#include "game/ads/SafeCallBack.h"

namespace Brix::Ads {

class AdsAdmob : public SafeCallBack {
public:
    // Seconds before the next load after that many consecutive failures; the last entry holds.
    static constexpr std::array<int, 14> retryTimes{0, 2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600};
    static int RetryDelay(int failures);

    // Loads the platform's settings and starts the SDK; the loads begin once it has started.
    // Missing settings: one error line and the client serves nothing. Once only.
    void Setup();

    const std::shared_ptr<AdmobConfig>& Config() const { return config; }
    bool IsInternetAvailable() const;
    // The banner's height in screen pixels; 0 without a loaded banner.
    float BannerHeight() const;
    // An interstitial (rewarded ad) is loaded and can be shown; when not, a load is scheduled.
    bool HasInter();
    bool HasRewardVideo();
    bool IsAOAAvailable() const;
    // A full-screen ad of this client is on screen (or was asked to show and has not closed).
    bool IsShowingFullScreen() const;

    void ShowInterstitial(std::function<void(bool)> callback);
    void ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed);
    // onSuccess when the ad has been shown and closed; onClosed when it could not be shown.
    void ShowAppOpenAd(std::function<void()> onSuccess, std::function<void()> onClosed);

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    // The demo's choice of edge: moves the banner there (a new banner view) and shows it.
    void ShowBannerAt(bool bottom);
    bool IsBannerShowing() const { return isBannerShowing; }
    bool BannerWanted() const { return bannerWanted; }

    // Schedule a load after the retry delay of the format (nothing when blocked, switched off or
    // already scheduled or loading).
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardVideo();
    // Loads an app-open ad at once, replacing the loaded one; a failure is not retried.
    void LoadAppOpenAd();
    void DestroyInter();
    // Calls `callback` once the device is online (at once when it is).
    void WaitInternet(std::function<void()> callback);

    // Sends "paid_ad_impression" with the value, the unit and the paying ad's adapter.
    static void HandleAdPaidEvent(const Services::Ads::AdValue& value, const std::string& unitID,
                                  const std::string& network);

    // "[Ads.Admob.<adType>] msg": the first only with enableLog, the second always, as an error.
    void Log(const std::string& adType, const std::string& msg) const;
    static void LogError(const std::string& adType, const std::string& msg);

    // Raised (main thread) each time a rewarded ad has loaded.
    Engine::CallbackList<> OnRewardAdLoaded;

    // Consecutive failed loads per format (indices into retryTimes).
    int RetryBanner() const { return banner.retries; }
    int RetryInters() const { return inter.load.retries; }
    int RetryRewardItem() const { return rewarded.load.retries; }

protected:
    void OnDestroy() override;

private:
    // A format's load: scheduled or running, and its consecutive failures.
    struct LoadState {
        bool requesting = false;
        int retries = 0;
    };
    // One full-screen format: the loaded ad, the ad on screen and its show's state.
    template <class Ad>
    struct Slot {
        LoadState load;
        std::shared_ptr<Ad> loaded;
        std::uint64_t loadedSerial = 0;
        std::string loadedNetwork;
        std::shared_ptr<Ad> showing;
        std::uint64_t showingSerial = 0;
        std::string showingNetwork;
        bool holdsPause = false;
    };

    bool Blocked() const;
    bool Inert() const { return !config || config->isBlockAds; }
    void OnInitialized(const Services::Ads::InitializationStatus& status);
    void ScheduleLoad(LoadState& state, const char* adType, const char* logFormat, void (AdsAdmob::*doRequest)());
    void RunWhenOnline(const char* adType, void (AdsAdmob::*doRequest)());
    // Wraps a worker-thread report so that it runs on the main thread.
    std::function<void()> OnMain(std::function<void()> report) const;

    void DoRequestBanner();
    void OnBannerLoaded(std::uint64_t serial);
    void OnBannerFailed(std::uint64_t serial, const Services::Ads::AdError& error);
    void DestroyBannerView();
    void ApplyBannerWish();
    Services::Ads::AdSize BannerAdSize() const;

    void DoRequestInterstitial();
    void OnInterLoaded(std::shared_ptr<Services::Ads::InterstitialAd> ad, std::optional<Services::Ads::AdError> error);
    Services::Ads::FullScreenContentEvents InterEvents(std::uint64_t serial, const std::string& unit,
                                                       const std::string& network);
    void OnInterClosed(std::uint64_t serial);
    void OnInterFailedToShow(std::uint64_t serial, const std::string& message);

    void DoRequestRewardVideo();
    void OnRewardLoaded(std::shared_ptr<Services::Ads::RewardedAd> ad, std::optional<Services::Ads::AdError> error);
    Services::Ads::FullScreenContentEvents RewardEvents(std::uint64_t serial, const std::string& unit,
                                                        const std::string& network);
    void OnRewardEarned(std::uint64_t serial, double amount);
    void OnRewardEnded(std::uint64_t serial, bool failed, const std::string& message);

    void OnAppOpenLoaded(std::shared_ptr<Services::Ads::AppOpenAd> ad, std::optional<Services::Ads::AdError> error);
    Services::Ads::FullScreenContentEvents AppOpenEvents(std::uint64_t serial, const std::string& unit,
                                                         const std::string& network);
    void OnAppOpenEnded(std::uint64_t serial, bool failed, const std::string& message);

    // The show's pause of the game, taken when the ad opens and given back when it ends.
    template <class Ad>
    void HoldPause(Slot<Ad>& slot, std::uint64_t serial);
    template <class Ad>
    void ReleasePause(Slot<Ad>& slot);

    std::shared_ptr<AdmobConfig> config;
    bool isSetUp = false;
    bool initialized = false;
    std::uint64_t nextSerial = 0;

    std::unique_ptr<Services::Ads::BannerView> bannerView;
    std::uint64_t bannerSerial = 0;
    bool bannerLoaded = false;
    bool bannerInFlight = false;
    bool bannerWanted = false;
    bool isBannerShowing = false;
    std::optional<bool> bannerOnBottom;
    LoadState banner;

    Slot<Services::Ads::InterstitialAd> inter;
    std::function<void(bool)> onInterSuccess;

    Slot<Services::Ads::RewardedAd> rewarded;
    std::function<void()> onRewardSuccess, onRewardClose;

    Slot<Services::Ads::AppOpenAd> appOpen;
    std::function<void()> onAOASuccess, onAOAFailed;
};

}  // namespace Brix::Ads
