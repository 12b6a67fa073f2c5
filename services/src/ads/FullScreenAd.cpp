/*
 * Simulates loading, showing and closing full-screen ads of three formats on the service runtime's
 * clock. A load posts a task that builds the ad and hands it to the caller; a show claims the
 * single `showing` slot, then posts the opening and the timers that earn the reward and close the
 * ad. The slot and each ad's phase are read and changed under the runtime's mutex, while presenter
 * calls and game callbacks run from posted tasks. An accepted show moves the phase from Loaded to
 * Showing, a close moves it to Finished, and Destroy ends it from any phase.
 */
#include <services/ads/MobileAds.h>

#include "AdsRuntime.h"
#include "ServiceRuntime.h"

namespace Services::Ads {

// Completes the nested type and adds nothing to FullScreenAdState, so the helpers below can work
// on the base through AdPointer while the ad classes hold a State.
struct FullScreenAd::State : FullScreenAdState {};

namespace {

// How long a loaded ad may wait for its show, as mobile SDKs keep them (seconds on the host clock).
constexpr double kExpirySeconds = 3600;
constexpr double kAppOpenExpirySeconds = 4 * 3600;
const Reward kReward{"Reward", 1};

using AdPointer = std::shared_ptr<FullScreenAdState>;

// The limit itself counts as expired: an interstitial loaded at 100 s is refused from 3700 s on,
// an app open ad loaded then from 14500 s on.
bool Expired(const FullScreenAdState& ad) {
    const double expiry = ad.format == AdFormat::AppOpen ? kAppOpenExpirySeconds : kExpirySeconds;
    return ServiceRuntime::Instance().Now() - ad.loadedAt >= expiry;
}

ShownAd Shown(const FullScreenAdState& ad) {
    ShownAd shown;
    shown.id = ad.id;
    shown.format = ad.format;
    shown.adUnitId = ad.adUnitId;
    shown.adapterClassName = ad.response.mediationAdapterClassName;
    // Other formats keep the default `rewardSeconds`. The float conversion keeps fractions, so a
    // delay of 1500 ms is given as 1.5.
    if (ad.format == AdFormat::Rewarded)
        shown.rewardSeconds =
            std::chrono::duration<float>(ServiceRuntime::Instance().Settings().ads.rewardAfter).count();
    return shown;
}

nlohmann::ordered_json ReportLine(const char* what, const FullScreenAdState& ad) {
    nlohmann::ordered_json line = AdsRuntime::Line(what, ad.format, ad.adUnitId);
    line["ad"] = ad.id;
    return line;
}

nlohmann::ordered_json ErrorLine(const char* what, const FullScreenAdState& ad, const AdError& error) {
    nlohmann::ordered_json line = ReportLine(what, ad);
    line["code"] = error.code;
    line["message"] = error.message;
    return line;
}

void ReportShowFailed(const AdPointer& ad, AdError error) {
    AdsRuntime::Post({}, [ad, error] {
        AdsRuntime::Instance().Report(*ad, ErrorLine("show_failed", *ad, error), [&](FullScreenContentEvents& events) {
            if (events.onAdFullScreenContentFailed) events.onAdFullScreenContentFailed(error);
        });
    });
}

// On the worker: the ad appears, then opened, impression and paid are reported.
void Open(const AdPointer& ad) {
    auto& runtime = AdsRuntime::Instance();
    bool onScreen = false;
    {
        // The show was accepted when this task was posted. A close or Destroy since then has
        // emptied the slot, and another ad may have taken it; then nothing may be presented or
        // reported as opened.
        std::lock_guard lock(runtime.Mutex());
        onScreen = runtime.showing == ad;
    }
    if (!onScreen || !runtime.IsCurrent(*ad)) return;
    if (auto presenter = runtime.Presenter()) presenter->Present(Shown(*ad));
    runtime.Report(*ad, ReportLine("opened", *ad), [](FullScreenContentEvents& events) {
        if (events.onAdFullScreenContentOpened) events.onAdFullScreenContentOpened();
    });
    runtime.Report(*ad, ReportLine("impression", *ad), [](FullScreenContentEvents& events) {
        if (events.onAdImpressionRecorded) events.onAdImpressionRecorded();
    });
    const AdValue paid = ServiceRuntime::Instance().Settings().ads.paid;
    nlohmann::ordered_json line = ReportLine("paid", *ad);
    line["valueMicros"] = paid.valueMicros;
    line["currency"] = paid.currencyCode;
    line["precision"] = static_cast<int>(paid.precision);
    line["adapter"] = ad->response.mediationAdapterClassName;
    runtime.Report(*ad, line, [&](FullScreenContentEvents& events) {
        if (events.onAdPaid) events.onAdPaid(paid);
    });
}

// Earns the reward of `expected` (or of the ad on screen when null) once; under the mutex.
bool EarnLocked(AdsRuntime& runtime, const FullScreenAdState* expected) {
    // Timers pass their own ad as `expected`, so one that fires late cannot reward an ad shown
    // since. The timer's task holds an AdPointer, so the address cannot be reused for another ad
    // in the meantime.
    AdPointer ad = runtime.showing;
    if (!ad || (expected && ad.get() != expected)) return false;
    if (ad->format != AdFormat::Rewarded || ad->rewardEarned) return false;
    // Set here under the mutex, not in the posted task, so a second call made before that task
    // runs returns false.
    ad->rewardEarned = true;
    AdsRuntime::Post({}, [ad, onReward = ad->onUserEarnedReward] {
        auto& current = AdsRuntime::Instance();
        current.Deliver(*ad, [&] {
            nlohmann::ordered_json line = ReportLine("reward", *ad);
            line["type"] = kReward.type;
            line["amount"] = kReward.amount;
            current.Journal(line);
            if (onReward) onReward(kReward);
        });
    });
    return true;
}

// Closes `expected` (or the ad on screen when null); under the mutex.
bool CloseLocked(AdsRuntime& runtime, const FullScreenAdState* expected) {
    AdPointer ad = runtime.showing;
    if (!ad || (expected && ad.get() != expected)) return false;
    // The slot is free at once, before the closed report runs, so another ad can be shown in
    // between. Closing earns nothing by itself: a rewarded ad closed early stays without its
    // reward.
    runtime.showing.reset();
    ad->phase = FullScreenPhase::Finished;
    AdsRuntime::Post({}, [ad] {
        auto& current = AdsRuntime::Instance();
        if (auto presenter = current.Presenter(); presenter && current.IsCurrent(*ad)) presenter->Remove(ad->id);
        current.Report(*ad, ReportLine("closed", *ad), [](FullScreenContentEvents& events) {
            if (events.onAdFullScreenContentClosed) events.onAdFullScreenContentClosed();
        });
    });
    return true;
}

// Both delays count from the accepted Show, not from the opening. With a reward after 5 s and a
// close after 10 s, the first timer earns, and at 10 s EarnLocked returns false and the ad just
// closes. With a close after 3 s, that timer earns and closes, and the reward timer at 5 s no
// longer finds its ad in the slot. A timer whose ad is gone does nothing, so none has to be
// cancelled.
void StartTimers(const AdPointer& ad) {
    auto& runtime = ServiceRuntime::Instance();
    if (ad->format == AdFormat::Rewarded)
        AdsRuntime::Post(runtime.Settings().ads.rewardAfter, [ad] {
            auto& current = AdsRuntime::Instance();
            std::lock_guard lock(current.Mutex());
            EarnLocked(current, ad.get());
        });
    if (auto closeAfter = runtime.AdsCloseAfter())
        AdsRuntime::Post(*closeAfter, [ad] {
            auto& current = AdsRuntime::Instance();
            std::lock_guard lock(current.Mutex());
            // Nobody is there to watch it, so the reward comes first, as if it had been watched.
            EarnLocked(current, ad.get());
            // Must come after EarnLocked: this empties the slot EarnLocked looks at, so the
            // reverse order would lose the reward.
            CloseLocked(current, ad.get());
        });
}

void Show(const AdPointer& ad, std::function<void(const Reward&)> onReward) {
    auto& runtime = AdsRuntime::Instance();
    runtime.Journal(ReportLine("show", *ad));
    std::optional<AdError> failure;
    {
        // The checks and the claim of the slot share one lock, so two threads cannot both find the
        // slot empty.
        std::lock_guard lock(runtime.Mutex());
        // No failure is reported for a destroyed ad or one of an earlier generation; only the
        // journal's show line tells of the call.
        if (!runtime.IsCurrent(*ad) || ad->phase == FullScreenPhase::Destroyed) return;
        // Tested before expiry, so an ad on screen or finished gets this error however old it is.
        if (ad->phase != FullScreenPhase::Loaded) {
            failure = AdError{0, "The ad has already been shown."};
        } else if (Expired(*ad)) {
            // Finished for good: the next Show of this ad gives the already-shown error.
            ad->phase = FullScreenPhase::Finished;
            failure = AdError{0, "The ad has expired."};
        } else if (runtime.showing) {
            // The phase stays Loaded, so the same ad can be shown once the slot is free, unless it
            // expires first.
            failure = AdError{0, "Another full-screen ad is on screen."};
        } else if (runtime.NextShowFails(ad->format)) {
            // NextShowFails is asked last, so a show refused for a reason above never reaches it.
            ad->phase = FullScreenPhase::Finished;
            failure = AdError{0, "The ad could not be shown."};
        } else {
            ad->phase = FullScreenPhase::Showing;
            ad->onUserEarnedReward = std::move(onReward);
            ad->rewardEarned = false;
            runtime.showing = ad;
        }
    }
    if (failure) {
        ReportShowFailed(ad, *failure);
        return;
    }
    AdsRuntime::Post({}, [ad] { Open(ad); });
    StartTimers(ad);
}

// Loads an ad of `format`; `make` gives a new ad object with its state.
template <class Ad>
void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
          std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> onLoaded,
          std::function<std::pair<std::shared_ptr<Ad>, AdPointer>()> make) {
    auto& runtime = AdsRuntime::Instance();
    // The outcome is settled at the call and only told after the latency. If the generation
    // changes during the wait, the task ends without calling onLoaded at all.
    LoadOutcome outcome = runtime.BeginLoad(format, adUnitId, request);
    const std::uint64_t generation = runtime.Generation();
    const auto latency = ServiceRuntime::Instance().Settings().ads.loadLatency;
    AdsRuntime::Post(latency, [=, onLoaded = std::move(onLoaded), make = std::move(make)] {
        auto& current = AdsRuntime::Instance();
        if (generation != current.Generation()) return;
        if (outcome.error) {
            nlohmann::ordered_json line = AdsRuntime::Line("failed_to_load", format, adUnitId);
            line["code"] = outcome.error->code;
            line["message"] = outcome.error->message;
            current.Journal(line);
            if (onLoaded) onLoaded(nullptr, outcome.error);
            return;
        }
        // The ad object is made only for a successful load. Its state is filled before onLoaded
        // receives it.
        auto [ad, state] = make();
        state->id = current.NextId();
        state->generation = generation;
        state->format = format;
        state->adUnitId = adUnitId;
        state->response = outcome.response;
        // Age counts from the delivery, not from the request, so the latency takes nothing off the
        // ad's lifetime.
        state->loadedAt = ServiceRuntime::Instance().Now();
        nlohmann::ordered_json line = AdsRuntime::Line("loaded", format, adUnitId);
        line["ad"] = state->id;
        line["responseId"] = outcome.response.responseId;
        line["adapter"] = outcome.response.mediationAdapterClassName;
        current.Journal(line);
        if (onLoaded) onLoaded(std::move(ad), std::nullopt);
    });
}

}  // namespace

FullScreenAd::FullScreenAd(std::shared_ptr<State> state_) : state(std::move(state_)) {}

// Letting go of the ad object is not Destroy: the slot, timers and posted tasks share the state,
// so an ad on screen stays there until it is closed.
FullScreenAd::~FullScreenAd() = default;

void FullScreenAd::SetEvents(FullScreenContentEvents events) {
    auto& runtime = AdsRuntime::Instance();
    runtime.Journal(ReportLine("set_events", *state));
    // Declared before the lock so that it is destroyed after the unlock: the replaced callbacks,
    // and whatever they captured, are not torn down under the mutex.
    FullScreenContentEvents old;
    std::lock_guard lock(runtime.Mutex());
    old = std::exchange(state->events, std::move(events));
}

bool FullScreenAd::CanShowAd() const {
    auto& runtime = AdsRuntime::Instance();
    std::lock_guard lock(runtime.Mutex());
    // True is no promise: Show can still fail because another ad is on screen or NextShowFails
    // says so.
    return runtime.IsCurrent(*state) && state->phase == FullScreenPhase::Loaded && !Expired(*state);
}

// Read without the mutex, as Load sets it before handing out the ad and nothing here writes it
// later.
ResponseInfo FullScreenAd::GetResponseInfo() const { return state->response; }

const std::string& FullScreenAd::AdUnitId() const { return state->adUnitId; }

void FullScreenAd::Destroy() {
    auto& runtime = AdsRuntime::Instance();
    runtime.Journal(ReportLine("destroy", *state));
    // A report running now finishes first; none starts after this.
    std::lock_guard delivery(state->delivery);
    bool wasShowing = false;
    {
        // Taken while `delivery` is held; code that needs both must keep this order, or two
        // threads can block each other.
        std::lock_guard lock(runtime.Mutex());
        if (state->phase == FullScreenPhase::Destroyed) return;
        wasShowing = runtime.showing == state;
        if (wasShowing) runtime.showing.reset();
        state->phase = FullScreenPhase::Destroyed;
    }
    state->dropped = true;
    if (wasShowing)
        AdsRuntime::Post({}, [id = state->id, generation = state->generation] {
            auto& current = AdsRuntime::Instance();
            if (auto presenter = current.Presenter(); presenter && generation == current.Generation())
                presenter->Remove(id);
        });
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded) {
    Ads::Load<InterstitialAd>(AdFormat::Interstitial, adUnitId, request, std::move(onLoaded), [] {
        auto made = std::make_shared<State>();
        return std::pair{std::shared_ptr<InterstitialAd>(new InterstitialAd(made)), AdPointer(made)};
    });
}

void InterstitialAd::Show() { Ads::Show(state, nullptr); }

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded) {
    Ads::Load<RewardedAd>(AdFormat::Rewarded, adUnitId, request, std::move(onLoaded), [] {
        auto made = std::make_shared<State>();
        return std::pair{std::shared_ptr<RewardedAd>(new RewardedAd(made)), AdPointer(made)};
    });
}

void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    Ads::Show(state, std::move(onUserEarnedReward));
}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded) {
    Ads::Load<AppOpenAd>(AdFormat::AppOpen, adUnitId, request, std::move(onLoaded), [] {
        auto made = std::make_shared<State>();
        return std::pair{std::shared_ptr<AppOpenAd>(new AppOpenAd(made)), AdPointer(made)};
    });
}

void AppOpenAd::Show() { Ads::Show(state, nullptr); }

std::optional<ShownAd> TestAds::Showing() {
    auto& runtime = AdsRuntime::Instance();
    std::lock_guard lock(runtime.Mutex());
    if (!runtime.showing) return std::nullopt;
    return Shown(*runtime.showing);
}

bool TestAds::Close() {
    auto& runtime = AdsRuntime::Instance();
    std::lock_guard lock(runtime.Mutex());
    // Gives no reward; a test that wants one calls EarnReward first, while the ad is still in the
    // slot.
    return CloseLocked(runtime, nullptr);
}

bool TestAds::Click() {
    auto& runtime = AdsRuntime::Instance();
    std::lock_guard lock(runtime.Mutex());
    AdPointer ad = runtime.showing;
    if (!ad) return false;
    // The ad stays on screen, so a further click is reported again.
    AdsRuntime::Post({}, [ad] {
        AdsRuntime::Instance().Report(*ad, ReportLine("clicked", *ad), [](FullScreenContentEvents& events) {
            if (events.onAdClicked) events.onAdClicked();
        });
    });
    return true;
}

bool TestAds::EarnReward() {
    auto& runtime = AdsRuntime::Instance();
    std::lock_guard lock(runtime.Mutex());
    return EarnLocked(runtime, nullptr);
}

}  // namespace Services::Ads
