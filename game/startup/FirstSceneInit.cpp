#include "game/startup/FirstSceneInit.h"

#include <services/App.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/analytics/FirebaseMessageManager.h"
#include "game/analytics/GAManager.h"
#include "game/startup/DDOL.h"
#include "game/startup/EngineUsageReporting.h"
#include "game/startup/PlatformServices.h"

namespace Brix::Common {

ENGINE_REGISTER_TYPE(FirstSceneInit)

void FirstSceneInit::Start() {
    Engine::World& world = GetWorld();
    // The GUI manager raises this to 120 once the main scene runs.
    world.App().targetFrameRate = 60;
    // What the main scene's sounds and characters need is read on a worker while the services
    // answer, so that the scene's first frames do not read it. The skeletons first: the panels'
    // characters are built with the scene and take theirs in its very load, which parses any the
    // worker has not reached yet.
    world.GetResources().Preload({"skeletons", "sounds"});
    DDOL::Instance();
    if (onSetup) onSetup.Invoke();
    world.System<EngineUsageReporting>().SwitchOff();
    InitFirebase();
    StartRoutine(WaitInitDone());
}

void FirstSceneInit::InitFirebase() {
    StartPlatformServices(GetWorld());
    auto done = isDone;
    Services::App::CheckAndFixDependenciesAsync().OnCompletion(
        [done](const Services::Future<Services::DependencyStatus>& answer) {
            // A worker thread of the service: log, initialise the service, set the flag; nothing else.
            const Services::DependencyStatus* result = answer.Result();
            Services::DependencyStatus status = result ? *result : Services::DependencyStatus::UnavailableOther;
            std::string name(Services::DependencyStatusName(status));
            Engine::Log::Info("Firebase dependency status: " + name);
            if (status != Services::DependencyStatus::Available)
                Engine::Log::Error("Could not resolve all Firebase dependencies: " + name);
            else Services::App::GetInstance();
            done->store(true);
        });
}

Engine::Routine FirstSceneInit::WaitInitDone() {
    while (!isDone->load()) co_await Engine::NextFrame();
    FirebaseLib::FA::GAManager::Instance().Preload();
    FirebaseLib::FCM::FirebaseMessageManager::Instance().Preload();
    if (!nextScene.empty()) GetWorld().LoadScene(nextScene);
}

}  // namespace Brix::Common
