/*
 * Gives access to the default App held by the ServiceRuntime and simulates the dependency check by
 * answering with the configured status after the configured delay.
 */
#include <services/App.h>

#include <services/Promise.h>

#include "ServiceRuntime.h"

namespace Services {

Future<DependencyStatus> App::CheckAndFixDependenciesAsync() {
    auto& runtime = ServiceRuntime::Instance();
    ServiceSettings settings = runtime.Settings();
    Promise<DependencyStatus> promise;
    runtime.Post(settings.dependencyDelay,
                 [promise, status = settings.dependencyStatus]() mutable { promise.Complete(status); });
    return promise.GetFuture();
}

App* App::Create() { return ServiceRuntime::Instance().CreateApp(); }

App* App::GetInstance() { return ServiceRuntime::Instance().CreateApp(); }

App* App::Find() { return ServiceRuntime::Instance().FindApp(); }

}  // namespace Services
