#pragma once
// What the service stand-ins need from the app: where to keep their files, where to write their
// log lines and what time it is.
//
// Implemented: a data folder, a log sink with three levels, a clock.
// Not yet: a network-reachability source (reachability is set through Services::SetNetworkReachable).

#include <filesystem>
#include <functional>
#include <string>

namespace Services {

enum class LogLevel { Info, Warning, Error };

struct ServiceHost {
    // The app's persistent data folder; created when missing. The services keep "services.json"
    // (read), "analytics.jsonl" and "push_token.txt" (written) in it. Empty: nothing is read or
    // written, and the push token lasts only for the run.
    std::filesystem::path dataFolder;

    // Receives every log line of the services, from any thread (also worker threads), so it must
    // be thread-safe. It must not call back into the services. Empty: lines go to standard error.
    std::function<void(LogLevel level, const std::string& text)> log;

    // Seconds since the start of the run, stamped on analytics events; called from any thread.
    // Empty: a steady clock that starts at Services::Initialize.
    std::function<double()> clock;
};

}  // namespace Services
