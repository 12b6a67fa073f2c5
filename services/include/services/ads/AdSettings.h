#pragma once
// How the ad SDK stand-in answers on this machine: the "ads" object of "services.json" in the
// data folder (or Services::SetSettings in tests). For example
//   {"ads": {"initDelayMs": 100, "loadLatencyMs": 300,
//            "interstitial": {"fill": 0.5, "loads": ["no_fill", "fill"], "shows": ["fail"]},
//            "rewarded": {"fill": 1}, "adapters": [{"className": "Pomko.Mediation.SnowAdapter"}],
//            "paid": {"valueMicros": 2500, "currency": "USD", "precision": "estimated"},
//            "rewardAfterMs": 5000, "journalLimitBytes": 4194304}}
// Every key is optional; a missing key keeps its default, a bad value is one warning line and
// keeps its default.
//
// Implemented: fill per format, the load latency, the initialisation delay, scripted load results
// and show failures per format, the adapters with their state, the paid value, the rewarded ad's
// watch time, the journal's size limit.
// Not yet: per-unit answers (every unit of a format answers alike).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <services/ads/MobileAds.h>

namespace Services::Ads {

// What a load brings back, as a script entry names it ("fill", "no_fill", "network_error",
// "internal_error", "invalid_request").
enum class LoadResult { Fill, NoFill, NetworkError, InternalError, InvalidRequest };
std::optional<LoadResult> ParseLoadResult(std::string_view name);

// What a show does, as a script entry names it ("show", "fail").
enum class ShowResult { Show, Fail };
std::optional<ShowResult> ParseShowResult(std::string_view name);

struct FormatSettings {
    // The share of loads that fill, 0 to 1; spread evenly over the loads of the run by a counter
    // (0.5: fill, no fill, fill, ...), never by chance.
    double fill = 1.0;
    // Consumed first, one per load that reaches the network (a load while offline fails without
    // using one); the fill share applies once they are used up.
    std::vector<LoadResult> loads;
    // Consumed first, one per Show of a loaded ad; "fail" reports the show as failed. Full-screen
    // formats only.
    std::vector<ShowResult> shows;
};

struct AdapterSettings {
    std::string className;
    bool ready = true;
    int latencyMillis = 0;  // reported in the initialisation status only
    std::string description;
};

struct AdSettings {
    FormatSettings banner, interstitial, rewarded, appOpen;
    // From Initialize to its report.
    std::chrono::milliseconds initDelay{100};
    // From a load to its report.
    std::chrono::milliseconds loadLatency{300};
    // A rewarded ad on screen earns its reward once it has been up this long.
    std::chrono::milliseconds rewardAfter{5000};
    // The mediation adapters, in the order they take turns serving loads (ready ones only).
    std::vector<AdapterSettings> adapters = DefaultAdapters();
    // What every shown ad pays (paid report).
    AdValue paid = {2500, "USD", AdValue::Precision::Estimated};
    // "ads.jsonl" starts over (keeping one previous file, "ads.1.jsonl") once it passes this.
    std::uint64_t journalLimitBytes = 4u << 20;

    const FormatSettings& For(AdFormat format) const;
    FormatSettings& For(AdFormat format);

    static std::vector<AdapterSettings> DefaultAdapters();
};

// The name a journal line and a settings key use: "banner", "interstitial", "rewarded", "appOpen".
const char* FormatName(AdFormat format);

}  // namespace Services::Ads
