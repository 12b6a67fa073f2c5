/*
 * The public entry points, which forward to the one ServiceRuntime. Only SetNetworkReachable adds
 * something: it reports how the flush of the offline queue went.
 */
#include <services/Services.h>

#include <services/Analytics.h>

#include "ServiceRuntime.h"

namespace Services {

void Initialize(ServiceHost host) { ServiceRuntime::Instance().Initialize(std::move(host)); }

void Reset() { ServiceRuntime::Instance().Reset(); }

void SetLatenciesOnHostClock(bool on) { ServiceRuntime::Instance().SetLatenciesOnHostClock(on); }

void AdvanceClock() { ServiceRuntime::Instance().AdvanceClock(); }

void SetSettings(const ServiceSettings& settings) { ServiceRuntime::Instance().SetSettings(settings); }

ServiceSettings Settings() { return ServiceRuntime::Instance().Settings(); }

void SetNetworkReachable(bool reachable) {
    auto& runtime = ServiceRuntime::Instance();
    // The recorder's lock is released when this returns, so the logging below runs without it.
    // Going offline flushes nothing and logs nothing.
    auto flush = runtime.Recorder().SetReachable(reachable);
    // Both messages can appear for one flush: of 5 queued lines with 2 failing, it logs 3 written
    // and then 2 failed.
    if (flush.written > 0)
        runtime.Log(LogLevel::Info,
                    "Analytics: online again, wrote " + std::to_string(flush.written) + " queued events");
    if (flush.failed > 0)
        runtime.Log(LogLevel::Error, "Analytics: cannot write " + std::to_string(flush.failed) + " queued events to " +
                                         std::string(Analytics::kFileName));
}

bool IsNetworkReachable() { return ServiceRuntime::Instance().Recorder().IsReachable(); }

}  // namespace Services
