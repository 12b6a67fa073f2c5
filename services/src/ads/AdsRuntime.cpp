/*
 * Decides how ad loads and shows are answered, journals them, and carries the resulting reports to
 * the game's callbacks on the worker thread. BeginLoad fixes a load's answer at the call; the
 * caller schedules the outcome with Post, and the task passes its reports to Report, which goes
 * through Deliver to drop those of destroyed ads and earlier runs. `mutex` guards the shared state
 * and is not recursive, so callbacks and journal writes are kept outside it. Where both are
 * needed, an ad's delivery lock is taken before `mutex`.
 */
#include "AdsRuntime.h"

#include <algorithm>
#include <cmath>

#include "ServiceRuntime.h"

namespace Services::Ads {

namespace {

constexpr std::chrono::milliseconds kLeastDelay{1};
// The share is counted in whole millionths, so the running total in Fills stays exact however many
// loads there are, where a sum of doubles would drift.
constexpr std::int64_t kFillScale = 1'000'000;

// How deep the worker is in tasks of the ad SDK (0 on every other thread).
thread_local int insideTask = 0;

// The enumerator values index `counters`, so they must stay within 0 to 3 unless that array grows.
int Index(AdFormat format) { return static_cast<int>(format); }

// Spreads the fill share evenly: load n fills when the running total of the share passes a
// whole number on it (0.5: fill, no fill, fill ...; 1: always; 0: never).
bool Fills(double fill, std::uint64_t n) {
    // With 0.25 the share is 250000, and the rounded-up totals for k = 0 to 5 are 0, 1, 1, 1, 1,
    // 2, so loads 0 and 4 fill and loads 1 to 3 do not.
    const auto share = static_cast<std::int64_t>(fill * kFillScale + 0.5);
    auto ceilShare = [&](std::uint64_t k) {
        return (static_cast<std::int64_t>(k) * share + kFillScale - 1) / kFillScale;
    };
    return ceilShare(n + 1) > ceilShare(n);
}

// Fill is listed only to complete the switch; BeginLoad calls this for the other results. Codes 1
// and 2 are the ones BeginLoad also gives for an empty unit id and an offline device.
AdError ErrorFor(LoadResult result) {
    switch (result) {
        case LoadResult::NoFill: return {3, "No fill."};
        case LoadResult::NetworkError: return {2, "Network error."};
        case LoadResult::InvalidRequest: return {1, "Invalid request."};
        case LoadResult::InternalError:
        case LoadResult::Fill: break;
    }
    return {0, "Internal error."};
}

nlohmann::ordered_json RequestLine(const AdRequest& request) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    if (!request.keywords.empty()) line["keywords"] = request.keywords;
    if (!request.extras.empty()) line["extras"] = request.extras;
    return line;
}

}  // namespace

AdsRuntime& AdsRuntime::Instance() {
    static AdsRuntime runtime;
    return runtime;
}

// Raising `generation` is what silences ads of the earlier run: their tasks may still hold the
// state, but IsCurrent is false for them. `nextId` is not set back, so an id from an earlier run
// is not given out again.
void AdsRuntime::Reset(const std::filesystem::path& dataFolder) {
    std::shared_ptr<FullScreenAdState> shown;
    std::shared_ptr<AdPresenter> oldPresenter;
    std::vector<std::function<void(const InitializationStatus&)>> waiting;
    {
        std::lock_guard lock(mutex);
        ++generation;
        configuration = {};
        init = Init::NotStarted;
        // The waiting callbacks are moved out to be destroyed, not called.
        waiting.swap(initWaiting);
        initStatus = {};
        shown = std::move(showing);
        banners.clear();
        oldPresenter = std::move(presenter);
        for (auto& counter : counters) counter = {};
        served = 0;
    }
    journal.Reset(dataFolder);
    // The dropped callbacks and the presenter go here, outside the lock: their captures may call back in.
}

// `networkLoads` and `served` are kept, so the fill pattern and the adapters' turns continue where
// they were while the scripts start over.
void AdsRuntime::SettingsChanged(std::uint64_t journalLimitBytes) {
    {
        std::lock_guard lock(mutex);
        for (auto& counter : counters) {
            counter.loadScript = 0;
            counter.showScript = 0;
        }
    }
    journal.SetLimit(journalLimitBytes);
}

nlohmann::ordered_json AdsRuntime::Line(const char* what) {
    nlohmann::ordered_json line;
    // Milliseconds are enough for a person reading it, and spare them 7.899999999999977.
    line["time"] = std::round(ServiceRuntime::Instance().Now() * 1000) / 1000;
    line["what"] = what;
    return line;
}

nlohmann::ordered_json AdsRuntime::Line(const char* what, AdFormat format, const std::string& adUnitId) {
    nlohmann::ordered_json line = Line(what);
    line["format"] = FormatName(format);
    line["unit"] = adUnitId;
    return line;
}

// A failed write goes to the log directly and not through Warn, which would journal its text and
// come straight back here.
void AdsRuntime::Journal(const nlohmann::ordered_json& line) {
    if (!journal.Write(line))
        ServiceRuntime::Instance().Log(LogLevel::Error, std::string("Ads: cannot append to ") + AdJournal::kFileName);
}

void AdsRuntime::Warn(const std::string& text) {
    ServiceRuntime::Instance().Log(LogLevel::Warning, "Ads: " + text);
    nlohmann::ordered_json line = Line("warning");
    line["text"] = text;
    Journal(line);
}

// Takes `mutex` itself, so it must not be called with Mutex() held.
std::uint64_t AdsRuntime::NextId() {
    std::lock_guard lock(mutex);
    return nextId++;
}

LoadOutcome AdsRuntime::BeginLoad(AdFormat format, const std::string& adUnitId, const AdRequest& request) {
    nlohmann::ordered_json line = Line("load", format, adUnitId);
    line.update(RequestLine(request));
    Journal(line);
    // A copy taken before the lock, so the answer is worked out from one consistent set of
    // settings and the adapter pointers collected below stay valid.
    const AdSettings settings = ServiceRuntime::Instance().Settings().ads;
    const bool online = ServiceRuntime::Instance().Recorder().IsReachable();

    std::unique_lock lock(mutex);
    const bool initialized = init != Init::NotStarted;
    const bool childTagSet = configuration.tagForChildDirectedTreatment != TagForChildDirectedTreatment::Unspecified;
    LoadOutcome outcome;
    // An empty unit id or an offline device is answered before the counters are touched, so such a
    // load uses up no script entry and no place in the fill pattern.
    if (adUnitId.empty()) {
        outcome.error = AdError{1, "Invalid request: the ad unit id is empty."};
    } else if (!online) {
        outcome.error = AdError{2, "Network error: the device is offline."};
    } else {
        Counters& counter = counters[Index(format)];
        const FormatSettings& answers = settings.For(format);
        LoadResult result = LoadResult::Fill;
        // The script goes first and the fill share takes over when it runs out. With loads
        // [no_fill] and fill 1, the first load fails and the later ones fill.
        if (counter.loadScript < answers.loads.size()) result = answers.loads[counter.loadScript++];
        else result = Fills(answers.fill, counter.networkLoads++) ? LoadResult::Fill : LoadResult::NoFill;
        if (result != LoadResult::Fill) outcome.error = ErrorFor(result);
    }
    if (!outcome.error) {
        std::vector<const AdapterSettings*> ready;
        for (const auto& adapter : settings.adapters)
            if (adapter.ready) ready.push_back(&adapter);
        outcome.response.responseId = std::string("standin-") + FormatName(format) + "-" + std::to_string(nextId);
        // Fills take turns among the ready adapters: with two ready, `served` 0, 1, 2 picks the
        // first, the second, the first. The empty test also prevents a modulo by zero.
        if (!ready.empty()) outcome.response.mediationAdapterClassName = ready[served % ready.size()]->className;
        ++served;
    }
    // Released before the warnings, so that logging and journal writing do not run under `mutex`.
    lock.unlock();

    if (!initialized)
        Warn(std::string("a ") + FormatName(format) + " ad was loaded before MobileAds::Initialize (unit " + adUnitId +
             ")");
    if (!childTagSet)
        Warn(std::string("a ") + FormatName(format) + " ad was loaded with the child-directed tag unspecified (unit " +
             adUnitId + ")");
    return outcome;
}

// Each call uses up one entry, so ask once per show. After the last entry the answer is false and
// shows succeed.
bool AdsRuntime::NextShowFails(AdFormat format) {
    const AdSettings settings = ServiceRuntime::Instance().Settings().ads;
    const auto& shows = settings.For(format).shows;
    Counters& counter = counters[Index(format)];
    if (counter.showScript >= shows.size()) return false;
    return shows[counter.showScript++] == ShowResult::Fail;
}

void AdsRuntime::Post(std::chrono::milliseconds delay, std::function<void()> task) {
    // A report that follows from another (a close after the reward) runs in the same advance.
    const auto least = insideTask > 0 ? std::chrono::milliseconds(0) : kLeastDelay;
    // The same zero delay becomes 1 ms when posted from a game thread and stays 0 when posted from
    // inside a task.
    ServiceRuntime::Instance().Post(std::max(delay, least), [task = std::move(task)] {
        ++insideTask;
        task();
        --insideTask;
    });
}

// The delivery lock is held while the report runs, so a Destroy on another thread waits for it.
// The lock is recursive because the callback may call Destroy on its own ad.
void AdsRuntime::Deliver(Deliverable& target, const std::function<void()>& report) {
    std::lock_guard lock(target.delivery);
    if (target.dropped || !IsCurrent(target)) return;
    report();
}

// Hands out a shared pointer, so the presenter stays alive through the caller's use even if
// SetPresenter replaces it meanwhile.
std::shared_ptr<AdPresenter> AdsRuntime::Presenter() const {
    std::lock_guard lock(mutex);
    return presenter;
}

void AdsRuntime::SetPresenter(std::shared_ptr<AdPresenter> presenter_) {
    // Declared before the lock so that it is destroyed after the unlock; a presenter whose
    // destructor calls back in would otherwise deadlock.
    std::shared_ptr<AdPresenter> old;
    std::lock_guard lock(mutex);
    old = std::move(presenter);
    presenter = std::move(presenter_);
}

void AdsRuntime::Report(FullScreenAdState& ad, nlohmann::ordered_json line,
                        const std::function<void(FullScreenContentEvents&)>& call) {
    Deliver(ad, [&] {
        // The callbacks are copied under `mutex` and called without it, so they may call back into
        // the ad. Reading them here means a handler set after the report was posted still receives
        // it.
        FullScreenContentEvents events;
        {
            std::lock_guard lock(mutex);
            events = ad.events;
        }
        // Journaled inside Deliver, so a report that is dropped leaves no line either.
        Journal(line);
        call(events);
    });
}

void AdsRuntime::Report(BannerState& banner, nlohmann::ordered_json line,
                        const std::function<void(BannerEvents&)>& call) {
    Deliver(banner, [&] {
        BannerEvents events;
        {
            std::lock_guard lock(mutex);
            events = banner.events;
        }
        Journal(line);
        call(events);
    });
}

}  // namespace Services::Ads
