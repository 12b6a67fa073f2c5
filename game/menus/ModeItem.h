#pragma once
// One table of the home panel: a table picture with the mode's icon bobbing above it. A tap on
// the table raises OnClickModeItem(id). Created by the home panel from its modeItemPb template.
//
// Set in the template: tableImg, iconImg. Main thread only.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class Image;
}

class ModeItem : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Ref<Engine::Image> tableImg;
    Engine::Ref<Engine::Image> iconImg;
    int id = 0;

    // Stores the table's index, shows both pictures at their native sizes and starts the icon's
    // endless bob (100 canvas units up over 1 s and back).
    void AssignItem(int _id, std::shared_ptr<Engine::Sprite> tableSprite, std::shared_ptr<Engine::Sprite> iconSprite);
    // The tap: raises OnClickModeItem(id).
    void OnPointerClick(Engine::PointerEventData& data) override;

    static void Reflect(Engine::TypeBuilder<ModeItem>& b);

private:
    Engine::Tween bobTween;
};
