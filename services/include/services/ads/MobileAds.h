#pragma once
// The mobile ad SDK stand-in: a mediation SDK's surface as the game uses it. Request configuration,
// initialisation with one report per mediation adapter, banner views and the three full-screen
// formats (interstitial, rewarded, app open), each with its load, can-show, show, destroy and
// reports.
//
// Every report (load completions, full-screen events, paid events, rewards, the initialisation
// report) arrives on the services' worker thread, never on the caller's: the game must hand what
// it needs to its main thread itself. Fill, latency, scripted failure sequences and no-fill answers
// come from the "ads" object of "services.json" in the data folder (AdSettings below). Loads fail
// while the network is unreachable (Services::SetNetworkReachable). Every call and every report is
// appended to "ads.jsonl" in the data folder, the request configuration included. A load before
// Initialize, or with the child-directed tag unset, writes a warning line.
//
// Shown ads are drawn by the app through an AdPresenter (the SDK's own view, borrowed): clearly
// marked test ads with a close button; with ServiceHost::adsCloseAfter set (headless runs) a
// full-screen ad closes itself after that time. TestAds holds the hooks a test or the presenter's
// buttons use to close, click and earn the reward.
//
// Implemented: all of the above, journalled; the settings are in services/ads/AdSettings.h.
// Not yet: banner refresh (a banner shows the ad it loaded until it loads again), native ads.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Services::Ads {

// ---- Request configuration -------------------------------------------------------------------

enum class TagForChildDirectedTreatment { Unspecified, True, False };
enum class TagForUnderAgeOfConsent { Unspecified, True, False };
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
    std::vector<std::string> testDeviceIds;
};

// ---- Shared report types ---------------------------------------------------------------------

struct AdError {
    int code = 0;  // 0 internal, 1 invalid request, 2 network error, 3 no fill
    std::string message;
    std::string domain = "com.pomko.ads.standin";
};

// Which mediation adapter served an ad ("" when none did).
struct ResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
};

struct AdValue {
    enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    std::int64_t valueMicros = 0;
    std::string currencyCode;
    Precision precision = Precision::Unknown;
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// ---- Initialisation --------------------------------------------------------------------------

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    std::string description;
    AdapterState initializationState = AdapterState::NotReady;
    int latencyMillis = 0;
};

struct InitializationStatus {
    // Adapter class name -> its status, in name order.
    std::map<std::string, AdapterStatus> adapterStatusMap;
};

class MobileAds {
public:
    // Applies to every later request. Thread-safe; journalled.
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
    // Starts the SDK; `onComplete` runs once, on the worker thread, after the settings' init delay.
    // A second call reports again without starting anything new.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();
    // iOS only on a device: pause the app while an ad is up. Journalled, otherwise no effect here.
    static void SetiOSAppPauseOnBackground(bool pause);
};

// ---- Full-screen formats ---------------------------------------------------------------------

// The reports of a loaded full-screen ad. Set them before Show; each runs on the worker thread.
struct FullScreenContentEvents {
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void(const AdValue&)> onAdPaid;
};

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

// What the three full-screen ad classes share. Instances come only from Load.
class FullScreenAd {
public:
    // Letting go of the object forgets nothing: an ad on screen stays up and its reports still
    // arrive. Destroy stops them.
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Replaces the reports. Thread-safe.
    void SetEvents(FullScreenContentEvents events);
    // True while loaded, not yet shown, not destroyed and not expired.
    bool CanShowAd() const;
    ResponseInfo GetResponseInfo() const;
    const std::string& AdUnitId() const;
    // Forgets the ad; later reports of it are dropped. Safe to call more than once.
    void Destroy();

protected:
    struct State;
    explicit FullScreenAd(std::shared_ptr<State> state);
    std::shared_ptr<State> state;
    friend class TestAds;
};

class InterstitialAd : public FullScreenAd {
public:
    // Exactly one of `ad` and `error` is set; on the worker thread.
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    // Shows it: opened, impression (and paid) follow, closed when the player (or the headless timer)
    // closes it; failed when it cannot be shown (already shown, destroyed).
    void Show();

private:
    using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    // `onUserEarnedReward` runs (on the worker thread) when the player has watched enough, before
    // the closed report.
    void Show(std::function<void(const Reward&)> onUserEarnedReward);

private:
    using FullScreenAd::FullScreenAd;
};

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    void Show();

private:
    using FullScreenAd::FullScreenAd;
};

// ---- Banners ---------------------------------------------------------------------------------

enum class AdPosition { Top, Bottom };

struct AdSize {
    enum class Type { Standard, SmartBanner };
    Type type = Type::Standard;
    int width = 320;  // density-independent pixels; a smart banner is the screen's full width
    int height = 50;

    static AdSize Banner() { return {Type::Standard, 320, 50}; }
    static AdSize MediumRectangle() { return {Type::Standard, 300, 250}; }
    static AdSize IABBanner() { return {Type::Standard, 468, 60}; }
    static AdSize Leaderboard() { return {Type::Standard, 728, 90}; }
    static AdSize SmartBanner() { return {Type::SmartBanner, 0, 0}; }
};

struct BannerEvents {
    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdValue&)> onAdPaid;
};

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();  // destroys it
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void SetEvents(BannerEvents events);
    // Loads (or reloads) the view; a loaded banner is visible unless Hide was called.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    // Pixel size on the current screen (ServiceHost's screen metrics); 0 before it has loaded.
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
    ResponseInfo GetResponseInfo() const;

private:
    struct State;
    std::shared_ptr<State> state;
    friend class TestAds;
};

// ---- What the app draws ----------------------------------------------------------------------

// One ad on screen, as the presenter draws it.
struct ShownAd {
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string adapterClassName;
    AdPosition position = AdPosition::Bottom;  // banners only
    float widthPx = 0;                         // banners only
    float heightPx = 0;                        // banners only
    float rewardSeconds = 0;                   // rewarded only: how long until the reward is earned
};

// Implemented by the app: draws the SDK's views over the game. Called on the worker thread; an
// implementation hands over to its own main thread. Buttons it draws call TestAds.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // A banner that loads again is presented again under the same id: the new ad replaces the old.
    virtual void Present(const ShownAd& ad) = 0;
    // Banners: hidden (kept) or shown again.
    virtual void SetVisible(std::uint64_t id, bool visible) = 0;
    virtual void Remove(std::uint64_t id) = 0;
};

// Null: nothing is drawn (the SDK still reports as if it were).
void SetAdPresenter(std::shared_ptr<AdPresenter> presenter);

// ---- Test hooks (tests, and the presenter's buttons) -----------------------------------------

class TestAds {
public:
    // The full-screen ad now on screen, if any.
    static std::optional<ShownAd> Showing();
    // The player closes the full-screen ad on screen (closed report); false when none is up.
    static bool Close();
    // The player taps it (clicked report).
    static bool Click();
    // The rewarded ad on screen has been watched long enough (reward report).
    static bool EarnReward();
    // The player taps the banner with that ShownAd id (clicked report); false when it is not on screen.
    static bool ClickBanner(std::uint64_t id);
};

}  // namespace Services::Ads
