#pragma once
// The baking tray of the baking session. It holds the cake pictures of the tray slots made in
// cake creation, one batch at a time (the first half of the slots, then the rest), waits off
// screen, bounces in to its stand and is dragged into the microwave: within 1 world unit of its
// place inside the oven it is taken at once and raises OnTurnTrayIntoMicrowave. Released
// elsewhere it goes back to its stand. Drag events are ignored while it moves by itself.
//
// Set in the template (the tray inside the microwave, at its place there): items (the cake
// pictures, one per tray slot), starFx (may be absent), outTrans, startTrans, screenPos.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

class TrayItem : public Engine::Component,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler {
public:
    static constexpr float kReach = 1;
    // The colour the visible cakes are tinted towards while baking. Channels above 1 are kept as
    // authored; the renderer clamps them, so the pale unbaked cakes warm to their full colours.
    static constexpr Engine::Color kBakedTint{30, 33, 180, 1};

    std::vector<Engine::Ref<Engine::Image>> items;
    Engine::Ref<Engine::ParticleSystem> starFx;
    Engine::Ref<Engine::GameObject> outTrans;
    Engine::Ref<Engine::GameObject> startTrans;
    Engine::Ref<Engine::GameObject> screenPos;
    int siblingTray = 0;
    bool canDrag = true;
    float distance = 0;
    // Size of the first batch.
    int curIdx = 0;
    // Its place inside the microwave (world), recorded when created.
    Engine::Vec2 endPos;

    // Shows the first batch: picture i is pieSprites[IdxCakeItems[i]] for every tray slot i that
    // has a picture; the first half of them are shown. `sprites` (the unbaked cakes) is not
    // drawn: the batches follow the slots, not the number of cake kinds.
    void AssignItem(const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                    const std::vector<std::shared_ptr<Engine::Sprite>>& pieSprites);
    // Shows the second batch (pictures from curIdx on) and hides the first.
    void GetNextItem();
    // Bounces to screenPos in 1 s; then it can be dragged and onComplete (may be empty) runs.
    void OnMoveToScreen(std::function<void()> onComplete);
    // Out of the oven: down 5 world units in 0.5 s, then to outTrans' x in 0.5 s; then it can be
    // dragged, onComplete runs, and the tray waits at startTrans.
    void OnMoveOutScreen(std::function<void()> onComplete);
    // Tints the visible cakes towards kBakedTint over `time` seconds.
    void OnBaking(float time);
    // Taken by the oven: back inside the microwave and to its place in 0.5 s, then the sparkle
    // and OnTurnTrayIntoMicrowave.
    void OnSuccess();
    // Back to its stand in 1 s with the Incorrect sound.
    void OnTurnBack();

    Engine::GameObject* OutTrans() const { return outTrans.Get(); }
    // The number of tray slots with a picture (both batches).
    int SlotCount() const { return slotCount; }

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    static void Reflect(Engine::TypeBuilder<TrayItem>& b);

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowBatch(bool first);

    Engine::Ref<Engine::GameObject> startParent;
    int slotCount = 0;
    bool dragging = false;
};
