/*
 * Implements banners as a shared state object that both the BannerView and its posted tasks hold.
 * Calls from the game change flags under the runtime's mutex and post the presenter work, so
 * Present, SetVisible and Remove run on the worker thread. Loaded applies a load's outcome there,
 * presents the banner if it is wanted visible, and sends the reports; a banner loaded while hidden
 * has its impression held back until Show. Destroy marks the state dropped, which stops later
 * reports, and posts the removal.
 */
#include <services/ads/MobileAds.h>

#include <algorithm>

#include "AdsRuntime.h"
#include "ServiceRuntime.h"

namespace Services::Ads {

// Lets the public header name the type without its contents, while the helpers here work on the
// plain BannerState.
struct BannerView::State : BannerState {};

namespace {

using BannerPointer = std::shared_ptr<BannerState>;

struct PixelSize {
    float width = 0;
    float height = 0;
};

// A smart banner spans the screen and is as tall as mobile SDKs make it for the screen's height.
PixelSize PixelsOf(const AdSize& size) {
    // Show and Loaded reach this with the runtime's mutex held, and so do the size getters, so
    // nothing called from here may take that mutex.
    const ScreenMetrics screen = ServiceRuntime::Instance().Screen();
    // A density of zero or less counts as 1, which also keeps the division below valid.
    const float density = screen.density > 0 ? screen.density : 1.0f;
    // Standard sizes are scaled by the density: 320x50 at density 2 gives 640x100 pixels.
    if (size.type == AdSize::Type::Standard) return {size.width * density, size.height * density};
    const float heightDp = static_cast<float>(screen.heightPx) / density;
    // A 1080x1920 screen at density 3 is 640 dp high, which picks 50 dp, so the banner is 1080
    // pixels wide and 150 high. The limits belong to the lower step: exactly 400 dp gives 32 and
    // exactly 720 gives 50.
    const float bannerDp = heightDp <= 400 ? 32.0f : heightDp <= 720 ? 50.0f : 90.0f;
    return {static_cast<float>(screen.widthPx), bannerDp * density};
}

// A snapshot for the presenter. Call it with the runtime's mutex held, since it reads `response`,
// which Loaded replaces.
ShownAd Shown(const BannerState& banner) {
    ShownAd shown;
    shown.id = banner.id;
    shown.format = AdFormat::Banner;
    shown.adUnitId = banner.adUnitId;
    shown.adapterClassName = banner.response.mediationAdapterClassName;
    shown.position = banner.position;
    const PixelSize pixels = PixelsOf(banner.size);
    shown.widthPx = pixels.width;
    shown.heightPx = pixels.height;
    return shown;
}

// Needs no lock, because the id and the unit id do not change after the constructor. The time in
// the line is that of this call.
nlohmann::ordered_json BannerLine(const char* what, const BannerState& banner) {
    nlohmann::ordered_json line = AdsRuntime::Line(what, AdFormat::Banner, banner.adUnitId);
    line["ad"] = banner.id;
    return line;
}

// On the worker: the impression and paid reports of a banner that has become visible.
void ReportSeen(AdsRuntime& runtime, BannerState& banner) {
    // The two reports are delivered separately, so a Destroy inside onAdImpressionRecorded still
    // suppresses the paid report that follows.
    runtime.Report(banner, BannerLine("impression", banner), [](BannerEvents& events) {
        if (events.onAdImpressionRecorded) events.onAdImpressionRecorded();
    });
    // Read once, so the journal line and the event carry the same value.
    const AdValue paid = ServiceRuntime::Instance().Settings().ads.paid;
    nlohmann::ordered_json line = BannerLine("paid", banner);
    line["valueMicros"] = paid.valueMicros;
    line["currency"] = paid.currencyCode;
    line["precision"] = static_cast<int>(paid.precision);
    line["adapter"] = banner.response.mediationAdapterClassName;
    // Capturing by reference is fine because Report runs the call before it returns.
    runtime.Report(banner, line, [&](BannerEvents& events) {
        if (events.onAdPaid) events.onAdPaid(paid);
    });
}

void Loaded(const BannerPointer& banner, const LoadOutcome& outcome) {
    auto& runtime = AdsRuntime::Instance();
    // A failed load changes no flags, so a banner loaded earlier stays on screen with its old
    // response.
    if (outcome.error) {
        nlohmann::ordered_json line = BannerLine("failed_to_load", *banner);
        line["code"] = outcome.error->code;
        line["message"] = outcome.error->message;
        runtime.Report(*banner, line, [&](BannerEvents& events) {
            if (events.onBannerAdLoadFailed) events.onBannerAdLoadFailed(*outcome.error);
        });
        return;
    }
    bool visible = false;
    std::optional<ShownAd> shown;
    {
        std::lock_guard lock(runtime.Mutex());
        if (banner->destroyed || !runtime.IsCurrent(*banner)) return;
        banner->loaded = true;
        banner->response = outcome.response;
        visible = banner->wantVisible;
        // A load that arrives while the banner is hidden has not been seen yet; Show reports its
        // impression later.
        banner->impressionPending = !visible;
        if (visible) {
            // Set under the mutex before Present is called, so a Hide or Destroy on another thread
            // already sees it and posts its SetVisible or Remove, which the worker runs after this
            // task.
            banner->presented = true;
            shown = Shown(*banner);
        }
    }
    // A reloaded banner is presented again under its id, replacing the ad it showed.
    if (auto presenter = runtime.Presenter(); presenter && shown) presenter->Present(*shown);
    nlohmann::ordered_json line = BannerLine("loaded", *banner);
    line["responseId"] = outcome.response.responseId;
    line["adapter"] = outcome.response.mediationAdapterClassName;
    runtime.Report(*banner, line, [](BannerEvents& events) {
        if (events.onBannerAdLoaded) events.onBannerAdLoaded();
    });
    // Comes after the loaded report, so the game hears of the load before its impression and
    // payment.
    if (visible) ReportSeen(runtime, *banner);
}

const char* PositionName(AdPosition position) { return position == AdPosition::Top ? "top" : "bottom"; }

}  // namespace

// The state is filled in completely before it joins `banners`, where ClickBanner can find it from
// another thread.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position) : state(std::make_shared<State>()) {
    auto& runtime = AdsRuntime::Instance();
    state->id = runtime.NextId();
    state->generation = runtime.Generation();
    state->adUnitId = std::move(adUnitId);
    state->size = size;
    state->position = position;
    nlohmann::ordered_json line = BannerLine("banner_create", *state);
    if (size.type == AdSize::Type::SmartBanner) line["size"] = "smart";
    else line["size"] = std::to_string(size.width) + "x" + std::to_string(size.height);
    line["position"] = PositionName(position);
    runtime.Journal(line);
    // Taken only now because NextId locks the same non-recursive mutex. The list holds weak
    // pointers and does not keep a banner alive.
    std::lock_guard lock(runtime.Mutex());
    runtime.banners.push_back(state);
}

BannerView::~BannerView() { Destroy(); }

void BannerView::SetEvents(BannerEvents events) {
    auto& runtime = AdsRuntime::Instance();
    runtime.Journal(BannerLine("set_events", *state));
    // Declared before the lock so that the old callbacks are destroyed after the unlock; their
    // captures may call back into the ads.
    BannerEvents old;
    std::lock_guard lock(runtime.Mutex());
    old = std::exchange(state->events, std::move(events));
}

void BannerView::LoadAd(const AdRequest& request) {
    auto& runtime = AdsRuntime::Instance();
    LoadOutcome outcome = runtime.BeginLoad(AdFormat::Banner, state->adUnitId, request);
    {
        std::lock_guard lock(runtime.Mutex());
        if (state->destroyed) return;
    }
    const auto latency = ServiceRuntime::Instance().Settings().ads.loadLatency;
    // The outcome is already decided, so going offline during the latency does not change it. The
    // captured pointer keeps the state alive if the BannerView is gone by then.
    AdsRuntime::Post(latency, [banner = BannerPointer(state), outcome] { Loaded(banner, outcome); });
}

void BannerView::Show() {
    auto& runtime = AdsRuntime::Instance();
    runtime.Journal(BannerLine("banner_show", *state));
    bool present = false, reveal = false, seen = false;
    std::optional<ShownAd> shown;
    {
        std::lock_guard lock(runtime.Mutex());
        if (state->destroyed || state->wantVisible) return;
        state->wantVisible = true;
        // Without a loaded ad only the wish is recorded, and Loaded presents the banner when the
        // ad arrives.
        if (!state->loaded) return;
        // After Hide, a load and then Show, `presented` is still false, so the banner is presented
        // for the first time and its pending impression is reported. After a plain Hide and Show
        // it is only made visible again.
        present = !state->presented;
        reveal = state->presented;
        // Cleared as it is read, so hiding and showing again does not report the same impression
        // twice.
        seen = std::exchange(state->impressionPending, false);
        state->presented = true;
        shown = Shown(*state);
    }
    AdsRuntime::Post({}, [banner = BannerPointer(state), present, reveal, seen, shown] {
        auto& current = AdsRuntime::Instance();
        // Reset may have started a new run since the post; its presenter must not receive this
        // banner.
        if (!current.IsCurrent(*banner)) return;
        if (auto presenter = current.Presenter()) {
            if (present) presenter->Present(*shown);
            if (reveal) presenter->SetVisible(banner->id, true);
        }
        if (seen) ReportSeen(current, *banner);
    });
}

void BannerView::Hide() {
    auto& runtime = AdsRuntime::Instance();
    runtime.Journal(BannerLine("banner_hide", *state));
    {
        std::lock_guard lock(runtime.Mutex());
        if (state->destroyed || !state->wantVisible) return;
        state->wantVisible = false;
        // There is nothing on screen to hide yet; the cleared `wantVisible` makes Loaded keep the
        // banner back.
        if (!state->presented) return;
    }
    AdsRuntime::Post({}, [banner = BannerPointer(state)] {
        auto& current = AdsRuntime::Instance();
        if (auto presenter = current.Presenter(); presenter && current.IsCurrent(*banner))
            presenter->SetVisible(banner->id, false);
    });
}

void BannerView::Destroy() {
    auto& runtime = AdsRuntime::Instance();
    // Taken before the mutex, in the same order as Deliver and Report; the opposite order could
    // deadlock with a report in progress.
    std::lock_guard delivery(state->delivery);
    bool presented = false;
    {
        std::lock_guard lock(runtime.Mutex());
        // Makes a second call harmless, as when the destructor follows an explicit Destroy.
        if (state->destroyed) return;
        state->destroyed = true;
        presented = state->presented;
        // Also sweeps out entries whose banner no longer exists.
        std::erase_if(runtime.banners, [&](const std::weak_ptr<BannerState>& live) {
            auto banner = live.lock();
            return !banner || banner == state;
        });
    }
    state->dropped = true;
    runtime.Journal(BannerLine("banner_destroy", *state));
    // The task needs the id and the generation alone, so it does not prolong the life of the
    // state.
    if (presented)
        AdsRuntime::Post({}, [id = state->id, generation = state->generation] {
            auto& current = AdsRuntime::Instance();
            if (auto presenter = current.Presenter(); presenter && generation == current.Generation())
                presenter->Remove(id);
        });
}

// Zero before the first load and after Destroy. A hidden banner still reports its height, worked
// out anew from the current screen at each call.
float BannerView::GetHeightInPixels() const {
    auto& runtime = AdsRuntime::Instance();
    std::lock_guard lock(runtime.Mutex());
    return state->loaded && !state->destroyed ? PixelsOf(state->size).height : 0.0f;
}

float BannerView::GetWidthInPixels() const {
    auto& runtime = AdsRuntime::Instance();
    std::lock_guard lock(runtime.Mutex());
    return state->loaded && !state->destroyed ? PixelsOf(state->size).width : 0.0f;
}

// Returns a copy, which still holds the last response after Destroy.
ResponseInfo BannerView::GetResponseInfo() const {
    auto& runtime = AdsRuntime::Instance();
    std::lock_guard lock(runtime.Mutex());
    return state->response;
}

// True means that the click was posted. The report itself is still dropped if the banner is
// destroyed before the task runs.
bool TestAds::ClickBanner(std::uint64_t id) {
    auto& runtime = AdsRuntime::Instance();
    BannerPointer clicked;
    {
        std::lock_guard lock(runtime.Mutex());
        // Only a banner that is presented and wanted visible can be clicked; a hidden, destroyed
        // or unknown id gives false.
        for (const auto& live : runtime.banners)
            if (auto banner = live.lock(); banner && banner->id == id && banner->presented && banner->wantVisible)
                clicked = banner;
    }
    if (!clicked) return false;
    AdsRuntime::Post({}, [clicked] {
        AdsRuntime::Instance().Report(*clicked, BannerLine("clicked", *clicked), [](BannerEvents& events) {
            if (events.onAdClicked) events.onAdClicked();
        });
    });
    return true;
}

}  // namespace Services::Ads
