#pragma once
// The cream piping bag of the cake-creation session. It waits off screen at startTrans, bounces
// in to endTrans, and is dragged over the cakes: the first slot, in slot order, still without
// cream and within 1 world unit of the bag is piped at once (the finger need not let go) - the
// bag moves onto it, squeezes (CreamAnimation run), goes back to its rest point and raises
// OnCompleteCream(slot index). Released away from every cake, it goes back to its rest point.
// Drag events are ignored while it moves by itself (canDrag clear).
//
// Set in the template: startTrans, endTrans, creamAnimation.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"
#include "game/modes/cooking/CreamAnimation.h"

class CreamItem : public Engine::Component,
                  public Engine::IBeginDragHandler,
                  public Engine::IDragHandler,
                  public Engine::IEndDragHandler {
public:
    static constexpr float kReach = 1;

    Engine::Ref<Engine::GameObject> startTrans;
    Engine::Ref<Engine::GameObject> endTrans;
    Engine::Ref<CreamAnimation> creamAnimation;
    bool canDrag = true;
    // Distance to the slot last compared (world units).
    float distance = 0;
    // World rest point on screen (endTrans' position when created).
    Engine::Vec2 startPos;
    // Per slot: still without cream.
    std::vector<bool> emptyIdx;
    // Slot positions, world units, in slot order.
    std::vector<Engine::Vec2> listEndPos;

    // Adds a slot to pipe.
    void AssignItem(Engine::Vec2 _endPos);
    // Bounces in to endTrans' x in 1 s; then it can be dragged and onComplete (may be empty) runs.
    void MoveToScreen(std::function<void()> onComplete);
    // Pipes the first creamless slot in reach, if any (see the header). onComplete runs after
    // OnCompleteCream was raised (may be empty). True when a slot was taken.
    bool OnCompareWithDestination(std::function<void()> onComplete);
    // Back to the rest point in 0.5 s, then it can be dragged again; onComplete may be empty.
    void OnMoveToStart(std::function<void()> onComplete);

    Engine::GameObject* StartTrans() const { return startTrans.Get(); }

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    static void Reflect(Engine::TypeBuilder<CreamItem>& b);

protected:
    void Awake() override;
};
