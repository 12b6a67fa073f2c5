#pragma once
// An item of an endless strip (ScrollInfinityBase). Its press stops the strip; what the finger
// does next decides: moving along the strip pushes it, moving more than deltaDetectDir (0.5 world
// units) sideways first pulls the item out of the mask (it then follows the finger, keeping the
// grab offset), and a push that drifts more than deltaBreak (2.0) sideways breaks the press
// (the rest of it does nothing). On release a pulled-out item goes back to its slot (with
// returnAfterUnselect; otherwise it waits, with the strip blocked, until Continue()).
//
// Set in the template: eventTrigger (the item's pointer hub), canBePulledOut, returnAfterUnselect.
// A derived item registers its own listeners in Setup, so they run before the base's.
//
// An item takes a press only while TakesInput() holds and no other item of its strip is out;
// drags and the release of a press it did not take are ignored, so a drag begun on a child that
// has no press of its own (a lock button) never pulls the item out. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "game/toolkit/ui/ScrollInfinityBase.h"

namespace Brix::UIExtend {

class ScrollItemBase : public Engine::Component {
public:
    static constexpr float deltaDetectDir = 0.5f;  // world units
    static constexpr float deltaBreak = 2.0f;      // world units

    Engine::Ref<Engine::EventTrigger> eventTrigger;
    bool canBePulledOut = true;
    bool returnAfterUnselect = true;
    int order = 0;
    Engine::Ref<ScrollInfinityBase> scrollInfinity;
    int lastSibling = 0;
    Engine::Vec3 startDragPos;
    Engine::Vec3 firstTouchPos;
    Engine::Vec3 lastTouchPos;
    Engine::Vec3 deltaVt;
    bool isInit = false;
    bool isVertical = true;

    Engine::EventTrigger* EventTrigger() const { return eventTrigger.Get(); }
    Engine::GameObject* RectTrans() const { return GetGameObject(); }
    int Order() const { return order; }
    Engine::Vec3 StartDragPos() const { return startDragPos; }

    // Once: keeps the strip and order, calls Setup(order), then hooks the trigger's down, drag
    // and up. The strip must outlive the item (it owns it).
    void Init(int _order, ScrollInfinityBase* strip);
    // Puts a pulled-out item back under the mask at its old sibling index and world position and
    // restarts the strip's drift.
    void SetItemBackToScroll();
    // For items that stay where they were let go (returnAfterUnselect false): unblocks the strip
    // and puts the item back.
    void Continue();

    // The first drag frame's decision for a movement v (world units) since the press.
    static ScrollInfinityBase::State DetectFirstAction(Engine::Vec2 v, bool vertical, bool pulledOut);

    // Whether this item holds a press that still counts (no other item of the strip is out).
    bool HoldsPress() const;
    bool Pressed() const { return pressed; }
    // Whether the press this item took came from that pointer.
    bool PressedBy(int pointerId) const { return pressed && pressPointer == pointerId; }

    virtual void Setup(int _order) = 0;
    virtual void OnStartDragOut() {}
    virtual void OnDragOut() {}
    // False while the item must not be picked up (a derived item's lock).
    virtual bool TakesInput() const { return true; }

    virtual void Callback_OnPointerDown(Engine::PointerEventData& data);
    virtual void Callback_OnDrag(Engine::PointerEventData& data);
    virtual void Callback_OnPointerUp(Engine::PointerEventData& data);

    static void Reflect(Engine::TypeBuilder<ScrollItemBase>& b);

protected:
    void OnDestroy() override;
    // Whether a new press may be taken now.
    bool CanTakePress() const;

    Engine::Subscriptions forLifetime;

private:
    void PullOut();
    bool pressed = false;
    int pressPointer = -1;
};

}  // namespace Brix::UIExtend
