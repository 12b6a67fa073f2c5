#pragma once
// The one state of the ad SDK stand-in for the run: the request configuration, the
// initialisation, the answers' counters, the journal, the presenter, the full-screen ad on screen
// and the live banners. Everything marked "under the mutex" is read and written holding Mutex().
//
// Reports run on the services' worker thread through Deliver: a report runs holding its ad's
// delivery lock, and Destroy takes that lock before it drops the ad, so once Destroy has returned
// no report of that ad starts (a report already running finishes first, unless Destroy is called
// from inside it).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <services/ads/AdSettings.h>
#include <services/ads/MobileAds.h>

#include "AdJournal.h"

namespace Services::Ads {

struct Deliverable {
    std::recursive_mutex delivery;
    bool dropped = false;  // under `delivery`
    std::uint64_t generation = 0;
};

enum class FullScreenPhase { Loaded, Showing, Finished, Destroyed };

struct FullScreenAdState : Deliverable {
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    ResponseInfo response;
    double loadedAt = 0;  // host clock seconds
    // Under the mutex:
    FullScreenPhase phase = FullScreenPhase::Loaded;
    FullScreenContentEvents events;
    std::function<void(const Reward&)> onUserEarnedReward;
    bool rewardEarned = false;
};

struct BannerState : Deliverable {
    std::uint64_t id = 0;
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    // Under the mutex:
    BannerEvents events;
    ResponseInfo response;
    bool loaded = false;
    bool wantVisible = true;  // only Show and Hide change it
    bool presented = false;
    bool impressionPending = false;
    bool destroyed = false;
};

struct LoadOutcome {
    std::optional<AdError> error;
    ResponseInfo response;
};

class AdsRuntime {
public:
    static AdsRuntime& Instance();

    std::mutex& Mutex() { return mutex; }

    // Forgets everything (after the worker has stopped) and journals into `dataFolder` from now on.
    void Reset(const std::filesystem::path& dataFolder);
    // New settings: the scripted answers start from their first entry again and the journal
    // takes its new size limit.
    void SettingsChanged(std::uint64_t journalLimitBytes);

    // A journal line with the host clock's time and `what`; Journal appends it.
    static nlohmann::ordered_json Line(const char* what);
    static nlohmann::ordered_json Line(const char* what, AdFormat format, const std::string& adUnitId);
    void Journal(const nlohmann::ordered_json& line);
    // A warning line in the log and the journal.
    void Warn(const std::string& text);

    // Counts the runs (Reset); an ad of an earlier run gets no reports and shows nothing.
    std::uint64_t Generation() const { return generation.load(); }
    bool IsCurrent(const Deliverable& target) const { return target.generation == Generation(); }
    std::uint64_t NextId();

    // Journals the load, warns about a load before Initialize or without the child-directed tag,
    // and decides its answer.
    LoadOutcome BeginLoad(AdFormat format, const std::string& adUnitId, const AdRequest& request);
    // The next scripted show answer of `format`: true when the show is to fail. Under the mutex.
    bool NextShowFails(AdFormat format);

    // Runs `task` on the worker thread after `delay`. Posted by a call from the game it waits at
    // least a millisecond, so that on the host's clock a call's reports come with the next advance
    // of the clock, never in between; posted by another task it may run in the same advance.
    static void Post(std::chrono::milliseconds delay, std::function<void()> task);
    // On the worker: runs `report` unless `target` has been dropped or belongs to an earlier run.
    void Deliver(Deliverable& target, const std::function<void()>& report);

    std::shared_ptr<AdPresenter> Presenter() const;
    void SetPresenter(std::shared_ptr<AdPresenter> presenter);

    // The journal line of a report and the report itself, on the worker, for a full-screen ad.
    void Report(FullScreenAdState& ad, nlohmann::ordered_json line,
                const std::function<void(FullScreenContentEvents&)>& call);
    void Report(BannerState& banner, nlohmann::ordered_json line, const std::function<void(BannerEvents&)>& call);

    // Under the mutex.
    RequestConfiguration configuration;
    enum class Init { NotStarted, Pending, Done } init = Init::NotStarted;
    std::vector<std::function<void(const InitializationStatus&)>> initWaiting;
    InitializationStatus initStatus;
    std::shared_ptr<FullScreenAdState> showing;
    std::vector<std::weak_ptr<BannerState>> banners;

private:
    AdsRuntime() = default;

    mutable std::mutex mutex;
    AdJournal journal;
    std::shared_ptr<AdPresenter> presenter;
    std::atomic<std::uint64_t> generation{1};
    std::uint64_t nextId = 1;
    struct Counters {
        std::uint64_t networkLoads = 0;  // loads that reached the fill share
        std::size_t loadScript = 0;
        std::size_t showScript = 0;
    };
    Counters counters[4];
    std::uint64_t served = 0;  // fills, for the adapters' turns
};

}  // namespace Services::Ads
