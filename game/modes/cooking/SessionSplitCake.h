#pragma once
// The third session of the cooking chain: the baked cakes stand on a big tray and a row of plates
// grows in around it; each cake is dragged onto a plate. A dragged cake that comes within 2 world
// units of free plates is taken at once by the nearest of them (the earlier on a tie); any plate
// takes any cake. When every cake has landed, the plates and the big tray leave (0.5 s later,
// 1.1 s) and the session raises OnEndSession once. Plates and cakes agree in number.
//
// Set in the template: listTrayEndPos (the plates), items (the cakes), mainTrayImg, subOutTrans
// (where each plate leaves to), mainOutTrans.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/modes/cooking/BakedCakeItem.h"
#include "game/shell/CookingDataSO.h"

class SessionSplitCake : public Engine::Component {
public:
    static constexpr float kReach = 2;

    std::vector<Engine::Ref<Engine::Image>> listTrayEndPos;
    std::vector<Engine::Ref<BakedCakeItem>> items;
    Engine::Ref<Engine::Image> mainTrayImg;
    std::vector<Engine::Ref<Engine::GameObject>> subOutTrans;
    Engine::Ref<Engine::GameObject> mainOutTrans;
    std::shared_ptr<CookingDataSO> dataSO;
    // Cakes landed.
    int countEndSession = 0;
    Engine::Vec3 startScale{1, 1, 1};
    float distance = 0;
    // Per plate: still free.
    std::vector<bool> curEmptyIdx;

    // Bus handlers.
    void GetComplete(BakedCakeItem* bakedCake, int idxTray);
    void GetDragCake(int idx, int endIdx);

    // The number of cakes dealt (plates, cakes and tray slots agree; the smallest counts).
    int CakeCount() const { return cakeCount; }
    bool EndRaised() const { return endRaised; }

    static void Reflect(Engine::TypeBuilder<SessionSplitCake>& b);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void Deal();
    void Leave();
    Engine::GameObject* Plate(size_t i) const;

    int cakeCount = 0;
    bool endRaised = false;
    Engine::Subscriptions whileShown;
};
