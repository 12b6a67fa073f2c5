#pragma once
// The persistent host: one component on the scene object "DDOL", created on first use and kept
// across scene loads until the world ends. Code that is not itself a component runs its routines
// here, and hears the application's pause, quit and per-frame notifications through it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "game/startup/MulticastCallback.h"

namespace Brix::Common {

class DDOL : public Engine::Component {
public:
    // Creates the host when needed (see Setup) and returns it. Null only when no world runs.
    // The pointer is valid while the world lives; keep an Engine::Ref to hold it longer.
    static DDOL* Instance();
    // Does nothing when the host exists; otherwise creates the object "DDOL" in the running
    // world, adds the component and marks the object to survive scene loads.
    static void Setup();
    // Does nothing: calling it through Instance() only forces creation.
    void Preload() {}

    // Invoked with true when the application pauses and false when it resumes.
    MulticastCallback<bool> OnApplicationPauseE;
    // Invoked once when the application quits (also when its world ends).
    MulticastCallback<> OnApplicationQuitE;
    // Invoked once every frame, in the frame-update phase.
    MulticastCallback<> OnUpdateE;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Weak: reads as empty once the host's world has ended, so the next world gets its own host.
    static Engine::Ref<DDOL> _instance;
    Engine::Subscriptions forLifetime;
};

}  // namespace Brix::Common
