/*
 * Fetches the push token with one routine and delivers it with others. Instance loads the asset
 * for the current world and starts RequestToken, which polls the service's future and then fills
 * userToken and isTokenReady. Each CheckAndGetToken call starts its own WaitForToken routine,
 * which watches that flag and then calls back.
 */
#include "game/analytics/FirebaseMessageManager.h"

#include <services/Messaging.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/startup/DDOL.h"

namespace Brix::FirebaseLib::FCM {

ENGINE_REGISTER_TYPE(FirebaseMessageManager)

std::shared_ptr<FirebaseMessageManager> FirebaseMessageManager::instance;
Common::WorldBinding FirebaseMessageManager::instanceWorld;

FirebaseMessageManager& FirebaseMessageManager::Instance() {
    Engine::World* world = Engine::World::Current();
    // With no current world there is nothing to load from, so an existing manager is kept
    // whichever world it came from.
    if (instance && (!world || instanceWorld.IsBoundTo(*world))) return *instance;
    instance = world ? world->GetResources().Load<FirebaseMessageManager>(AssetName) : nullptr;
    if (world) instanceWorld.Bind(*world);
    if (!instance) {
        Engine::Log::Error("Missing FCM setting SO in Resources folder");
        instance = std::make_shared<FirebaseMessageManager>();
        return *instance;
    }
    if (Common::DDOL* host = Common::DDOL::Instance()) host->StartRoutine(RequestToken(instance));
    return *instance;
}

void FirebaseMessageManager::CheckAndGetToken(std::function<void(const std::string&)> onTokenReady) {
    // shared_from_this gives the routine its own share of the manager, which therefore stays alive
    // while waiting even if Instance moves on to another world's asset.
    if (Common::DDOL* host = Common::DDOL::Instance())
        host->StartRoutine(WaitForToken(shared_from_this(), std::move(onTokenReady)));
}

Engine::Routine FirebaseMessageManager::RequestToken(std::shared_ptr<FirebaseMessageManager> manager) {
    manager->isTokenReady = false;
    Services::Future<std::string> task = Services::Messaging::GetToken();
    // Named before co_await: GCC 12 destroys a capturing lambda temporary of a co_await expression twice.
    auto finished = [task] { return task.Status() != Services::FutureStatus::Pending; };
    co_await Engine::WaitUntil(finished);
    const std::string* token = task.Result();
    // The result is used only if the future completed, its error code is 0 and a value is present.
    // The wait above also ends on an abandoned request, so completion has to be checked here.
    if (task.Status() != Services::FutureStatus::Complete || task.Error() != 0 || !token) {
        std::string reason =
            task.Status() == Services::FutureStatus::Invalid ? "the request was abandoned" : task.ErrorMessage();
        Engine::Log::Warning("FCM: could not get the push-messaging token: " + reason);
        co_return;
    }
    // Stored before the flag is raised, because the waiting routines read userToken as soon as
    // isTokenReady is true.
    manager->userToken = *token;
    manager->isTokenReady = true;
    Engine::Log::Info("FCM: push-messaging token received");
}

Engine::Routine FirebaseMessageManager::WaitForToken(std::shared_ptr<FirebaseMessageManager> manager,
                                                     std::function<void(const std::string&)> onTokenReady) {
    auto ready = [manager] { return manager->isTokenReady; };
    co_await Engine::WaitUntil(ready);
    if (onTokenReady) onTokenReady(manager->userToken);
}

}  // namespace Brix::FirebaseLib::FCM
