/*
 * Static wrappers that accept a null trigger, parent, graphic or image: each tests for null first,
 * then hands the work to the engine object. The two platform tests read the running world's App()
 * and answer false when no world is running. FitImage is the one with arithmetic of its own.
 */
#include "game/toolkit/Master.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace Brix::Common {

int Master::AddEventTriggerListener(Engine::EventTrigger* trigger, Engine::EventTriggerType eventType,
                                    Engine::EventTrigger::Callback callback) {
    return trigger ? trigger->AddListener(eventType, std::move(callback)) : 0;
}

// The id alone picks the callback; the event type is not used.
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

float Master::FitImage(Engine::Image* image, float width, float height) {
    if (!image) return 0;
    // Native size comes first because the aspect is read from the rect, which may still have an
    // earlier picture's shape.
    image->SetNativeSize();
    Engine::GameObject* go = image->GetGameObject();
    Engine::Vec2 size = go->Size();
    if (size.x <= 0 || size.y <= 0) {
        Engine::Log::Warningf("ScaleImage: \"{}\" has no picture size to fit", go->Name());
        return 0;
    }
    if (size.y > size.x) {
        float ratio = size.y / size.x;
        go->SetSizeWithCurrentAnchors(0, height / ratio);
        go->SetSizeWithCurrentAnchors(1, height);
        return ratio;
    }
    // A 200x100 picture in a 300x300 box gives ratio 2 and becomes 300x150; a square picture also
    // comes here and returns 1.
    float ratio = size.x / size.y;
    go->SetSizeWithCurrentAnchors(0, width);
    go->SetSizeWithCurrentAnchors(1, width / ratio);
    return ratio;
}

}  // namespace Brix::Common
