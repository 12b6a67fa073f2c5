/*
 * Turns a tap into a hide and then an event, so listeners find the panel already inactive.
 */
#include "game/menus/LosePanel.h"

#include "game/shell/EventManager.h"

ENGINE_REGISTER_TYPE(LosePanel)

void LosePanel::Reflect(Engine::TypeBuilder<LosePanel>&) {}

void LosePanel::OnPointerClick(Engine::PointerEventData&) {
    GetGameObject()->SetActive(false);
    EventManager::OnClickPanel.Invoke(PanelType::Lose);
}
