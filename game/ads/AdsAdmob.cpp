/*
 * Runs the banner, interstitial, rewarded and app-open ads on top of the ad SDK. Setup reads the
 * config and starts the SDK, and OnInitialized then makes the first requests. Banner, interstitial
 * and rewarded loads pass through a delay that depends on past failures and a wait for the network
 * before the SDK is asked. SDK reports are posted to a queue and handled from there, each ad being
 * known by a serial number so that late reports cannot disturb a newer one. A full-screen ad moves
 * from loaded to showing, and holds the shared AdPause from its opened report until it ends.
 */
#include "game/ads/AdsAdmob.h"

#include <services/ads/MediationAdapter.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/ads/AdPause.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ConstValue.h"
#include "game/analytics/GAManager.h"
#include "game/toolkit/Master.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(AdsAdmob)

namespace Sdk = Services::Ads;

namespace {

constexpr const char* kBanner = "Banner";
constexpr const char* kInterstitial = "Interstitial";
constexpr const char* kRewarded = "RewardedVideo";
constexpr const char* kPaidEvent = "paid_ad_impression";

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

std::string PaidLine(const char* what, const Sdk::AdValue& value) {
    return fmt::format("{} (currency: {}, value: {}", what, Engine::Log::Excerpt(value.currencyCode, 16),
                       value.valueMicros);
}

std::string ErrorText(const Sdk::AdError& error) { return Engine::Log::Excerpt(error.message); }

}  // namespace

// The count is clamped into the table, so a negative one takes the first delay and one past the
// end takes the last. The table must hold at least one entry, or the upper bound would be -1.
int AdsAdmob::RetryDelay(int failures) {
    return retryTimes[static_cast<size_t>(std::clamp(failures, 0, static_cast<int>(retryTimes.size()) - 1))];
}

void AdsAdmob::Log(const std::string& adType, const std::string& msg) const {
    if (config && config->enableLog) Engine::Log::Info("[Ads.Admob." + adType + "] " + msg);
}

void AdsAdmob::LogError(const std::string& adType, const std::string& msg) {
    Engine::Log::Error("[Ads.Admob." + adType + "] " + msg);
}

// Without a config this answers false, so a missing config does not count as blocked:
// ShowRewardVideo then gives no free reward and ends in its not-ready branch.
bool AdsAdmob::Blocked() const { return config && config->isBlockAds; }

bool AdsAdmob::IsInternetAvailable() const {
    return GetWorld().App().internetReachability != Engine::NetworkReachability::NotReachable;
}

// The SDK's call only posts the report, and the work is done when the queue runs it. The wrapper
// keeps its own report, so the same event can fire more than once.
std::function<void()> AdsAdmob::OnMain(std::function<void()> report) const {
    return [post = QueuePoster(), report = std::move(report)] { post(report); };
}

// ---- Start-up ----------------------------------------------------------------------------------

void AdsAdmob::Setup() {
    // Marked before the config is loaded, so a second call does nothing even when the first one
    // found no asset.
    if (isSetUp) return;
    isSetUp = true;
    config = AdmobConfig::Load();
    if (!config) {
        Engine::Log::Error(std::string("Create <color=yellow>") + AdmobConfig::PlatformAssetName() + "</color> SO");
        return;
    }
    // Returning here leaves the SDK unstarted, and a later Setup stops at isSetUp, so lifting the
    // block on the config afterwards does not start it from here.
    if (config->isBlockAds) return;
    // Wanted from the start, so that a HideBanner before the SDK has started still counts.
    bannerWanted = config->autoShowBanner;
    // Only configured units can be missing, as the test units are constants. A missing one is
    // logged and start-up goes on. The slots refer to the config's own strings and live no longer
    // than this block.
    if (!config->useTestID) {
        struct Slot {
            bool used;
            const std::string& id;
            const char* title;
        } slots[] = {{config->useBannerAd, config->bannerID, ConstValue::Banner},
                     {config->useInterstitialAd, config->interID, ConstValue::Interstitial},
                     {config->useRewardVideoAd, config->rewardVideoID, ConstValue::RewardVideo},
                     {config->useAOA, config->aoaID, ConstValue::RewardInter}};
        for (const Slot& s : slots)
            if (s.used && s.id.empty()) AdsManager::LogError(s.title, "slot id was not config!");
    }
    AdsManager::Log("",
                    "Start Initializing: appID = " + config->AppId() + ", useBanner=" + TrueFalse(config->useBannerAd) +
                        ", useInterstitial=" + TrueFalse(config->useInterstitialAd) +
                        ", useRewardVideo=" + TrueFalse(config->useRewardVideoAd),
                    config->enableLog);
    // A children's game: every request is child-directed, under the age of consent and rated for
    // general audiences, on every platform.
    Sdk::RequestConfiguration request;
    request.tagForChildDirectedTreatment = Sdk::TagForChildDirectedTreatment::True;
    request.tagForUnderAgeOfConsent = Sdk::TagForUnderAgeOfConsent::True;
    request.maxAdContentRating = Sdk::MaxAdContentRating::G;
    // Set before Initialize, so that it is already in place when OnInitialized makes the first
    // requests.
    Sdk::MobileAds::SetRequestConfiguration(request);
    // The status is copied into the posted call, because the reference is only given for the
    // length of the SDK's callback.
    Sdk::MobileAds::Initialize([post = QueuePoster(), this](const Sdk::InitializationStatus& status) {
        post([this, status] { OnInitialized(status); });
    });
    if (!Common::Master::IsAndroid()) Sdk::MobileAds::SetiOSAppPauseOnBackground(true);
}

// The flag must be set first: ScheduleLoad and LoadAppOpenAd both refuse to work while it is
// false, so the requests at the end would otherwise be lost.
void AdsAdmob::OnInitialized(const Sdk::InitializationStatus& status) {
    initialized = true;
    for (const auto& [name, adapter] : status.adapterStatusMap) {
        Engine::Log::Info(fmt::format("Adapter {} is {}", Engine::Log::Excerpt(name, 120),
                                      adapter.initializationState == Sdk::AdapterState::Ready ? "Ready" : "NotReady"));
        // Each network that mediation may ask is told the app is directed at children before
        // the first request reaches it.
        Sdk::MediationAdapter::SetAdapterMetadata(name, "is_child_directed", "true");
        Sdk::MediationAdapter::SetAdapterMetadata(name, "is_deviceid_optout", "true");
    }
    // The auto-shown banner loads now; a show asked for before the SDK was ready is served now.
    if (config->autoShowBanner || bannerWanted) RequestBanner();
    // These two check their own format switch, so a format that is off is simply skipped.
    RequestRewardVideo();
    RequestInterstitial();
    if (config->useAOA) LoadAppOpenAd();
}

// ---- Loading and retry -------------------------------------------------------------------------

void AdsAdmob::ScheduleLoad(LoadState& state, const char* adType, const char* logFormat,
                            void (AdsAdmob::*doRequest)()) {
    // Nothing is asked of the SDK before it has started; its start requests every format.
    if (!initialized) return;
    // The stored count itself is brought down to the last index. With four delays in the table, a
    // count of 6 becomes 3, and the log line shows 3 as well.
    int last = static_cast<int>(retryTimes.size()) - 1;
    if (state.retries > last) state.retries = last;
    int delay = RetryDelay(state.retries);
    // Set when the load is scheduled, not when it starts, so that further requests during the
    // delay or the wait for the network return early. It is cleared by the load's result, or by
    // the DoRequest method if it finds the client inert.
    state.requesting = true;
    // The format text is a parameter, so fmt cannot check it while compiling: callers must pass
    // one that uses {0} for the delay and {1} for the retry count.
    Log(adType, fmt::format(fmt::runtime(logFormat), delay, state.retries));
    // adType is kept as a bare pointer across the delay, so it must point to text that lives that
    // long, as the constants above do.
    DelayCallback(static_cast<float>(delay), [this, adType, doRequest] { RunWhenOnline(adType, doRequest); });
}

// The network is checked after the delay, just before the SDK would be asked. While offline the
// format stays marked as requesting, so only one load waits for it.
void AdsAdmob::RunWhenOnline(const char* adType, void (AdsAdmob::*doRequest)()) {
    if (IsInternetAvailable()) {
        (this->*doRequest)();
        return;
    }
    LogError(adType, "Request: Waiting for internet...");
    WaitInternet([this, doRequest] { (this->*doRequest)(); });
}

// When the network is already there the callback runs before this returns; otherwise it runs once
// the routine sees the network back.
void AdsAdmob::WaitInternet(std::function<void()> callback) {
    if (!callback) return;
    if (IsInternetAvailable()) {
        callback();
        return;
    }
    // The lambda captures nothing on purpose. Parameters are copied into the coroutine's frame,
    // whereas captures would belong to the temporary lambda, which is gone at the end of this
    // statement while the routine is still waiting.
    StartRoutine([](AdsAdmob* self, std::function<void()> done) -> Engine::Routine {
        auto online = [self] { return self->IsInternetAvailable(); };
        co_await Engine::WaitUntil(online);
        done();
    }(this, std::move(callback)));
}

// The single way to ask for a banner, both the first time and after a failure. A call while one is
// already scheduled or loading is dropped, not queued.
void AdsAdmob::RequestBanner() {
    if (Inert() || !config->useBannerAd || banner.requesting) return;
    ScheduleLoad(banner, kBanner, "Will Request after {0}s, retry={1}", &AdsAdmob::DoRequestBanner);
}

void AdsAdmob::RequestInterstitial() {
    if (Inert() || !config->useInterstitialAd || inter.load.requesting) return;
    ScheduleLoad(inter.load, kInterstitial, "Will Request after {0}s, retry={1}", &AdsAdmob::DoRequestInterstitial);
}

void AdsAdmob::RequestRewardVideo() {
    if (Inert() || !config->useRewardVideoAd || rewarded.load.requesting) return;
    ScheduleLoad(rewarded.load, kRewarded, "Request after {0}s, retry={1}", &AdsAdmob::DoRequestRewardVideo);
}

// ---- Banner ------------------------------------------------------------------------------------

Sdk::AdSize AdsAdmob::BannerAdSize() const {
    // The default also catches a stored value that matches none of the named sizes.
    switch (config->bannerSize) {
        case BannerSizeOp::Banner_320x50: return Sdk::AdSize::Banner();
        case BannerSizeOp::IABBanner_468x60: return Sdk::AdSize::IABBanner();
        case BannerSizeOp::Leaderboard_728x90: return Sdk::AdSize::Leaderboard();
        // The authored medium rectangle has always been served as a smart banner.
        case BannerSizeOp::MediumRectangle_300x250:
        case BannerSizeOp::SmartBanner:
        default: return Sdk::AdSize::SmartBanner();
    }
}

void AdsAdmob::DoRequestBanner() {
    // Checked again because the delay and the network wait lie between the request and this point,
    // and ads may have been blocked meanwhile. The format must be released here, since no SDK
    // result will come to do it.
    if (Inert()) {
        banner.requesting = false;
        return;
    }
    Log(kBanner, "Request starting...");
    // The old view must go before requesting is set again below, because destroying a view whose
    // load is in flight clears that flag.
    DestroyBannerView();
    banner.requesting = true;
    // A position chosen through ShowBannerAt wins over the config's.
    bool bottom = bannerOnBottom.value_or(config->showBannerOnBottom);
    bannerView = std::make_unique<Sdk::BannerView>(config->BannerID(), BannerAdSize(),
                                                   bottom ? Sdk::AdPosition::Bottom : Sdk::AdPosition::Top);
    // The reports below carry this number. Replacing or destroying the view changes bannerSerial,
    // which makes reports of the earlier view recognisable as stale.
    std::uint64_t serial = bannerSerial = ++nextSerial;
    Sdk::BannerEvents events;
    events.onBannerAdLoaded = OnMain([this, serial] { OnBannerLoaded(serial); });
    events.onBannerAdLoadFailed = [post = QueuePoster(), this, serial](const Sdk::AdError& e) {
        post([this, serial, e] { OnBannerFailed(serial, e); });
    };
    events.onAdImpressionRecorded = OnMain([this] { Log(kBanner, "OnAdOpened..."); });
    // Earnings are logged even when the view has since been replaced, but then with an empty
    // network name, because the current view's response belongs to a different ad.
    events.onAdPaid = [post = QueuePoster(), this, serial](const Sdk::AdValue& v) {
        post([this, serial, v] {
            std::string network =
                bannerView && serial == bannerSerial ? bannerView->GetResponseInfo().mediationAdapterClassName : "";
            HandleAdPaidEvent(v, config->BannerID(), network);
        });
    };
    // The events are attached before LoadAd, so that no result can arrive without a listener.
    bannerView->SetEvents(std::move(events));
    // A banner nobody asked to see stays hidden from the moment it loads.
    if (!bannerWanted) bannerView->Hide();
    bannerView->LoadAd({});
    // Tells DestroyBannerView that a result is still owed, and that it must release the format
    // itself if the view goes first.
    bannerInFlight = true;
}

// A load for a replaced or destroyed view is ignored. A good load puts the failure count back to
// 0, so the next request waits only the first delay.
void AdsAdmob::OnBannerLoaded(std::uint64_t serial) {
    if (serial != bannerSerial || !bannerView) return;
    bannerInFlight = false;
    banner.retries = 0;
    banner.requesting = false;
    Log(kBanner, "OnAdLoaded.");
    bannerLoaded = true;
    ApplyBannerWish();
}

// A stale failure must not clear the flags, as they now belong to a newer load. For the current
// one, requesting has to be cleared before RequestBanner, which would otherwise return at once.
void AdsAdmob::OnBannerFailed(std::uint64_t serial, const Sdk::AdError& error) {
    if (serial != bannerSerial) return;
    bannerInFlight = false;
    banner.requesting = false;
    LogError(kBanner, "OnAdFailedToLoad: " + ErrorText(error) + ".");
    // Raised before the new request, so the wait follows the table: the first failure makes the
    // count 1 and the second delay is used.
    ++banner.retries;
    RequestBanner();
}

// Brings the view in line with bannerWanted, which may have changed any number of times during the
// load. A banner already showing is not shown again.
void AdsAdmob::ApplyBannerWish() {
    if (!bannerView || !bannerLoaded) return;
    if (bannerWanted && !isBannerShowing) {
        isBannerShowing = true;
        bannerView->Show();
        Log(kBanner, "Show Start.");
    } else if (!bannerWanted) {
        isBannerShowing = false;
        bannerView->Hide();
    }
}

// Leaves bannerWanted alone, so that callers can rebuild the banner with the same wish. A request
// still waiting out its delay keeps its requesting mark, since only a load in flight is given up
// here.
void AdsAdmob::DestroyBannerView() {
    if (!bannerView) return;
    // A load in flight will never report for this view: it no longer holds the format.
    if (bannerInFlight) banner.requesting = false;
    bannerInFlight = false;
    bannerView->Destroy();
    bannerView.reset();
    bannerSerial = 0;
    bannerLoaded = false;
    isBannerShowing = false;
}

// The wish is recorded first. A loaded view is shown at once, a missing one is requested, and for
// a view still loading nothing more is done, as OnBannerLoaded applies the wish.
void AdsAdmob::ShowBanner() {
    bannerWanted = true;
    if (isBannerShowing) return;
    if (bannerView && bannerLoaded) ApplyBannerWish();
    else if (!bannerView) RequestBanner();
}

// The view is kept, so a loaded banner can come back without a new request. With no view yet,
// clearing the wish is enough for a coming one to stay hidden.
void AdsAdmob::HideBanner() {
    bannerWanted = false;
    if (!bannerView) return;
    isBannerShowing = false;
    bannerView->Hide();
}

void AdsAdmob::DestroyBanner() {
    bannerWanted = false;
    DestroyBannerView();
}

void AdsAdmob::ShowBannerAt(bool bottom) {
    // Read before the new choice overwrites it. The position is fixed when a view is created, so a
    // change needs a new view: going from top to bottom gives current false and bottom true, the
    // view is destroyed, and ShowBanner requests one that reads the new choice.
    bool current = bannerOnBottom.value_or(config ? config->showBannerOnBottom : true);
    bannerOnBottom = bottom;
    if (bannerView && current != bottom) DestroyBannerView();
    ShowBanner();
}

// Zero until the load has finished. A hidden banner is not treated apart, so this alone does not
// tell whether space is covered on screen.
float AdsAdmob::BannerHeight() const { return bannerView && bannerLoaded ? bannerView->GetHeightInPixels() : 0.0f; }

// ---- Pause around a full-screen ad -------------------------------------------------------------

template <class Ad>
void AdsAdmob::HoldPause(Slot<Ad>& slot, std::uint64_t serial) {
    // An opened report that comes after its ad has ended must not take a pause, as nothing would
    // release it. The flag keeps a repeated report from adding a second holder for the same slot.
    if (serial != slot.showingSerial || slot.holdsPause) return;
    slot.holdsPause = true;
    AdPause::Of(GetWorld()).Pause();
}

template <class Ad>
void AdsAdmob::ReleasePause(Slot<Ad>& slot) {
    // An ad that failed before it opened holds nothing, and resuming for it would take away
    // another holder's pause.
    if (!slot.holdsPause) return;
    slot.holdsPause = false;
    AdPause::Of(GetWorld()).Resume();
}

// A slot counts as showing from the call to Show, before the opened report arrives, so two ads
// cannot be started in that gap.
bool AdsAdmob::IsShowingFullScreen() const { return inter.showing || rewarded.showing || appOpen.showing; }

// ---- Interstitial ------------------------------------------------------------------------------

bool AdsAdmob::HasInter() {
    // Asking also orders: when no ad can be shown, a load is requested. Repeated asking is
    // harmless because a pending request swallows the rest.
    if (!config || config->isBlockAds) return false;
    if (inter.loaded && inter.loaded->CanShowAd()) return true;
    RequestInterstitial();
    return false;
}

void AdsAdmob::DoRequestInterstitial() {
    if (Inert()) {
        inter.load.requesting = false;
        return;
    }
    Log(kInterstitial, "Request starting...");
    Sdk::InterstitialAd::Load(
        config->InterID(), {},
        [post = QueuePoster(), this](std::shared_ptr<Sdk::InterstitialAd> ad, std::optional<Sdk::AdError> error) {
            post([this, ad, error] { OnInterLoaded(ad, error); });
        });
}

// Three outcomes: an ad, an error, or neither. Neither is only logged, with no retry and no change
// to the failure count.
void AdsAdmob::OnInterLoaded(std::shared_ptr<Sdk::InterstitialAd> ad, std::optional<Sdk::AdError> error) {
    inter.load.requesting = false;
    if (!ad) {
        if (!error) {
            Log(kInterstitial, "Interstitial ad failed to load.");
            return;
        }
        LogError(kInterstitial, "OnAdFailedToLoad: " + ErrorText(*error) + ".");
        // Counted even when automatic retry is off, so the next request made by HasInter or a show
        // attempt still waits the longer delay.
        ++inter.load.retries;
        if (config->requestOnLoadFailed) RequestInterstitial();
        return;
    }
    Log(kInterstitial, "Interstitial ad loaded.");
    inter.load.retries = 0;
    Log(kInterstitial, "OnAdLoaded.");
    // A load can finish while an earlier ad is still waiting, since an impression and the close
    // each request one. The unshown ad is destroyed before it is replaced.
    if (inter.loaded) inter.loaded->Destroy();
    inter.loaded = ad;
    inter.loadedSerial = ++nextSerial;
    inter.loadedNetwork = ad->GetResponseInfo().mediationAdapterClassName;
    // Serial, unit and network are fixed in the handlers now, so they stay this ad's own when a
    // later load overwrites the slot's loaded values.
    ad->SetEvents(InterEvents(inter.loadedSerial, ad->AdUnitId(), inter.loadedNetwork));
}

Sdk::FullScreenContentEvents AdsAdmob::InterEvents(std::uint64_t serial, const std::string& unit,
                                                   const std::string& network) {
    Sdk::FullScreenContentEvents e;
    e.onAdFullScreenContentOpened = OnMain([this, serial] {
        Log(kInterstitial, "Interstitial ad opening.");
        Log(kInterstitial, "OnAdOpened...");
        HoldPause(inter, serial);
    });
    e.onAdFullScreenContentClosed = OnMain([this, serial] { OnInterClosed(serial); });
    e.onAdImpressionRecorded = OnMain([this] {
        Log(kInterstitial, "Interstitial ad recorded an impression.");
        // The next one loads while this one is on screen.
        RequestInterstitial();
    });
    e.onAdClicked = OnMain([this] { Log(kInterstitial, "Interstitial ad recorded a click."); });
    // The message is taken out while the error reference is still valid, and only the text is
    // posted.
    e.onAdFullScreenContentFailed = [post = QueuePoster(), this, serial](const Sdk::AdError& error) {
        post([this, serial, message = ErrorText(error)] { OnInterFailedToShow(serial, message); });
    };
    // No serial check here: earnings count whether or not the ad is still the one on screen.
    e.onAdPaid = [post = QueuePoster(), this, unit, network](const Sdk::AdValue& v) {
        post([this, v, unit, network] {
            Log(kInterstitial, PaidLine("Interstitial ad received a paid event.", v));
            HandleAdPaidEvent(v, unit, network);
        });
    };
    return e;
}

// The callback gets false before this returns when the show is refused, false later if the ad
// fails to show, and true once it has closed.
void AdsAdmob::ShowInterstitial(std::function<void(bool)> callback) {
    if (Blocked()) {
        if (callback) callback(false);
        return;
    }
    // Besides keeping two ads off the screen, this protects the stored callback of the running ad
    // from being overwritten.
    if (IsShowingFullScreen()) {
        Log(kInterstitial, "Show refused: another ad is on screen.");
        if (callback) callback(false);
        return;
    }
    if (!HasInter()) {
        Log(kInterstitial, "Show failed: ad not ready. Invoke callback.");
        if (callback) callback(false);
        RequestInterstitial();
        return;
    }
    onInterSuccess = std::move(callback);
    Log(kInterstitial, "Show start..");
    // Moving the ad out leaves the loaded place free for the next one while this one is on screen.
    // All showing values are set before Show, so that its reports find a matching serial.
    inter.showing = std::move(inter.loaded);
    inter.showingSerial = inter.loadedSerial;
    inter.showingNetwork = inter.loadedNetwork;
    inter.loadedSerial = 0;
    inter.showing->Show();
}

void AdsAdmob::OnInterClosed(std::uint64_t serial) {
    Log(kInterstitial, "Interstitial ad closed.");
    Log(kInterstitial, "OnAdClosed.");
    if (serial == inter.showingSerial) {
        // The pause is released and the slot emptied before the callback, so the caller finds the
        // game running and may show another ad from it.
        ReleasePause(inter);
        inter.showing.reset();
        inter.showingSerial = 0;
        // The member is emptied before the call, so a new callback stored by a nested show is not
        // wiped out afterwards.
        if (auto cb = std::exchange(onInterSuccess, {})) SafeCallback([cb] { cb(true); });
    }
    RequestInterstitial();
}

void AdsAdmob::OnInterFailedToShow(std::uint64_t serial, const std::string& message) {
    Log(kInterstitial, "Interstitial ad failed to show with error: " + message);
    if (serial == inter.showingSerial) {
        ReleasePause(inter);
        if (inter.showing) inter.showing->Destroy();
        inter.showing.reset();
        inter.showingSerial = 0;
        // The caller hears of the failure, so that a game waiting for the ad goes on.
        if (auto cb = std::exchange(onInterSuccess, {})) SafeCallback([cb] { cb(false); });
    }
    RequestInterstitial();
}

// Drops only the ad that is waiting. One on screen keeps running, and no new load is requested
// here.
void AdsAdmob::DestroyInter() {
    if (inter.loaded) inter.loaded->Destroy();
    inter.loaded.reset();
    inter.loadedSerial = 0;
}

// ---- Rewarded ----------------------------------------------------------------------------------

bool AdsAdmob::HasRewardVideo() {
    if (!config || config->isBlockAds) return false;
    if (rewarded.loaded && rewarded.loaded->CanShowAd()) return true;
    RequestRewardVideo();
    return false;
}

void AdsAdmob::DoRequestRewardVideo() {
    if (Inert()) {
        rewarded.load.requesting = false;
        return;
    }
    Log(kRewarded, "Request starting...");
    Sdk::RewardedAd::Load(
        config->RewardVideoID(), {},
        [post = QueuePoster(), this](std::shared_ptr<Sdk::RewardedAd> ad, std::optional<Sdk::AdError> error) {
            post([this, ad, error] { OnRewardLoaded(ad, error); });
        });
}

// Follows the same rules as the interstitial's result: a missing ad without an error is not
// retried, and an error raises the count whether or not a retry follows.
void AdsAdmob::OnRewardLoaded(std::shared_ptr<Sdk::RewardedAd> ad, std::optional<Sdk::AdError> error) {
    rewarded.load.requesting = false;
    if (!ad) {
        if (!error) {
            Log(kRewarded, "Rewarded ad failed to load.");
            return;
        }
        Log(kRewarded, "Rewarded ad failed to load with error: " + ErrorText(*error));
        Engine::Log::Error("RewardedVideoOnAdFailedToLoad: " + ErrorText(*error));
        ++rewarded.load.retries;
        if (config->requestOnLoadFailed) RequestRewardVideo();
        return;
    }
    Log(kRewarded, "Rewarded ad loaded.");
    rewarded.load.retries = 0;
    Log(kRewarded, "OnAdLoaded.");
    if (rewarded.loaded) rewarded.loaded->Destroy();
    rewarded.loaded = ad;
    rewarded.loadedSerial = ++nextSerial;
    rewarded.loadedNetwork = ad->GetResponseInfo().mediationAdapterClassName;
    ad->SetEvents(RewardEvents(rewarded.loadedSerial, ad->AdUnitId(), rewarded.loadedNetwork));
    // Raised last, so a listener that asks HasRewardVideo finds the new ad already in place.
    SafeCallback([this] { OnRewardAdLoaded.Invoke(); });
}

Sdk::FullScreenContentEvents AdsAdmob::RewardEvents(std::uint64_t serial, const std::string& unit,
                                                    const std::string& network) {
    Sdk::FullScreenContentEvents e;
    e.onAdFullScreenContentOpened = OnMain([this, serial] {
        Log(kRewarded, "Rewarded ad opening.");
        Log(kRewarded, "OnAdOpening...");
        HoldPause(rewarded, serial);
    });
    // Closing and failing share one handler, which also requests the next ad; the impression does
    // not, unlike the interstitial's.
    e.onAdFullScreenContentClosed = OnMain([this, serial] { OnRewardEnded(serial, false, ""); });
    e.onAdImpressionRecorded = OnMain([this] { Log(kRewarded, "Rewarded ad recorded an impression."); });
    e.onAdClicked = OnMain([this] { Log(kRewarded, "Rewarded ad recorded a click."); });
    e.onAdFullScreenContentFailed = [post = QueuePoster(), this, serial](const Sdk::AdError& error) {
        post([this, serial, message = ErrorText(error)] { OnRewardEnded(serial, true, message); });
    };
    e.onAdPaid = [post = QueuePoster(), this, unit, network](const Sdk::AdValue& v) {
        post([this, v, unit, network] {
            Log(kRewarded, PaidLine("Rewarded ad received a paid event.", v));
            HandleAdPaidEvent(v, unit, network);
        });
    };
    return e;
}

// onClosed marks the end on every path, with or without an ad. onSuccess is called only for an
// earned reward or when ads are blocked, so a refused or unready ad gives nothing.
void AdsAdmob::ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed) {
    if (Blocked()) {
        // No ad, but the child still gets what was offered; the caller still hears the end.
        if (onSuccess) onSuccess();
        if (onClosed) onClosed();
        return;
    }
    if (IsShowingFullScreen()) {
        Log(kRewarded, "Show refused: another ad is on screen.");
        if (onClosed) onClosed();
        return;
    }
    if (!HasRewardVideo()) {
        Log(kRewarded, "Show failed: ad not ready. Invoke onClosed callback.");
        if (onClosed) onClosed();
        RequestRewardVideo();
        return;
    }
    onRewardSuccess = std::move(onSuccess);
    onRewardClose = std::move(onClosed);
    Log(kRewarded, "Show start...");
    rewarded.showing = std::move(rewarded.loaded);
    rewarded.showingSerial = rewarded.loadedSerial;
    rewarded.showingNetwork = rewarded.loadedNetwork;
    rewarded.loadedSerial = 0;
    // The serial goes into the reward report, so a reward is matched to this ad and not to one
    // shown later.
    std::uint64_t serial = rewarded.showingSerial;
    rewarded.showing->Show([post = QueuePoster(), this, serial](const Sdk::Reward& reward) {
        post([this, serial, amount = reward.amount] { OnRewardEarned(serial, amount); });
    });
}

// The reward is given while the ad may still be on screen. It has to be handled before the end of
// the ad, which clears both the serial and the stored callback.
void AdsAdmob::OnRewardEarned(std::uint64_t serial, double amount) {
    Log(kRewarded, fmt::format("Rewarded ad granted a reward: {}", amount));
    Log(kRewarded, "OnEarnedReward successfully.");
    if (serial != rewarded.showingSerial) return;
    // Taking the callback out means a repeated report for the same ad pays nothing more.
    SafeCallback(std::exchange(onRewardSuccess, {}));
}

void AdsAdmob::OnRewardEnded(std::uint64_t serial, bool failed, const std::string& message) {
    if (failed) {
        LogError(kRewarded, "OnAdFailedToShow: " + message + ".");
        Log(kRewarded, "Rewarded ad failed to show with error: " + message);
    } else {
        Log(kRewarded, "Rewarded ad closed.");
        Log(kRewarded, "OnAdClosed.");
    }
    if (serial == rewarded.showingSerial) {
        ReleasePause(rewarded);
        if (failed && rewarded.showing) rewarded.showing->Destroy();
        rewarded.showing.reset();
        rewarded.showingSerial = 0;
        // A reward not earned by now is given up, so leaving the ad early brings onClosed without
        // onSuccess, and the old callback cannot leak into the next show.
        onRewardSuccess = {};
        SafeCallback(std::exchange(onRewardClose, {}));
    }
    RequestRewardVideo();
}

// ---- App open ----------------------------------------------------------------------------------

bool AdsAdmob::IsAOAAvailable() const { return appOpen.loaded && appOpen.loaded->CanShowAd(); }

// Unlike the other formats this one has no delay, retry or requesting mark. The ad in hand is
// destroyed first, so none is available until the new load succeeds.
void AdsAdmob::LoadAppOpenAd() {
    if (Inert() || !config->useAOA || !initialized) return;
    if (appOpen.loaded) appOpen.loaded->Destroy();
    appOpen.loaded.reset();
    appOpen.loadedSerial = 0;
    Engine::Log::Info("Loading the app open ad.");
    Sdk::AppOpenAd::Load(
        config->AOAID(), {},
        [post = QueuePoster(), this](std::shared_ptr<Sdk::AppOpenAd> ad, std::optional<Sdk::AdError> error) {
            post([this, ad, error] { OnAppOpenLoaded(ad, error); });
        });
}

void AdsAdmob::OnAppOpenLoaded(std::shared_ptr<Sdk::AppOpenAd> ad, std::optional<Sdk::AdError> error) {
    if (!ad) {
        Engine::Log::Error("app open ad failed to load an ad with error : " +
                           (error ? ErrorText(*error) : std::string("no ad")));
        return;
    }
    Sdk::ResponseInfo response = ad->GetResponseInfo();
    Engine::Log::Info("App open ad loaded with response : " + Engine::Log::Excerpt(response.responseId, 80) + " (" +
                      Engine::Log::Excerpt(response.mediationAdapterClassName, 120) + ")");
    // With no requesting mark two loads may overlap, and the later result then replaces the
    // earlier ad.
    if (appOpen.loaded) appOpen.loaded->Destroy();
    appOpen.loaded = ad;
    appOpen.loadedSerial = ++nextSerial;
    appOpen.loadedNetwork = response.mediationAdapterClassName;
    ad->SetEvents(AppOpenEvents(appOpen.loadedSerial, ad->AdUnitId(), appOpen.loadedNetwork));
}

Sdk::FullScreenContentEvents AdsAdmob::AppOpenEvents(std::uint64_t serial, const std::string& unit,
                                                     const std::string& network) {
    Sdk::FullScreenContentEvents e;
    // This handler captures no object, which works only while HandleAdPaidEvent is a static
    // method.
    e.onAdPaid = [post = QueuePoster(), unit, network](const Sdk::AdValue& v) {
        post([v, unit, network] {
            Engine::Log::Info(
                fmt::format("App open ad paid {} {}.", v.valueMicros, Engine::Log::Excerpt(v.currencyCode, 16)));
            HandleAdPaidEvent(v, unit, network);
        });
    };
    e.onAdImpressionRecorded = OnMain([] { Engine::Log::Info("App open ad recorded an impression."); });
    e.onAdClicked = OnMain([] { Engine::Log::Info("App open ad was clicked."); });
    e.onAdFullScreenContentOpened = OnMain([this, serial] {
        Engine::Log::Info("App open ad full screen content opened.");
        HoldPause(appOpen, serial);
    });
    e.onAdFullScreenContentFailed = [post = QueuePoster(), this, serial](const Sdk::AdError& error) {
        post([this, serial, message = ErrorText(error)] { OnAppOpenEnded(serial, true, message); });
    };
    e.onAdFullScreenContentClosed = OnMain([this, serial] { OnAppOpenEnded(serial, false, ""); });
    return e;
}

// Refusals answer through onClosed before returning, and do not request a load. Being blocked
// gives no free success here, unlike the rewarded ad.
void AdsAdmob::ShowAppOpenAd(std::function<void()> onSuccess, std::function<void()> onClosed) {
    if (IsShowingFullScreen()) {
        Engine::Log::Error("App open ad is not shown: another ad is on screen.");
        if (onClosed) onClosed();
        return;
    }
    if (Blocked() || !IsAOAAvailable()) {
        Engine::Log::Error("App open ad is not ready yet.");
        if (onClosed) onClosed();
        return;
    }
    onAOASuccess = std::move(onSuccess);
    // Once the ad is started, onClosed is called only if it fails to show. A normal close calls
    // onSuccess instead, as OnAppOpenEnded decides.
    onAOAFailed = std::move(onClosed);
    Engine::Log::Info("Showing app open ad.");
    appOpen.showing = std::move(appOpen.loaded);
    appOpen.showingSerial = appOpen.loadedSerial;
    appOpen.showingNetwork = appOpen.loadedNetwork;
    appOpen.loadedSerial = 0;
    appOpen.showing->Show();
}

void AdsAdmob::OnAppOpenEnded(std::uint64_t serial, bool failed, const std::string& message) {
    if (failed) Engine::Log::Error("App open ad failed to open full screen content with error : " + message);
    else Engine::Log::Info("App open ad full screen content closed.");
    // A stale report is logged but changes nothing, so the callbacks of the current ad stay
    // untouched.
    if (serial != appOpen.showingSerial) return;
    ReleasePause(appOpen);
    if (failed && appOpen.showing) appOpen.showing->Destroy();
    appOpen.showing.reset();
    appOpen.showingSerial = 0;
    // Both members are emptied though only one is called, so the unused callback cannot fire for a
    // later ad.
    std::function<void()> success = std::exchange(onAOASuccess, {});
    std::function<void()> closed = std::exchange(onAOAFailed, {});
    SafeCallback(failed ? closed : success);
    // The next ad is loaded only after a normal close.
    if (!failed) LoadAppOpenAd();
}

// ---- Paid events -------------------------------------------------------------------------------

void AdsAdmob::HandleAdPaidEvent(const Sdk::AdValue& value, const std::string& unitID, const std::string& network) {
    // The amount is sent in micros as the SDK reports it, without conversion to whole currency
    // units.
    FirebaseLib::FA::GAManager::Instance().LogEvent(
        kPaidEvent, std::vector<Services::Parameter>{{"valuemicros", value.valueMicros},
                                                     {"currency", value.currencyCode},
                                                     {"precision", static_cast<int>(value.precision)},
                                                     {"adunitid", unitID},
                                                     {"network", network}});
}

void AdsAdmob::OnDestroy() {
    // Later reports of these ads are dropped by the SDK; the ones already queued die with the
    // queue.
    for (auto* ad :
         {static_cast<Sdk::FullScreenAd*>(inter.loaded.get()), static_cast<Sdk::FullScreenAd*>(inter.showing.get()),
          static_cast<Sdk::FullScreenAd*>(rewarded.loaded.get()),
          static_cast<Sdk::FullScreenAd*>(rewarded.showing.get()),
          static_cast<Sdk::FullScreenAd*>(appOpen.loaded.get()),
          static_cast<Sdk::FullScreenAd*>(appOpen.showing.get())})
        if (ad) ad->Destroy();
    // FindSystem is used because there is nothing to release if no pause system exists. Each slot
    // still holding gives back exactly its own hold; otherwise the holder count would never reach
    // zero and the game would stay frozen after this object is gone.
    if (AdPause* pause = GetWorld().FindSystem<AdPause>())
        for (bool held : {inter.holdsPause, rewarded.holdsPause, appOpen.holdsPause})
            if (held) pause->Resume();
    DestroyBannerView();
}

}  // namespace Brix::Ads
