#pragma once
// The settings pop-up: switches the music and the sound effects on and off for as long as the
// app runs (nothing is stored; both are on at every start). Each switch shows entry 0 of its
// sprite list when on and entry 1 when off. Closing and reopening the panel keeps the choices.
//
// Set in the scene: backBtn, soundBtn, musicBtn (buttons whose own Image shows the switch),
// musicSprites and soundSprites (two sprites each: on, off). Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"

namespace Engine {
class Button;
}

class SettingPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Button> backBtn;
    Engine::Ref<Engine::Button> soundBtn;
    Engine::Ref<Engine::Button> musicBtn;
    std::vector<std::shared_ptr<Engine::Sprite>> musicSprites;
    std::vector<std::shared_ptr<Engine::Sprite>> soundSprites;

    // Click sound, then closes the panel.
    void OnBack();
    // Click sound, then flips the effects: off mutes the effects channel right after the click
    // started (so that click is cut off), on enables it again.
    void OnSoundClick();
    // Click sound, then flips the music channel the same way.
    void OnMusicClick();

    // True while the channel is on.
    bool Music() const { return music; }
    bool Sfx() const { return sfx; }

    static void Reflect(Engine::TypeBuilder<SettingPanel>& b);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Shows entry 0 (on) or 1 (off) of sprites on the button's image.
    static void ShowSwitch(Engine::Button* button, const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                           bool on);

    bool music = true;
    bool sfx = true;
    Engine::Subscriptions forLifetime;
};
