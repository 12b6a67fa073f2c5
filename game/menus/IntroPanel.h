#pragma once
// The title screen of the main scene. Each time it is shown the hero runs in from the side and
// strikes a pose while the logo slides down into place; a pulsing play button runs the loading
// panel, which fades in over the title (the panel hides once it is covered) and then opens the
// home panel. The logo starts wobbling the
// first time it lands and keeps wobbling for the panel's whole life (showing the panel again
// runs the hero and the logo in again but never starts a second wobble).
//
// Set in the scene: playBtn, logoImg, pomko, and the four marks startTrans / endTrans (the
// hero's world x before and after running in) and startLogoTrans / endLogoTrans (the logo's world
// y before and after sliding in). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine
class CharacterAnimation;

class IntroPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Button> playBtn;
    Engine::Ref<Engine::Image> logoImg;
    Engine::Ref<CharacterAnimation> pomko;
    Engine::Ref<Engine::GameObject> startTrans;
    Engine::Ref<Engine::GameObject> endTrans;
    Engine::Ref<Engine::GameObject> startLogoTrans;
    Engine::Ref<Engine::GameObject> endLogoTrans;

    // The play button's action: plays the click sound and runs the loading panel; this panel
    // hides when the loading backdrop has faded in over it, and the home panel opens when the
    // bar is full.
    void OnPlaygame();

    // The logo's scale as authored, remembered at the start of each wobble cycle.
    Engine::Vec3 StartScale() const { return startScale; }
    // The rotation punch of the logo's latest wobble cycle; empty until the first wobble.
    Engine::Tween ScaleTween() const { return scaleTween; }
    // Number of wobbles started from a landing of the logo (0 or 1 over the panel's life).
    int WobbleStarts() const { return wobbleStarts; }

    static void Reflect(Engine::TypeBuilder<IntroPanel>& b);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Hero at startTrans's world x, logo at startLogoTrans's world y (z 0 for both).
    void PutBack();
    void RunIn();
    // One wobble cycle of the logo; chains the next one itself.
    void ScaleItem();

    Engine::Vec3 startScale{1, 1, 1};
    Engine::Tween scaleTween;
    Engine::Tween heroTween;
    Engine::Tween logoTween;
    int wobbleStarts = 0;
    Engine::Subscriptions forLifetime;
};
