#pragma once
// The microwave of the baking session and the sequence around it. It slides in (1 s), opens its
// door (turned 110 degrees about x, 1 s) and shows the heat dial. When the right heat has been
// entered (OnSubmitCaculator) the tray bounces in with the first half of the cakes; once the
// tray is in the oven (OnTurnTrayIntoMicrowave) the door closes (0.75 s) and it bakes for
// timeBaking seconds (progress bar, pulsing light), opens, and the tray slides out. The second
// half bakes the same way; then the microwave leaves (1 s) and raises OnEndSession once.
//
// Set in the template: doorImg, trayItem, startTrans, screenTrans, caculatorPanel,
// caculatorItem, loadingImg (its child 0 is the bar's fill), redLightImg, timeBaking,
// totalBaking.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/modes/cooking/HeatCaculatorItem.h"
#include "game/modes/cooking/TrayItem.h"
#include "game/shell/CookingDataSO.h"

class MicrowaveItem : public Engine::Component {
public:
    static constexpr float kDoorOpenDegrees = 110;

    Engine::Ref<Engine::Image> doorImg;
    Engine::Ref<TrayItem> trayItem;
    Engine::Ref<Engine::GameObject> startTrans;
    Engine::Ref<Engine::GameObject> screenTrans;
    Engine::Ref<Engine::Image> caculatorPanel;
    Engine::Ref<HeatCaculatorItem> caculatorItem;
    Engine::Ref<Engine::Image> loadingImg;
    Engine::Ref<Engine::Image> redLightImg;
    Engine::Vec3 scaleLight{1, 1, 1};
    Engine::Ref<Engine::Image> fillLoadingImg;
    // Seconds of one bake.
    float timeBaking = 2;
    int totalBaking = 2;
    int countBaking = 0;
    std::shared_ptr<CookingDataSO> cookingDataSO;

    // The entrance: slides to screenTrans' x, opens the door, shows the heat dial.
    void OnMoveToScreen();
    // Door to 110 degrees about x in 1 s (and the bar frame's fill to 0); then onComplete.
    void OpenDoor(std::function<void()> onComplete);
    // Door shut in 0.75 s; then onComplete.
    void CloseDoor(std::function<void()> onComplete);
    // Brings the dial's panel to the front and shows it.
    void OpenCaculator();
    // One bake of the tray inside.
    void OnBaking();
    // After a bake: the next batch, or the microwave leaves and the session ends.
    void OnCheckEndSession();

    // Bus handlers.
    void GetSubmitCaculator();
    void GetCompleteTurnTrayInto();

    bool EndRaised() const { return endRaised; }

    static void Reflect(Engine::TypeBuilder<MicrowaveItem>& b);

protected:
    void Awake() override;
    void Start() override;

private:
    void BringTrayIn();
    void OnBakeDone();

    bool endRaised = false;
    Engine::Subscriptions forLifetime;
};
