#pragma once
// The first session of the cooking chain: moulds are dragged onto the tray's slots, then a
// piping bag creams every cake. While a mould is held every empty slot previews its cake (at
// half alpha); a mould let go within 1 world unit of empty slots fills the nearest (the earlier
// slot on a tie). When every fill has run, the flour fades out, the cake tops fade in and the
// piping bag bounces in; when every cake is creamed, moulds, bag and tray leave and the session
// raises OnEndSession once.
//
// It writes the cake record GameManager.IdxCakeItems (one entry per slot: the kind put there):
// emptied and filled with zeros when it starts, emptied again when it is destroyed.
//
// Set in the template: endPosCakeImgs (the slots; each slot's child 0 is its cake top, whose
// child 0 is its cream), cakeMoldPb (template name), cakeMoldZone (mould i is made under its
// child i), cakeZone, creamItem, flourImg, trayImg. The cake tops and creams start transparent
// (and the creams small) in the template.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/modes/cooking/CakeMoldItem.h"
#include "game/modes/cooking/CreamItem.h"
#include "game/shell/CookingDataSO.h"

class SessionCreateCake : public Engine::Component {
public:
    static constexpr float kReach = 1;

    std::vector<Engine::Ref<Engine::Image>> endPosCakeImgs;
    Engine::TemplateRef cakeMoldPb;
    Engine::Ref<Engine::GameObject> cakeMoldZone;
    Engine::Ref<Engine::GameObject> cakeZone;
    Engine::Ref<CreamItem> creamItem;
    Engine::Ref<Engine::Image> flourImg;
    Engine::Ref<Engine::Image> trayImg;

    float curDistance = -1;
    float distance = 0;
    // Moulds dropped on a slot.
    int countEndSession1 = 0;
    // Slots whose fill has run (the cream stage waits for all of them).
    int countFilled = 0;
    // Cakes creamed.
    int countEndSession2 = 0;
    std::shared_ptr<CookingDataSO> dataSO;
    // Per slot: still empty.
    std::vector<bool> curEmptyCake;
    // Cake tops of the filled slots, in filling order.
    std::vector<Engine::Ref<Engine::Image>> pieCakes;
    // The cream stage has begun.
    bool isEndSession1 = false;

    // Bus handlers.
    void GetBeginDragItem(CakeMoldItem* mold);
    void GetEndDragItem(CakeMoldItem* mold, int id);
    void GetCompleteCream(int idx);

    // The slot a mould released at world point `at` fills: the nearest empty one within reach,
    // the earlier on a tie; -1 for none.
    int FindSlot(Engine::Vec3 at);
    const std::vector<Engine::Ref<CakeMoldItem>>& Molds() const { return molds; }
    bool EndRaised() const { return endRaised; }

    static void Reflect(Engine::TypeBuilder<SessionCreateCake>& b);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CreateMolds();
    void FillSlot(int slot, CakeMoldItem* mold);
    void StartCreamStage();
    void Leave();
    Engine::Image* Slot(size_t i) const;
    static Engine::Image* ChildImage(Engine::Image* image);

    std::vector<Engine::Ref<CakeMoldItem>> molds;
    bool endRaised = false;
    Engine::Subscriptions forLifetime;
};
