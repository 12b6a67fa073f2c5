#pragma once
// The full-screen panel that covers the snowball fight when the player has lost. A tap anywhere
// on it hides it and raises OnClickPanel(PanelType::Lose); the snowball fight answers by going
// back to the home panel. Its artwork is scene data; the panel's root must receive taps (an
// image covering the screen). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"

class LosePanel : public Engine::Component, public Engine::IPointerClickHandler {
public:
    // The tap: hides the panel and raises OnClickPanel(PanelType::Lose).
    void OnPointerClick(Engine::PointerEventData& data) override;

    static void Reflect(Engine::TypeBuilder<LosePanel>& b);
};
