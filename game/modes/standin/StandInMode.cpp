/*
 * Stands in for a playable mode by showing its name and ending as soon as the finish button is
 * pressed.
 */
#include "game/modes/standin/StandInMode.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_TYPE(StandInMode)

void StandInMode::Reflect(Engine::TypeBuilder<StandInMode>& b) {
    b.Inherit<ModeBase>()
        .Field("modeName", &StandInMode::modeName)
        .Field("titleText", &StandInMode::titleText)
        .Field("iconImg", &StandInMode::iconImg)
        .Field("finishBtn", &StandInMode::finishBtn)
        .Field("item", &StandInMode::item)
        .Field("passItem", &StandInMode::passItem);
}

void StandInMode::OnEnable() {
    ModeBase::OnEnable();
    // Tied to the enabled period, so the listener is added anew at each enabling.
    if (Engine::Button* button = finishBtn.Get()) whileEnabled.Listen(button->onClick, [this] { OnFinish(); });
}

void StandInMode::Start() {
    // With an empty modeName the title keeps the text it already has.
    if (titleText && !modeName.empty()) titleText->SetText(modeName);
}

void StandInMode::OnFinish() { Finish(passItem ? item.Get() : nullptr); }
