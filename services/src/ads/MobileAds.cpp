/*
 * Keeps the settings shared by all ads and runs the simulated start-up. Initialization goes from
 * NotStarted through Pending to Done under the runtime's mutex: the first call posts one delayed
 * completion, calls made meanwhile join the waiting list, and later calls are answered from the
 * saved status. The generation taken at the call travels with each posted task, so a completion
 * left over from an earlier generation changes nothing and calls nobody.
 */
#include <services/ads/MobileAds.h>

#include "AdsRuntime.h"
#include "ServiceRuntime.h"

namespace Services::Ads {

namespace {

const char* TagName(TagForChildDirectedTreatment tag) {
    switch (tag) {
        case TagForChildDirectedTreatment::True: return "true";
        case TagForChildDirectedTreatment::False: return "false";
        case TagForChildDirectedTreatment::Unspecified: break;
    }
    // Reached for Unspecified, and for a value outside the enum.
    return "unspecified";
}

const char* TagName(TagForUnderAgeOfConsent tag) {
    switch (tag) {
        case TagForUnderAgeOfConsent::True: return "true";
        case TagForUnderAgeOfConsent::False: return "false";
        case TagForUnderAgeOfConsent::Unspecified: break;
    }
    return "unspecified";
}

const char* RatingName(MaxAdContentRating rating) {
    switch (rating) {
        case MaxAdContentRating::G: return "G";
        case MaxAdContentRating::PG: return "PG";
        case MaxAdContentRating::T: return "T";
        case MaxAdContentRating::MA: return "MA";
        case MaxAdContentRating::Unspecified: break;
    }
    return "unspecified";
}

InitializationStatus StatusFromSettings() {
    InitializationStatus status;
    for (const auto& adapter : ServiceRuntime::Instance().Settings().ads.adapters) {
        // Entries are keyed by class name, so of two adapters with the same name the later one
        // overwrites the earlier.
        AdapterStatus& entry = status.adapterStatusMap[adapter.className];
        // A description from the settings wins; an empty one is replaced by a text that follows
        // `ready`.
        entry.description = adapter.description.empty() ? (adapter.ready ? "Ready" : "Not ready") : adapter.description;
        entry.initializationState = adapter.ready ? AdapterState::Ready : AdapterState::NotReady;
        entry.latencyMillis = adapter.latencyMillis;
    }
    return status;
}

void JournalInitialized(AdsRuntime& runtime, const InitializationStatus& status) {
    nlohmann::ordered_json line = AdsRuntime::Line("initialized");
    nlohmann::ordered_json adapters = nlohmann::ordered_json::object();
    for (const auto& [name, adapter] : status.adapterStatusMap)
        adapters[name] = adapter.initializationState == AdapterState::Ready ? "ready" : "not_ready";
    line["adapters"] = std::move(adapters);
    runtime.Journal(line);
}

void CompleteInitialization(std::uint64_t generation) {
    auto& runtime = AdsRuntime::Instance();
    std::vector<std::function<void(const InitializationStatus&)>> waiting;
    InitializationStatus status = StatusFromSettings();
    {
        std::lock_guard lock(runtime.Mutex());
        // Compared under the same lock as the changes below, so a stale task can neither mark the
        // new generation as Done nor take its waiting list.
        if (generation != runtime.Generation()) return;
        runtime.init = AdsRuntime::Init::Done;
        runtime.initStatus = status;
        // The callbacks are moved out and called after the unlock, since they may well call
        // IsInitialized or Initialize, which take this mutex. If two calls came in during the
        // delay, one initialized line is written and both callbacks run, in the order of the
        // calls.
        waiting.swap(runtime.initWaiting);
    }
    JournalInitialized(runtime, status);
    for (auto& onComplete : waiting)
        if (onComplete) onComplete(status);
}

}  // namespace

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    auto& runtime = AdsRuntime::Instance();
    {
        std::lock_guard lock(runtime.Mutex());
        runtime.configuration = configuration;
    }
    // Written from the argument after the unlock, so the line shows this call's values even if
    // another thread has replaced the configuration since.
    nlohmann::ordered_json line = AdsRuntime::Line("request_configuration");
    line["tagForChildDirectedTreatment"] = TagName(configuration.tagForChildDirectedTreatment);
    line["tagForUnderAgeOfConsent"] = TagName(configuration.tagForUnderAgeOfConsent);
    line["maxAdContentRating"] = RatingName(configuration.maxAdContentRating);
    // Test devices are named by their device ids, which stay out of files; their number says enough.
    line["testDevices"] = configuration.testDeviceIds.size();
    runtime.Journal(line);
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
    auto& runtime = AdsRuntime::Instance();
    std::lock_guard lock(runtime.Mutex());
    return runtime.configuration;
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    auto& runtime = AdsRuntime::Instance();
    runtime.Journal(AdsRuntime::Line("initialize"));
    std::unique_lock lock(runtime.Mutex());
    const std::uint64_t generation = runtime.Generation();
    switch (runtime.init) {
        case AdsRuntime::Init::Done: {
            // A late caller gets the status saved at completion, not one built again from the
            // settings. It is still answered from a posted task, but without the initial delay,
            // and each such call writes its own initialized line.
            InitializationStatus status = runtime.initStatus;
            lock.unlock();
            AdsRuntime::Post({}, [generation, status, onComplete = std::move(onComplete)] {
                auto& current = AdsRuntime::Instance();
                if (generation != current.Generation()) return;
                JournalInitialized(current, status);
                if (onComplete) onComplete(status);
            });
            return;
        }
        // No second completion is posted; the one already under way will call this callback.
        case AdsRuntime::Init::Pending: runtime.initWaiting.push_back(std::move(onComplete)); return;
        case AdsRuntime::Init::NotStarted: break;
    }
    // Set before the unlock, so that a call from another thread joins the list instead of posting
    // a completion of its own.
    runtime.init = AdsRuntime::Init::Pending;
    runtime.initWaiting.push_back(std::move(onComplete));
    lock.unlock();
    AdsRuntime::Post(ServiceRuntime::Instance().Settings().ads.initDelay,
                     [generation] { CompleteInitialization(generation); });
}

bool MobileAds::IsInitialized() {
    auto& runtime = AdsRuntime::Instance();
    std::lock_guard lock(runtime.Mutex());
    return runtime.init == AdsRuntime::Init::Done;
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    // The value goes to the journal and is not stored here.
    nlohmann::ordered_json line = AdsRuntime::Line("ios_app_pause_on_background");
    line["pause"] = pause;
    AdsRuntime::Instance().Journal(line);
}

void SetAdPresenter(std::shared_ptr<AdPresenter> presenter) {
    AdsRuntime::Instance().SetPresenter(std::move(presenter));
}

}  // namespace Services::Ads
