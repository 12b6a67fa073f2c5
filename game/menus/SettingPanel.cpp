/*
 * Both switches follow the same steps: play the click, flip the flag, show the matching picture
 * and pass the new state to the sound manager. The flags held here decide both picture and
 * channel; neither is read back.
 */
#include "game/menus/SettingPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/ClickSound.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(SettingPanel)

namespace {

void SetChannel(SoundType type, bool on) {
    SoundManager* sound = SoundManager::instance.Get();
    // Without a sound manager the flag and the picture still change; only the channel is left
    // alone.
    if (!sound) return;
    if (on) sound->EnableSound(type);
    else sound->MuteSound(type);
}

}  // namespace

void SettingPanel::Reflect(Engine::TypeBuilder<SettingPanel>& b) {
    b.Field("backBtn", &SettingPanel::backBtn)
        .Field("soundBtn", &SettingPanel::soundBtn)
        .Field("musicBtn", &SettingPanel::musicBtn)
        .Field("musicSprites", &SettingPanel::musicSprites)
        .Field("soundSprites", &SettingPanel::soundSprites);
}

void SettingPanel::Start() {
    if (backBtn) forLifetime.Listen(backBtn->onClick, [this] { OnBack(); });
    if (soundBtn) forLifetime.Listen(soundBtn->onClick, [this] { OnSoundClick(); });
    if (musicBtn) forLifetime.Listen(musicBtn->onClick, [this] { OnMusicClick(); });
}

// The button handlers capture this, so they must not outlive the panel.
void SettingPanel::OnDestroy() { forLifetime.Clear(); }

void SettingPanel::OnBack() {
    PlayClickSound();
    GetGameObject()->SetActive(false);
}

void SettingPanel::OnSoundClick() {
    // The click starts first, so muting cuts it off and enabling lets it be heard.
    PlayClickSound();
    sfx = !sfx;
    ShowSwitch(soundBtn.Get(), soundSprites, sfx);
    SetChannel(SoundType::SFx, sfx);
}

void SettingPanel::OnMusicClick() {
    PlayClickSound();
    music = !music;
    ShowSwitch(musicBtn.Get(), musicSprites, music);
    SetChannel(SoundType::Music, music);
}

void SettingPanel::ShowSwitch(Engine::Button* button, const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                              bool on) {
    size_t index = on ? 0 : 1;
    // A list too short for the wanted entry keeps the current picture: with one sprite, on (index
    // 0) is shown but off (index 1) returns here.
    if (!button || sprites.size() <= index) return;
    if (auto* image = button->GetComponent<Engine::Image>()) image->SetSprite(sprites[index]);
}
