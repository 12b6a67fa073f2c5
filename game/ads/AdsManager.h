#pragma once
// The one entry point of the advertising layer. The first Instance() creates the object
// "AdsManager" (it survives scene loads) and sets up both ad sources on it: the mediation client
// (AdsAdmob) first, then the house network client (TukiAdsManager). The game's screens use the
// single instance and the banner operations; the rest is for the layer's own widgets and dialogs.
//
// Full-screen shows go to the mediation client, except that the 3rd, 6th, 9th ... show goes to
// the house network while it has ads from its server, no house ad was ever clicked and fewer
// house ads were shown than its inventory allows; the house network also stands in when the
// mediation client has nothing loaded. The counters "show_ads_count", "show_tuki_ads_count" (and
// "click_tuki_ads_count", written by the house screens) live in the preference store, saved when
// written, counted when a show starts. Interstitials are paced on the game clock (scaled time,
// standing still while the time scale is 0): none until one interval of play has passed, and
// after any show none until its interval (inter_interval, or rv_interval after a rewarded ad).
// While a full-screen ad of either source is up a second show is refused at once (false, or
// onClosed). Main thread only.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/ui/CallbackList.h"

namespace Brix::Ads {

class AdsAdmob;
class TukiAdsManager;

class AdsManager : public Engine::Component {
public:
    // The single instance; the first call creates and sets up the layer. Null without a world.
    static AdsManager* Instance();
    void Preload() {}
    // Makes the manager's object a child of `parent`.
    void Preload(Engine::GameObject* parent);

    // The two sources, for the layer's own parts and the demo scene (null until set up).
    AdsAdmob* AdmobControl() const;
    TukiAdsManager* TukiAdsControl() const;

    // An interstitial may be shown now: the pacing allows it and a source has one. Asking the
    // mediation client is also a request for its next interstitial.
    bool HasInters();
    bool HasRewardVideo();
    bool HasRewardInter();

    // `onShowAdFinished(false)` at once when nothing can be shown; otherwise the source calls it
    // when the ad has ended. May be empty.
    void ShowInterstitial(std::function<void(bool)> onShowAdFinished);
    // `onSuccess()` when the reward is earned; `onClosed()` once the ad is gone or was not
    // shown (also after onSuccess). Either may be empty.
    void ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed);
    // No interstitial until `seconds` of game clock from now (replaces the pending pause).
    void AddNextTimeInter(float seconds);
    double NextTimeInter() const { return nextTimeInter; }
    float InterInterval() const { return inter_interval; }
    float RvInterval() const { return rv_interval; }
    // A full-screen show started through the manager has not ended yet.
    bool IsShowingAd() const { return showingAd; }

    // The mediation banner: shown where configured (loaded first when needed), hidden (kept for
    // a later show; a pending show is cancelled), removed. Height in pixels, 0 without a banner.
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    float GetBannerHeight() const;

    // Raised each time the mediation client has loaded a rewarded ad.
    Engine::CallbackList<> OnRewardAvailable;

    // "<color=green>Ads log [title]:</color> msg" when enableLog.
    static void Log(const std::string& title, const std::string& msg, bool enableLog);
    // "<color=red>Ads log [title]:</color> msg", always, as an error.
    static void LogError(const std::string& title, const std::string& msg);

protected:
    void OnDestroy() override;

private:
    void Setup();
    bool LogOn() const;
    void Event_OnRewardAvailable();
    bool HouseTurn() const;
    void ShowAdmob(std::function<void(bool)> onShowAdFinished);
    void ShowTuki(std::function<void(bool)> onShowAdFinished);
    void ShowAdmobReward(std::function<void()> onSuccess, std::function<void()> onClosed);
    void ShowTukiReward(std::function<void()> onSuccess, std::function<void()> onClosed);
    // Counts a started show (and a house one) and holds interstitials back for `pause` seconds.
    void CountShow(bool house, float pause);
    // The callbacks of a show, which also mark its end.
    std::function<void(bool)> EndingInter(std::function<void(bool)> onShowAdFinished);
    std::function<void()> EndingReward(std::function<void()> onClosed);

    static Engine::Ref<AdsManager> _instance;
    float inter_interval = 0;
    float rv_interval = 0;
    double nextTimeInter = 0;
    bool showingAd = false;
    Engine::Ref<AdsAdmob> admobControl;
    Engine::Ref<TukiAdsManager> tukiAdsControl;
    Engine::Subscriptions forLifetime;
};

// Placed in a scene so that the advertising layer starts with it rather than on first use.
class Bootstrap : public Engine::Component {
protected:
    void Awake() override;
};

}  // namespace Brix::Ads
