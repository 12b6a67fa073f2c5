/*
 * Picks one of two ad sources for a full-screen show and keeps shows from overlapping. A request
 * is refused while showingAd is set, then checked for availability, then sent by HouseTurn to the
 * mediation client or the house client; a mediation path with nothing loaded falls through to the
 * house path. The Ending wrappers set showingAd at the handover and clear it when the source
 * reports the end. Counters in the preference store steer the next choice, and nextTimeInter
 * spaces interstitials.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/ads/AdsAdmob.h"
#include "game/ads/ConstValue.h"
#include "game/ads/house/TukiAdsManager.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(AdsManager)
ENGINE_REGISTER_TYPE(Bootstrap)

Engine::Ref<AdsManager> AdsManager::_instance;

AdsManager* AdsManager::Instance() {
    if (AdsManager* existing = _instance.Get()) return existing;
    Engine::World* world = Engine::World::Current();
    if (!world) return nullptr;
    Engine::GameObject* go = world->CreateObject("AdsManager");
    world->DontDestroyOnLoad(go);
    AdsManager* manager = go->AddComponent<AdsManager>();
    // Stored before Setup runs, so a call to Instance() from inside the setup gets this manager
    // instead of creating a second one.
    _instance = manager;
    manager->Setup();
    return manager;
}

void AdsManager::Setup() {
    Engine::GameObject* go = GetGameObject();
    admobControl = go->AddComponent<AdsAdmob>();
    admobControl->Setup();
    tukiAdsControl = go->AddComponent<TukiAdsManager>();
    tukiAdsControl->Setup();
    // Readable only after the client's own Setup, which loads the settings. Without them both
    // intervals stay 0.
    if (const auto& config = admobControl->Config()) {
        inter_interval = config->Inter_Interval();
        rv_interval = config->Rv_interval();
    }
    forLifetime.Listen(admobControl->OnRewardAdLoaded, [this] { Event_OnRewardAvailable(); });
    // No interstitial at launch: the first one only after one interval of play.
    AddNextTimeInter(inter_interval);
}

void AdsManager::Preload(Engine::GameObject* parent) {
    if (parent) GetGameObject()->SetParent(parent);
}

bool AdsManager::LogOn() const {
    AdsAdmob* admob = admobControl.Get();
    return admob && admob->Config() && admob->Config()->EnableLog();
}

AdsAdmob* AdsManager::AdmobControl() const { return admobControl.Get(); }
TukiAdsManager* AdsManager::TukiAdsControl() const { return tukiAdsControl.Get(); }

void AdsManager::Event_OnRewardAvailable() {
    if (OnRewardAvailable.Count() > 0) OnRewardAvailable.Invoke();
}

void AdsManager::AddNextTimeInter(float seconds) { nextTimeInter = GetWorld().GetTime().time + seconds; }

// ---- Availability ------------------------------------------------------------------------------

bool AdsManager::HasInters() {
    // Tested first so that the mediation client, where asking also schedules a load, is left alone
    // during the pause. The comparison is strict: with nextTimeInter at 130, a clock of exactly
    // 130 still refuses.
    if (!(GetWorld().GetTime().time > nextTimeInter)) return false;
    AdsAdmob* admob = admobControl.Get();
    TukiAdsManager* tuki = tukiAdsControl.Get();
    return (admob && admob->HasInter()) || (tuki && (tuki->IsDefaultAssetsAble() || tuki->HasAdsFromServer()));
}

bool AdsManager::HasRewardVideo() {
    AdsAdmob* admob = admobControl.Get();
    TukiAdsManager* tuki = tukiAdsControl.Get();
    return (admob && admob->HasRewardVideo()) || (tuki && (tuki->IsDefaultAssetsAble() || tuki->HasAdsFromServer()));
}

bool AdsManager::HasRewardInter() { return admobControl && admobControl->HasInter(); }

bool AdsManager::HouseTurn() const {
    TukiAdsManager* tuki = tukiAdsControl.Get();
    if (!tuki || !tuki->HasAdsFromServer()) return false;
    Engine::PlayerPrefs& prefs = GetWorld().Prefs();
    int shown = prefs.GetInt(ConstValue::ShowAdCountKey, 0);
    int houseShown = prefs.GetInt(ConstValue::ShowTukiAdCountKey, 0);
    int houseClicks = prefs.GetInt(ConstValue::ClickTukiAdCountKey, 0);
    int allowed = tuki->AdsStats() ? tuki->AdsStats()->ad_count : 0;
    // The counter holds shows already started, so a remainder of 2 means the coming show is a
    // third one. With 5 started, no clicks, 1 house show and 2 allowed, 5 % 3 is 2 and 1 < 2, so
    // the sixth goes to the house client.
    return shown % 3 == 2 && houseClicks == 0 && houseShown < allowed;
}

// Interstitials and rewarded ads share one total, and a house show raises both counters, so the
// rhythm of three runs across both formats and both sources.
void AdsManager::CountShow(bool house, float pause) {
    Engine::PlayerPrefs& prefs = GetWorld().Prefs();
    prefs.SetInt(ConstValue::ShowAdCountKey, prefs.GetInt(ConstValue::ShowAdCountKey, 0) + 1);
    if (house) prefs.SetInt(ConstValue::ShowTukiAdCountKey, prefs.GetInt(ConstValue::ShowTukiAdCountKey, 0) + 1);
    prefs.Save();
    AddNextTimeInter(pause);
}

// Call it only when handing a show over, because it sets showingAd at once. The returned callback
// holds a Ref instead of this, so a report arriving after the manager is gone still reaches the
// caller. The flag is cleared before the caller is told, which lets the caller request another
// show from its callback.
std::function<void(bool)> AdsManager::EndingInter(std::function<void(bool)> onShowAdFinished) {
    showingAd = true;
    return [self = Engine::Ref<AdsManager>(this), onShowAdFinished](bool shown) {
        if (AdsManager* m = self.Get()) m->showingAd = false;
        if (onShowAdFinished) onShowAdFinished(shown);
    };
}

std::function<void()> AdsManager::EndingReward(std::function<void()> onClosed) {
    showingAd = true;
    return [self = Engine::Ref<AdsManager>(this), onClosed] {
        if (AdsManager* m = self.Get()) m->showingAd = false;
        if (onClosed) onClosed();
    };
}

// ---- Interstitial ------------------------------------------------------------------------------

void AdsManager::ShowInterstitial(std::function<void(bool)> onShowAdFinished) {
    if (showingAd) {
        Log(ConstValue::Interstitial, "Show refused: another ad is on screen.", LogOn());
        if (onShowAdFinished) onShowAdFinished(false);
        return;
    }
    if (!HasInters()) {
        if (onShowAdFinished) onShowAdFinished(false);
        return;
    }
    if (HouseTurn()) ShowTuki(std::move(onShowAdFinished));
    else ShowAdmob(std::move(onShowAdFinished));
}

void AdsManager::ShowAdmob(std::function<void(bool)> onShowAdFinished) {
    AdsAdmob* admob = admobControl.Get();
    // Nothing is loaded here when only the house client made HasInters true. showingAd is still
    // untouched at this point.
    if (!admob || !admob->HasInter()) {
        ShowTuki(std::move(onShowAdFinished));
        return;
    }
    // Counted before the handover, so the pause is already running if the source answers at once,
    // and a show that then fails still counts.
    CountShow(false, inter_interval);
    admob->ShowInterstitial(EndingInter(std::move(onShowAdFinished)));
}

void AdsManager::ShowTuki(std::function<void(bool)> onShowAdFinished) {
    TukiAdsManager* tuki = tukiAdsControl.Get();
    if (!tuki) {
        if (onShowAdFinished) onShowAdFinished(false);
        return;
    }
    if (tuki->ShowInterstitial(EndingInter(std::move(onShowAdFinished)))) CountShow(true, inter_interval);
}

// ---- Rewarded ----------------------------------------------------------------------------------

void AdsManager::ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed) {
    // Both refusals call onClosed without onSuccess, so a caller must grant the reward from
    // onSuccess only.
    if (showingAd) {
        Log(ConstValue::RewardVideo, "Show refused: another ad is on screen.", LogOn());
        if (onClosed) onClosed();
        return;
    }
    if (!HasRewardVideo()) {
        if (onClosed) onClosed();
        return;
    }
    if (HouseTurn()) ShowTukiReward(std::move(onSuccess), std::move(onClosed));
    else ShowAdmobReward(std::move(onSuccess), std::move(onClosed));
}

void AdsManager::ShowAdmobReward(std::function<void()> onSuccess, std::function<void()> onClosed) {
    AdsAdmob* admob = admobControl.Get();
    if (!admob || !admob->HasRewardVideo()) {
        ShowTukiReward(std::move(onSuccess), std::move(onClosed));
        return;
    }
    CountShow(false, rv_interval);
    admob->ShowRewardVideo(std::move(onSuccess), EndingReward(std::move(onClosed)));
}

void AdsManager::ShowTukiReward(std::function<void()> onSuccess, std::function<void()> onClosed) {
    TukiAdsManager* tuki = tukiAdsControl.Get();
    if (!tuki) {
        if (onClosed) onClosed();
        return;
    }
    // The house client answers a blocked show with the reward alone; the caller still hears the
    // end, after the reward, as from every other path.
    auto rewarded = std::make_shared<bool>(false);
    // Shared pointers, because the lambdas are copied into std::function objects that can outlive
    // this call, and the copies must see the same flags.
    auto closed = std::make_shared<bool>(false);
    auto success = [rewarded, onSuccess] {
        *rewarded = true;
        if (onSuccess) onSuccess();
    };
    auto ended = [closed, onClosed] {
        *closed = true;
        if (onClosed) onClosed();
    };
    if (tuki->ShowRewardVideo(success, EndingReward(ended))) {
        CountShow(true, rv_interval);
        return;
    }
    // EndingReward set the flag while the arguments were built, but no ad came up, so it is taken
    // back.
    showingAd = false;
    // A blocked show leaves rewarded true and closed false, so the end is reported here. If the
    // closing callback already ran, closed is true and the caller does not hear it twice.
    if (*rewarded && !*closed) ended();
}

// ---- Banner and log ----------------------------------------------------------------------------

void AdsManager::ShowBanner() {
    if (AdsAdmob* admob = admobControl.Get()) admob->ShowBanner();
}

void AdsManager::HideBanner() {
    if (AdsAdmob* admob = admobControl.Get()) admob->HideBanner();
}

void AdsManager::DestroyBanner() {
    if (AdsAdmob* admob = admobControl.Get()) admob->DestroyBanner();
}

float AdsManager::GetBannerHeight() const {
    AdsAdmob* admob = admobControl.Get();
    return admob ? admob->BannerHeight() : 0.0f;
}

void AdsManager::Log(const std::string& title, const std::string& msg, bool enableLog) {
    if (enableLog) Engine::Log::Info("<color=green>Ads log [" + title + "]:</color> " + msg);
}

void AdsManager::LogError(const std::string& title, const std::string& msg) {
    Engine::Log::Error("<color=red>Ads log [" + title + "]:</color> " + msg);
}

void AdsManager::OnDestroy() {
    forLifetime.Clear();
    if (_instance.Get() == this) _instance.Reset();
}

void Bootstrap::Awake() {
    GetWorld().DontDestroyOnLoad(GetGameObject());
    // A manager that already exists is moved under this object too, which is why the object is
    // first kept across scene loads.
    if (AdsManager* manager = AdsManager::Instance()) manager->Preload(GetGameObject());
}

}  // namespace Brix::Ads
