#pragma once
// The one component of the first scene. When first started it prepares the process: frame rate
// 60, the persistent host DDOL, the set-up callbacks, the engine's own usage reporting off, the
// platform services started and their dependency check asked for. Once the check has answered,
// whatever the answer, it creates the analytics and push-messaging managers from their settings
// and loads the scene named in nextScene. Without an answer it waits, without a time-out.

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/startup/MulticastCallback.h"

namespace Brix::Common {

class FirstSceneInit : public Engine::Component {
public:
    static void Reflect(Engine::TypeBuilder<FirstSceneInit>& b) { b.Field("nextScene", &FirstSceneInit::nextScene); }

    // Invoked once, early in start-up; add callbacks before the component's first frame.
    MulticastCallback<>& OnSetup() { return onSetup; }
    // True once the analytics service has answered its dependency check, whatever the answer.
    bool IsDone() const { return isDone->load(); }

    // The scene to load when start-up is done; empty keeps the first scene. Set in the scene.
    std::string nextScene;

protected:
    void Start() override;

private:
    void InitFirebase();
    Engine::Routine WaitInitDone();

    MulticastCallback<> onSetup;
    // Shared with the check's completion handler, which runs on a service worker thread and may
    // outlive this component.
    std::shared_ptr<std::atomic<bool>> isDone = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Brix::Common
