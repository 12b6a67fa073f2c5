#pragma once
// The analytics and messaging service's application object, shaped like the analytics SDK's App.
//
// Implemented: the asynchronous dependency check (answer on a worker thread after a delay, the
// answer chosen by the settings), the default app, created once per run.
// Not yet: app options (project ids, API keys), named apps other than the default one, deleting an
// app other than through Services::Reset.

#include <string>

#include <services/DependencyStatus.h>
#include <services/Future.h>

namespace Services {

class App {
public:
    // The name of the default app.
    static constexpr const char* kDefaultName = "[DEFAULT]";

    // Checks whether the service can run on this device (and would repair what it can). The future
    // completes on a worker thread after the settings' dependency delay, always without error,
    // with DependencyStatus::Available or the failure chosen in the settings.
    static Future<DependencyStatus> CheckAndFixDependenciesAsync();

    // Creates the default app, which initialises analytics and messaging, or returns it when it
    // exists. Owned by the services; valid until Services::Reset. Thread-safe.
    static App* Create();

    // The default app, created on first use as by Create.
    static App* GetInstance();

    // The default app when it has been created, null otherwise; creates nothing.
    static App* Find();

    const std::string& Name() const { return name; }

    App(const App&) = delete;
    App& operator=(const App&) = delete;

private:
    friend class ServiceRuntime;
    explicit App(std::string name_) : name(std::move(name_)) {}

    std::string name;
};

}  // namespace Services
