#pragma once
// The one state of the service stand-ins for the run: the host, the settings, the default App,
// the analytics file, the token and the worker thread. Every member is thread-safe.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <services/App.h>
#include <services/ServiceHost.h>
#include <services/ServiceSettings.h>

#include "AnalyticsRecorder.h"
#include "DelayedTaskRunner.h"
#include "TokenStore.h"

namespace Services {

class ServiceRuntime {
public:
    // Created on first use with a default host; lives until the process ends.
    static ServiceRuntime& Instance();

    void Initialize(ServiceHost host);
    void Reset();

    void Log(LogLevel level, const std::string& text) const;
    double Now() const;

    // The host's screen (ServiceHost::screen, or the defaults) and its self-closing time for ads.
    ScreenMetrics Screen() const;
    std::optional<std::chrono::milliseconds> AdsCloseAfter() const;

    ServiceSettings Settings() const;
    void SetSettings(const ServiceSettings& settings);

    App* CreateApp();
    App* FindApp() const;

    // Runs `task` on the worker thread after `delay` (real time, or the host's clock; below).
    void Post(std::chrono::milliseconds delay, std::function<void()> task);

    // See Services::SetLatenciesOnHostClock and Services::AdvanceClock.
    void SetLatenciesOnHostClock(bool on);
    void AdvanceClock();

    AnalyticsRecorder& Recorder() { return recorder; }
    TokenStore& Tokens() { return tokens; }

private:
    ServiceRuntime();

    // The host with its defaults filled in.
    struct Host {
        ServiceHost given;
        std::function<double()> clock;
        std::function<void(LogLevel, const std::string&)> log;
    };

    std::shared_ptr<const Host> CurrentHost() const;
    void Apply(ServiceHost host);
    // Gives the worker the clock its delays pass on: the host's, or none (real time).
    void ApplyLatencyClock();

    mutable std::mutex mutex;
    std::shared_ptr<const Host> host;
    ServiceSettings settings;
    std::unique_ptr<App> app;
    AnalyticsRecorder recorder;
    TokenStore tokens;
    std::atomic<bool> latenciesOnHostClock{false};
    // Declared last so that it stops first: running tasks still find everything above alive.
    DelayedTaskRunner worker;
};

}  // namespace Services
