#pragma once
// Small helpers of the toolkit: event-trigger wiring, child lookup, platform and orientation
// tests, alpha changes. No state.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"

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

    // The running platform is Android, or the editor on Windows (App().platform "Android" or
    // "WindowsEditor").
    static bool IsAndroid();
    // The screen is narrower than it is high (a square screen is landscape).
    static bool IsPortrait();

    // Keeps the graphic's (image's or text's) red, green and blue and sets its alpha to `a`.
    static void ChangeAlpha(Engine::Graphic* graphic, float a);
};

}  // namespace Brix::Common
