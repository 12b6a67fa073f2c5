/*
 * Keeps one host component alive and passes application pause, quit and frame updates on to its
 * callbacks. Instance goes through Setup, which creates the host only while _instance is empty;
 * Awake connects the application signals and OnDestroy drops them.
 */
#include "game/startup/DDOL.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Brix::Common {

ENGINE_REGISTER_TYPE(DDOL)

Engine::Ref<DDOL> DDOL::_instance;

DDOL* DDOL::Instance() {
    Setup();
    return _instance.Get();
}

void DDOL::Setup() {
    if (_instance) return;
    Engine::World* world = Engine::World::Current();
    // _instance stays empty here, so Instance returns null and a later call tries again.
    if (!world) return;
    Engine::GameObject* host = world->CreateObject("DDOL");
    _instance = host->AddComponent<DDOL>();
    world->DontDestroyOnLoad(host);
}

void DDOL::Awake() {
    Engine::Application& app = GetWorld().App();
    forLifetime.Add(app.ConnectPause([this](bool paused) {
        if (OnApplicationPauseE) OnApplicationPauseE.Invoke(paused);
    }));
    forLifetime.Add(app.ConnectQuit([this] {
        if (OnApplicationQuitE) OnApplicationQuitE.Invoke();
    }));
}

void DDOL::Update() {
    if (OnUpdateE) OnUpdateE.Invoke();
}

void DDOL::OnDestroy() { forLifetime.Clear(); }

}  // namespace Brix::Common
