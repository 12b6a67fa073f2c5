/*
 * Answers a request for the push token after the configured delay, on the worker thread. The
 * future either fails, for a missing App or by setting, or gets the token from the TokenStore.
 */
#include <services/Messaging.h>

#include <services/Promise.h>

#include "ServiceRuntime.h"

namespace Services {

Future<std::string> Messaging::GetToken() {
    auto& runtime = ServiceRuntime::Instance();
    ServiceSettings settings = runtime.Settings();
    // Read at the call, like the settings: an App created during the delay does not save this
    // request.
    bool appExists = runtime.FindApp() != nullptr;
    Promise<std::string> promise;
    runtime.Post(settings.tokenDelay, [&runtime, promise, appExists, fails = settings.tokenFails]() mutable {
        // Comes before the configured failure, so with both present the caller sees
        // ErrorNotInitialized.
        if (!appExists) {
            promise.Fail(ErrorNotInitialized, "Messaging is not initialized: the default App was not created");
            return;
        }
        if (fails) {
            promise.Fail(ErrorNoRegistrationToken, "The device could not register for push messages");
            return;
        }
        TokenStore::Answer answer = runtime.Tokens().Obtain();
        if (answer.created)
            runtime.Log(LogLevel::Info, "Messaging: made a new registration token for this installation");
        // A failed write is only a warning; the future still completes with the token held in
        // memory.
        if (!answer.writeError.empty())
            runtime.Log(LogLevel::Warning, "Messaging: the token is kept for this run only: " + answer.writeError);
        promise.Complete(std::move(answer.token));
    });
    return promise.GetFuture();
}

}  // namespace Services
