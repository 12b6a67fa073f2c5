#pragma once
// Small helpers of the toolkit: event-trigger wiring, child lookup, platform and orientation
// tests, alpha changes, fitting a picture into a box; the object of a component and showing or
// hiding it. No state.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class Image;
}

namespace Brix::Common {

class Master {
public:
    // Adds `callback` to the trigger's entry for `eventType` (the trigger keeps one entry per
    // kind; callbacks of a kind run in the order added). Returns the id that removes it again;
    // 0 and nothing added when trigger is null.
    static int AddEventTriggerListener(Engine::EventTrigger* trigger, Engine::EventTriggerType eventType,
                                       Engine::EventTrigger::Callback callback);
    // Removes the callback added under `id` for `eventType`; the entry itself stays. An unknown
    // id does nothing.
    static void RemoveEventTriggerListener(Engine::EventTrigger* trigger, Engine::EventTriggerType eventType, int id);

    // The first object named exactly `childName` among `parent` and all its descendants,
    // depth-first from `parent` itself, inactive ones included; null when there is none.
    static Engine::GameObject* GetChildByName(Engine::GameObject* parent, const std::string& childName);

    // The running platform counts as Android: App().platform is "Android", or "WindowsEditor" (a
    // desktop run standing in for the phone, so it takes the Android paths too).
    static bool IsAndroid();
    // The screen is narrower than it is high (a square screen is landscape).
    static bool IsPortrait();

    // Keeps the graphic's (image's or text's) red, green and blue and sets its alpha to `a`.
    static void ChangeAlpha(Engine::Graphic* graphic, float a);

    // Fits the image's picture into a box of width x height canvas units keeping its aspect: the
    // image first takes its picture's native size, then its longer side takes the box's size on
    // that side. Returns the longer side over the shorter; 0, one warning and the image left as
    // it is when the picture has no area (or there is no image).
    static float FitImage(Engine::Image* image, float width, float height);
};

// The object of a component (or of a Ref to one, or the object itself); null for null.
inline Engine::GameObject* ObjectOf(Engine::GameObject* go) { return go; }
inline Engine::GameObject* ObjectOf(const Engine::Component* c) { return c ? c->GetGameObject() : nullptr; }
template <class T>
Engine::GameObject* ObjectOf(const Engine::Ref<T>& ref) {
    return ObjectOf(ref.Get());
}

// Shows or hides an object (SetActive), or the object of a component; null does nothing.
inline void SetShown(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
template <class T>
void SetShown(const Engine::Ref<T>& ref, bool shown) {
    SetShown(ObjectOf(ref), shown);
}

}  // namespace Brix::Common
