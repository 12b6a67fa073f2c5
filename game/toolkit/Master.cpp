#include "game/toolkit/Master.h"

#include "engine/core/World.h"

namespace Brix::Common {

int Master::AddEventTriggerListener(Engine::EventTrigger* trigger, Engine::EventTriggerType eventType,
                                    Engine::EventTrigger::Callback callback) {
    return trigger ? trigger->AddListener(eventType, std::move(callback)) : 0;
}

void Master::RemoveEventTriggerListener(Engine::EventTrigger* trigger, Engine::EventTriggerType, int id) {
    if (trigger) trigger->RemoveListener(id);
}

Engine::GameObject* Master::GetChildByName(Engine::GameObject* parent, const std::string& childName) {
    return parent ? parent->Find(childName) : nullptr;
}

bool Master::IsAndroid() {
    Engine::World* world = Engine::World::Current();
    if (!world) return false;
    const std::string& platform = world->App().platform;
    return platform == "Android" || platform == "WindowsEditor";
}

bool Master::IsPortrait() {
    Engine::World* world = Engine::World::Current();
    return world && world->App().screenWidth < world->App().screenHeight;
}

void Master::ChangeAlpha(Engine::Graphic* graphic, float a) {
    if (graphic) graphic->SetAlpha(a);
}

}  // namespace Brix::Common
