/*
 * Holds the state shared by the services and controls its life cycle. Initialize and Reset both
 * stop the worker, clear the state and let Apply build a host with defaults filled in, load the
 * settings and point the recorder, token store and ads at the data folder. Afterwards, calls take
 * a snapshot of the host under the mutex and use its callbacks after releasing it.
 */
#include "ServiceRuntime.h"

#include <iostream>
#include <system_error>

#include <services/Analytics.h>
#include <services/Messaging.h>
#include <services/ads/MediationAdapter.h>

#include "ads/AdsRuntime.h"

namespace Services {

namespace {

void WriteToStandardError(LogLevel level, const std::string& text) {
    // Shared by all callers, so lines logged from different threads do not mix.
    static std::mutex streamMutex;
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    std::lock_guard lock(streamMutex);
    std::cerr << "[services] " << tag << ": " << text << '\n';
}

std::function<double()> SteadyClockFromNow() {
    auto start = std::chrono::steady_clock::now();
    // Captures the start by value, so the clock reads about 0 when it is made and counts up in
    // seconds.
    return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

}  // namespace

ServiceRuntime& ServiceRuntime::Instance() {
    static ServiceRuntime runtime;
    return runtime;
}

ServiceRuntime::ServiceRuntime() { Apply({}); }

void ServiceRuntime::Initialize(ServiceHost given) {
    // Reset clears this flag, so the choice is saved and put back before Apply hands the worker
    // its clock.
    bool onHostClock = latenciesOnHostClock.load();
    Reset();
    latenciesOnHostClock = onHostClock;
    Apply(std::move(given));
}

void ServiceRuntime::Reset() {
    // The worker stops first, outside the lock: a task that is running may still need the state.
    worker.Stop();
    {
        std::lock_guard lock(mutex);
        // Destroys the App, so pointers returned earlier by CreateApp or FindApp dangle from here
        // on.
        app.reset();
        settings = {};
    }
    Ads::MediationAdapter::Clear();
    latenciesOnHostClock = false;
    // An empty host brings back the default clock and log and has no data folder, so default
    // settings apply and the recorder and token store get an empty path.
    Apply({});
}

void ServiceRuntime::Apply(ServiceHost given) {
    // The new host is completed privately and published only at the end. In the constructor `host`
    // is still null, so messages in this function must go through made->log and not through Log.
    auto made = std::make_shared<Host>();
    made->clock = given.clock ? given.clock : SteadyClockFromNow();
    made->log = given.log ? given.log : WriteToStandardError;
    // Moved only after the clock and log were copied out of it. `folder` below refers into the
    // moved-to object, which the shared pointer keeps alive.
    made->given = std::move(given);
    const std::filesystem::path& folder = made->given.dataFolder;

    ServiceSettings loaded;
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // Not fatal: loading goes on and falls back to the defaults if no settings file can be
        // opened.
        if (error)
            made->log(LogLevel::Error,
                      "Services: cannot create the data folder " + folder.string() + ": " + error.message());
        loaded = ServiceSettings::Load(folder / ServiceSettings::kFileName, made->log);
    }
    recorder.Reset(folder.empty() ? std::filesystem::path() : folder / Analytics::kFileName);
    tokens.Reset(folder.empty() ? std::filesystem::path() : folder / Messaging::kTokenFileName);
    // Only ever here, where the worker has stopped (or never ran): no ad task can be running.
    Ads::AdsRuntime::Instance().Reset(folder);
    // Takes the limit from `loaded`, since the member `settings` is not replaced until the block
    // below.
    Ads::AdsRuntime::Instance().SettingsChanged(loaded.ads.journalLimitBytes);

    {
        std::lock_guard lock(mutex);
        settings = loaded;
        host = std::move(made);
    }
    ApplyLatencyClock();
}

void ServiceRuntime::ApplyLatencyClock() {
    if (!latenciesOnHostClock) {
        worker.UseClock(nullptr);
        return;
    }
    // The host's clock is read on the worker thread, under the worker's lock: it must be cheap
    // and thread-safe, as ServiceHost asks.
    worker.UseClock(CurrentHost()->clock);
}

// The flag is set first because ApplyLatencyClock reads it to choose between the host's clock and
// real time.
void ServiceRuntime::SetLatenciesOnHostClock(bool on) {
    latenciesOnHostClock = on;
    ApplyLatencyClock();
}

void ServiceRuntime::AdvanceClock() {
    if (latenciesOnHostClock) worker.RunDue();
}

// The returned pointer keeps this host alive for a caller even if Apply replaces it meanwhile.
// Since the lock is released on return, host callbacks may call back into the runtime without
// deadlocking on this mutex.
std::shared_ptr<const ServiceRuntime::Host> ServiceRuntime::CurrentHost() const {
    std::lock_guard lock(mutex);
    return host;
}

void ServiceRuntime::Log(LogLevel level, const std::string& text) const { CurrentHost()->log(level, text); }

double ServiceRuntime::Now() const { return CurrentHost()->clock(); }

ScreenMetrics ServiceRuntime::Screen() const {
    auto current = CurrentHost();
    return current->given.screen ? current->given.screen() : ScreenMetrics{};
}

std::optional<std::chrono::milliseconds> ServiceRuntime::AdsCloseAfter() const {
    auto current = CurrentHost();
    return current->given.adsCloseAfter ? current->given.adsCloseAfter() : std::nullopt;
}

ServiceSettings ServiceRuntime::Settings() const {
    std::lock_guard lock(mutex);
    return settings;
}

void ServiceRuntime::SetSettings(const ServiceSettings& settings_) {
    {
        std::lock_guard lock(mutex);
        settings = settings_;
    }
    // Called after the lock is released, and with the argument rather than the member, which
    // another thread may have changed by now.
    Ads::AdsRuntime::Instance().SettingsChanged(settings_.ads.journalLimitBytes);
}

App* ServiceRuntime::CreateApp() {
    std::lock_guard lock(mutex);
    // Done under the lock, so threads racing to create the App all get the same one.
    if (!app) app.reset(new App(App::kDefaultName));
    return app.get();
}

App* ServiceRuntime::FindApp() const {
    std::lock_guard lock(mutex);
    return app.get();
}

void ServiceRuntime::Post(std::chrono::milliseconds delay, std::function<void()> task) {
    worker.Post(delay, std::move(task));
}

}  // namespace Services
