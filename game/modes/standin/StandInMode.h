#pragma once
// A mini-game's place-holder until the real one exists: a full-screen room that shows the
// mode's name and icon, a back button and a finish button. Back raises OnBackPanel with the
// mode's root object; finish raises OnEndgame(mode, true, item), with the picture object
// `item` for the decoration and puzzle modes (passItem) and without an item for the snowball
// fight and the cooking chain.
//
// Set in the template: the mode base's fields, then modeName, titleText, iconImg, finishBtn,
// item, passItem.

#include <string>

#include "game/modes/ModeBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class StandInMode : public ModeBase {
public:
    std::string modeName;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Image> iconImg;
    Engine::Ref<Engine::Button> finishBtn;
    // The finished work handed to the end of the game (decoration and puzzle modes).
    Engine::Ref<Engine::GameObject> item;
    bool passItem = false;

    // Raises OnEndgame(mode root, true, item or null); only the first press counts.
    void OnFinish();

    static void Reflect(Engine::TypeBuilder<StandInMode>& b);

protected:
    void OnEnable() override;
    void Start() override;
};
