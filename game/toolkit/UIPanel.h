#pragma once
// On a pop-up panel's root object: the panel hides itself when the scene starts (so it is
// authored active), and every time it is opened (activated) its backdrop pops in from nothing to
// its authored scale over 0.5 seconds with `ease`; when the pop ends, EventManager::OnShowPanel
// is raised. Closing the panel (deactivating it) puts the backdrop back to scale zero and stops
// a pop under way, so each opening pops from zero and raises OnShowPanel once, at its end.
//
// Set in the scene: background (the backdrop image), ease.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Brix::Common {

class UIPanel : public Engine::Component {
public:
    static constexpr float kPopSeconds = 0.5f;

    Engine::Ref<Engine::Image> background;
    Engine::Ease ease = Engine::kDefaultEase;
    // The backdrop's local scale as authored, taken when the panel is created.
    Engine::Vec3 startScale{1, 1, 1};

    static void Reflect(Engine::TypeBuilder<UIPanel>& b);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::GameObject* Backdrop() const;

    Engine::Tween pop;
};

}  // namespace Brix::Common
