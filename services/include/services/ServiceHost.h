#pragma once
// What the service stand-ins need from the app: where to keep their files, where to write their
// log lines and what time it is.
//
// Implemented: a data folder, a log sink with three levels, a clock, the screen's metrics (for
// banner sizes) and the self-closing time of full-screen ads (headless runs).
// Not yet: a network-reachability source (reachability is set through Services::SetNetworkReachable).

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Services {

enum class LogLevel { Info, Warning, Error };

// The screen the ads are drawn on: its size in pixels and its pixels per density-independent pixel.
struct ScreenMetrics {
    int widthPx = 1920;
    int heightPx = 1080;
    float density = 3.0f;
};

struct ServiceHost {
    // The app's persistent data folder; created when missing. The services keep "services.json"
    // (read), "analytics.jsonl", "ads.jsonl" and "push_token.txt" (written) in it. Empty: nothing is read or
    // written, and the push token lasts only for the run.
    std::filesystem::path dataFolder;

    // Receives every log line of the services, from any thread (also worker threads), so it must
    // be thread-safe. It must not call back into the services. Empty: lines go to standard error.
    std::function<void(LogLevel level, const std::string& text)> log;

    // Seconds since the start of the run, stamped on analytics events; called from any thread.
    // Empty: a steady clock that starts at Services::Initialize.
    std::function<double()> clock;

    // The screen now; called from any thread (banner sizes are worked out on the ad SDK's worker).
    // Empty: the ScreenMetrics defaults (a 1920 x 1080 phone screen at density 3).
    std::function<ScreenMetrics()> screen;

    // Asked (from any thread) when a full-screen ad opens. A time (headless runs, where nobody can
    // press a close button): the ad closes itself that long after it opened, a rewarded one
    // earning its reward first, on the clock the latencies pass on. Nothing, or empty: it stays up
    // until the player closes it (Ads::TestAds::Close).
    std::function<std::optional<std::chrono::milliseconds>()> adsCloseAfter;
};

}  // namespace Services
