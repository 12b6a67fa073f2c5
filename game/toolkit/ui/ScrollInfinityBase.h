#pragma once
// An endless strip: a fixed set of item objects inside a masked area that drift slowly along the
// strip's axis and wrap around, so the strip never ends. A finger can push the strip along, or
// pull an item sideways out of it (see ScrollItemBase); on release the item goes back to its slot.
//
// The strip's children: "Mask" (holds the items, with an EventTrigger: presses between items push
// the strip), "Litmit point" (its anchored position is the wrap threshold) and "Block" (an input
// blocker, inactive after setup). Set in the template: itemPb (a template with a ScrollItemBase),
// itemCount, spacing (canvas units), velocity (world units per second), isAutoMove, initAwake.
//
// Callers instantiate a strip and call Setup at once (initAwake false in the template); after it,
// item i is child i of the mask. The auto-move routine runs on `mono` (the caller, usually the
// mode), so it stops when that component goes; it only holds a weak handle to the strip.
//
// Guards kept on purpose: while one item is out of the mask the strip neither moves nor takes
// other presses (a second finger), a wrap moves at most one item per child of the mask, and it
// reads the mask's real children, never a remembered count. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"

namespace Brix::UIExtend {

class ScrollItemBase;

class ScrollInfinityBase : public Engine::Component {
public:
    enum class State { MoveDefault = 0, MoveReverse = 1, Drag = 2, None = 3, Break = 4 };

    Engine::Ref<Engine::GameObject> maskTrans;
    Engine::Ref<Engine::EventTrigger> eventTrigger;
    Engine::Ref<Engine::GameObject> litmitPoint;
    Engine::Ref<Engine::GameObject> blockObj;
    Engine::TemplateRef itemPb;
    int itemCount = 0;
    int spacing = 0;
    float velocity = 1;
    bool isAutoMove = true;
    bool initAwake = false;
    State currentState = State::None;
    bool isInit = false;
    Engine::Vec2 lastPos;
    Engine::Ref<Engine::Component> mono;
    Engine::RoutineHandle autoMoveCorou;

    Engine::GameObject* MaskTrans() const { return maskTrans.Get(); }
    State CurrentState() const { return currentState; }
    void SetCurrentState(State state) { currentState = state; }

    // Builds the strip once: finds its named children, makes `count` items from itemPb under the
    // mask (named "0", "1", ...), lays them out and starts the auto-move on `host` (this strip
    // when null). A second call, or a count of 0 or less, does nothing.
    void Setup(int count, Engine::Component* host);
    // Lays the items out again in their mask order, the first at the top (or left) of the mask by
    // its scaled size, each next one after the one before it: for callers that size the items
    // after Setup (the puzzles assign the pictures then).
    void LayOut();
    // Restarts the drift (nothing when isAutoMove is false).
    void PlayAutoMove();
    // Stops the drift and sets the state None (nothing when isAutoMove is false).
    void StopAutoMove();

    // Adds delta world units to every item's position along the strip's axis.
    virtual void MoveDelta(float delta) = 0;
    // Sets the direction from a movement (world units) and wraps items that have left the mask.
    virtual void UpdateMoveDir(Engine::Vec2 currentVtDrag) = 0;
    virtual void Callback_OnPointerDown(Engine::PointerEventData& data);
    virtual void Callback_OnDrag(Engine::PointerEventData& data);
    virtual void Callback_OnPointerUp(Engine::PointerEventData& data);
    virtual void SetFirstPosition(Engine::GameObject* item) = 0;
    // Every frame: drift by frame time x velocity along the default direction, then wrap.
    virtual Engine::Routine AutoMoveIE();
    virtual void UpdateChild() = 0;
    virtual void SetItemAsLast(Engine::GameObject* item) = 0;
    virtual void SetItemAsFirst(Engine::GameObject* item) = 0;
    virtual bool IsVertical() const = 0;

    // The item that is out of the mask now, or null.
    ScrollItemBase* ItemOut() const;
    void SetItemOut(ScrollItemBase* item);
    // The items, in the mask's order (the one out of the mask is not among them).
    int MaskChildCount() const;

    // The pointer's world position (x, y) for an event of the event system.
    Engine::Vec2 PointerWorld(const Engine::PointerEventData& data) const;

    static void Reflect(Engine::TypeBuilder<ScrollInfinityBase>& b);

protected:
    void Awake() override;
    void OnDestroy() override;

    // One frame of drift: the movement along the axis for `seconds` of frame time.
    void AutoMoveStep(float seconds);
    // Where the first item goes when the strip is laid out again (anchored units).
    virtual Engine::Vec2 LeadingPosition(Engine::GameObject* item) const = 0;
    // The drift's movement for one frame (signed, world units).
    virtual Engine::Vec2 DriftFor(float seconds) const = 0;

    Engine::Subscriptions forLifetime;

private:
    Engine::Ref<ScrollItemBase> itemOut;
    bool maskPressed = false;
    int maskPointer = -1;
};

}  // namespace Brix::UIExtend
