/*
 * Decides what a finger on a strip item does: push the strip, pull the item out, or nothing more.
 * A press stops the drift and records the grab, the first drag that goes far enough picks a state,
 * and later drags act on it until the release restarts the drift or leaves the item waiting. That
 * state is kept in the strip, so the items of one strip share it, together with the record of
 * which item is out.
 */
#include "game/toolkit/ui/ScrollItemBase.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventTrigger.h"
#include "game/toolkit/ui/VerticalScrollInfinity.h"

namespace Brix::UIExtend {

ENGINE_REGISTER_TYPE(ScrollItemBase)

using State = ScrollInfinityBase::State;

void ScrollItemBase::Reflect(Engine::TypeBuilder<ScrollItemBase>& b) {
    b.Field("eventTrigger", &ScrollItemBase::eventTrigger)
        .Field("canBePulledOut", &ScrollItemBase::canBePulledOut)
        .Field("returnAfterUnselect", &ScrollItemBase::returnAfterUnselect)
        .Field("order", &ScrollItemBase::order);
}

void ScrollItemBase::OnDestroy() { forLifetime.Clear(); }

void ScrollItemBase::Init(int _order, ScrollInfinityBase* strip) {
    if (isInit) return;
    isInit = true;
    scrollInfinity = strip;
    order = _order;
    // Any other kind of strip is treated as horizontal.
    isVertical = dynamic_cast<VerticalScrollInfinity*>(strip) != nullptr;
    Setup(_order);
    if (Engine::EventTrigger* trigger = eventTrigger.Get()) {
        forLifetime.Listen(*trigger, Engine::EventTriggerType::PointerDown,
                           [this](Engine::PointerEventData& d) { Callback_OnPointerDown(d); });
        forLifetime.Listen(*trigger, Engine::EventTriggerType::Drag,
                           [this](Engine::PointerEventData& d) { Callback_OnDrag(d); });
        forLifetime.Listen(*trigger, Engine::EventTriggerType::PointerUp,
                           [this](Engine::PointerEventData& d) { Callback_OnPointerUp(d); });
    }
}

bool ScrollItemBase::CanTakePress() const {
    ScrollInfinityBase* strip = scrollInfinity.Get();
    return strip && !pressed && TakesInput() && !strip->ItemOut();
}

// Two items can be pressed by two fingers. Once one of them is pulled out, the other still has its
// pressed flag set, but its drags and release no longer steer the strip.
bool ScrollItemBase::HoldsPress() const {
    ScrollInfinityBase* strip = scrollInfinity.Get();
    if (!pressed || !strip) return false;
    ScrollItemBase* out = strip->ItemOut();
    return !out || out == this;
}

// With pulledOut false there is no dead zone: the first movement picks a push direction at once.
// Otherwise, on a vertical strip, (0.6, 3) gives Drag, (0.3, -0.8) gives MoveReverse and (0.3,
// 0.4) gives None, which leaves the decision to a later drag.
ScrollInfinityBase::State ScrollItemBase::DetectFirstAction(Engine::Vec2 v, bool vertical, bool pulledOut) {
    if (!pulledOut) {
        if (vertical) return v.y < 0 ? State::MoveReverse : State::MoveDefault;
        return v.x >= 0 ? State::MoveReverse : State::MoveDefault;
    }
    // The sideways test comes first, so a diagonal start pulls the item out.
    float across = vertical ? v.x : v.y;
    float along = vertical ? v.y : v.x;
    if (std::fabs(across) > deltaDetectDir) return State::Drag;
    if (std::fabs(along) > deltaDetectDir) {
        if (vertical) return along < 0 ? State::MoveReverse : State::MoveDefault;
        return along >= 0 ? State::MoveReverse : State::MoveDefault;
    }
    return State::None;
}

void ScrollItemBase::Callback_OnPointerDown(Engine::PointerEventData& data) {
    if (!CanTakePress()) return;
    ScrollInfinityBase* strip = scrollInfinity.Get();
    pressed = true;
    pressPointer = data.pointerId;
    strip->StopAutoMove();
    // A strip without drift keeps its last state; a new press starts undecided all the same.
    if (!strip->isAutoMove) strip->SetCurrentState(State::None);
    Engine::Vec3 here = GetGameObject()->Position();
    firstTouchPos = lastTouchPos = Engine::Vec3(strip->PointerWorld(data), here.z);
    // Added to the finger's position, this keeps the grabbed point under the finger: an item at x
    // 3 touched at x 2.5 stays 0.5 to its right.
    deltaVt = here - firstTouchPos;
}

void ScrollItemBase::Callback_OnDrag(Engine::PointerEventData& data) {
    if (data.pointerId != pressPointer || !HoldsPress()) return;
    ScrollInfinityBase* strip = scrollInfinity.Get();
    State state = strip->CurrentState();
    if (state == State::Break) return;
    Engine::Vec3 p(strip->PointerWorld(data), firstTouchPos.z);
    Engine::Vec3 q = lastTouchPos;
    lastTouchPos = p;
    switch (state) {
        case State::MoveDefault:
        case State::MoveReverse: {
            // Measured from the first touch, not the last event, so slow sideways drift adds up:
            // in steps of 0.5 the press breaks on the fifth, at 2.5.
            float across = isVertical ? p.x - firstTouchPos.x : p.y - firstTouchPos.y;
            if (canBePulledOut && std::fabs(across) > deltaBreak) {
                strip->SetCurrentState(State::Break);
                return;
            }
            Engine::Vec2 d = (p - q).XY();
            // The wrap check in here sees the positions before this event's movement, which
            // MoveDelta adds next.
            strip->UpdateMoveDir(d);
            strip->MoveDelta(isVertical ? d.y : d.x);
            return;
        }
        case State::Drag:
            if (strip->ItemOut() != this) return;
            OnDragOut();
            GetGameObject()->SetPosition(p + deltaVt);
            return;
        case State::None: {
            State next = DetectFirstAction((p - firstTouchPos).XY(), isVertical, canBePulledOut);
            strip->SetCurrentState(next);
            if (next == State::Drag) PullOut();
            return;
        }
        case State::Break: return;
    }
}

void ScrollItemBase::PullOut() {
    ScrollInfinityBase* strip = scrollInfinity.Get();
    OnStartDragOut();
    Engine::GameObject* go = GetGameObject();
    // Index and position have to be read before the item leaves the mask; SetItemBackToScroll
    // finds the slot again from these two.
    lastSibling = go->SiblingIndex();
    startDragPos = go->Position();
    go->SetParent(strip->GetGameObject(), true);
    strip->SetItemOut(this);
}

void ScrollItemBase::Callback_OnPointerUp(Engine::PointerEventData& data) {
    if (!pressed || data.pointerId != pressPointer) return;
    // HoldsPress reads the pressed flag, so it is asked before the flag is cleared. The flag is
    // cleared in either case, or the item could never take another press; if another item is out,
    // restarting the drift is left to that one.
    bool counts = HoldsPress();
    pressed = false;
    pressPointer = -1;
    if (!counts) return;
    ScrollInfinityBase* strip = scrollInfinity.Get();
    if (strip->CurrentState() != State::Drag || strip->ItemOut() != this) {
        strip->PlayAutoMove();
        return;
    }
    if (returnAfterUnselect) {
        SetItemBackToScroll();
        return;
    }
    // The item stays recorded as the one out, so the strip's other items refuse presses until
    // Continue.
    if (Engine::GameObject* block = strip->blockObj.Get()) block->SetActive(true);
    if (Engine::EventTrigger* trigger = eventTrigger.Get()) trigger->SetEnabled(false);
}

void ScrollItemBase::SetItemBackToScroll() {
    ScrollInfinityBase* strip = scrollInfinity.Get();
    if (!strip) return;
    Engine::GameObject* go = GetGameObject();
    if (Engine::GameObject* mask = strip->MaskTrans()) {
        go->SetParent(mask, true);
        go->SetSiblingIndex(lastSibling);
    }
    // The stored world position still fits the slot because the strip does not move while an item
    // is out. For the same reason the record is cleared before the drift restarts.
    go->SetPosition(startDragPos);
    if (strip->ItemOut() == this) strip->SetItemOut(nullptr);
    strip->PlayAutoMove();
}

void ScrollItemBase::Continue() {
    if (returnAfterUnselect) return;
    ScrollInfinityBase* strip = scrollInfinity.Get();
    if (!strip) return;
    if (Engine::GameObject* block = strip->blockObj.Get()) block->SetActive(false);
    if (Engine::EventTrigger* trigger = eventTrigger.Get()) trigger->SetEnabled(true);
    SetItemBackToScroll();
}

}  // namespace Brix::UIExtend
