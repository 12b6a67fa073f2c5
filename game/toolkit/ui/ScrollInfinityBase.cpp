/*
 * Builds an endless strip from copies of one item template and moves it by a per-frame drift or by
 * the pointer. Setup finds the parts, fills the mask, listens to the pointer and starts the drift;
 * a press stops the drift, drags move the strip and the release starts the drift again. Both kinds
 * of movement go through MoveDelta and UpdateMoveDir, which a derived class supplies along with
 * the placing of items. While itemOut is set, presses and drags are ignored and the drift does not
 * start.
 */
#include "game/toolkit/ui/ScrollInfinityBase.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/ui/EventTrigger.h"
#include "game/toolkit/ui/ScrollItemBase.h"

namespace Brix::UIExtend {

ENGINE_REGISTER_TYPE(ScrollInfinityBase)

void ScrollInfinityBase::Reflect(Engine::TypeBuilder<ScrollInfinityBase>& b) {
    b.Field("maskTrans", &ScrollInfinityBase::maskTrans)
        .Field("eventTrigger", &ScrollInfinityBase::eventTrigger)
        .Field("litmitPoint", &ScrollInfinityBase::litmitPoint)
        .Field("blockObj", &ScrollInfinityBase::blockObj)
        .Field("itemPb", &ScrollInfinityBase::itemPb)
        .Field("itemCount", &ScrollInfinityBase::itemCount)
        .Field("spacing", &ScrollInfinityBase::spacing)
        .Field("velocity", &ScrollInfinityBase::velocity)
        .Field("isAutoMove", &ScrollInfinityBase::isAutoMove)
        .Field("initAwake", &ScrollInfinityBase::initAwake)
        .Field("currentState", &ScrollInfinityBase::currentState);
}

void ScrollInfinityBase::Awake() {
    // Without initAwake no items are made until a caller runs Setup.
    if (initAwake) Setup(itemCount, this);
}

void ScrollInfinityBase::OnDestroy() {
    // The listeners hold a bare this, so they must go with the strip.
    forLifetime.Clear();
    // The drift may be running on another component, which can outlive the strip.
    GetWorld().Routines().Stop(autoMoveCorou);
}

void ScrollInfinityBase::Setup(int count, Engine::Component* host) {
    if (isInit) return;
    if (count <= 0) {
        Engine::Log::Warning("An endless strip needs at least one item; " + GetGameObject()->Name() + " stays empty");
        return;
    }
    // Set before the parts are looked up, so a strip with a part missing is not tried again; a
    // count of 0 or less returns earlier and leaves a later call free to succeed.
    isInit = true;
    Engine::GameObject* root = GetGameObject();
    // The parts are found by name and replace what the scene fields held.
    Engine::GameObject* mask = root->Find("Mask");
    maskTrans = mask;
    eventTrigger = mask ? mask->GetComponent<Engine::EventTrigger>() : nullptr;
    litmitPoint = root->Find("Litmit point");
    blockObj = root->Find("Block");
    if (blockObj) blockObj->SetActive(false);
    if (!mask || !litmitPoint) {
        Engine::Log::Error("An endless strip needs the children \"Mask\" and \"Litmit point\": " + root->Name());
        return;
    }
    // Must be set before PlayAutoMove, which starts the drift on this component.
    mono = host ? host : this;
    currentState = State::None;
    itemCount = count;

    Engine::GameObject* prototype = itemPb.Get();
    if (!prototype) {
        Engine::Log::Error("An endless strip has no item template: " + root->Name());
        return;
    }
    for (int i = 0; i < itemCount; ++i) {
        Engine::GameObject* go = GetWorld().Instantiate(*prototype, mask);
        go->SetName(std::to_string(i));
        auto* item = go->GetComponent<ScrollItemBase>();
        if (item) item->Init(i, this);
        // Item 0 is placed against the mask, each later one against its predecessor.
        if (i == 0) SetFirstPosition(go);
        else SetItemAsLast(go);
    }
    if (auto* trigger = eventTrigger.Get()) {
        forLifetime.Listen(*trigger, Engine::EventTriggerType::PointerDown,
                           [this](Engine::PointerEventData& d) { Callback_OnPointerDown(d); });
        forLifetime.Listen(*trigger, Engine::EventTriggerType::Drag,
                           [this](Engine::PointerEventData& d) { Callback_OnDrag(d); });
        forLifetime.Listen(*trigger, Engine::EventTriggerType::PointerUp,
                           [this](Engine::PointerEventData& d) { Callback_OnPointerUp(d); });
    }
    PlayAutoMove();
}

void ScrollInfinityBase::LayOut() {
    Engine::GameObject* mask = maskTrans.Get();
    if (!mask || mask->ChildCount() == 0) return;
    // The first goes to the end at its new place, so every other item, moved to the end in turn,
    // follows one that is already placed; the order comes out unchanged.
    Engine::GameObject* first = mask->Child(0);
    first->SetAnchoredPosition(LeadingPosition(first));
    first->SetAsLastSibling();
    // With children A B C, the move of A above gives B C A; the loop then gives C A B and A B C.
    for (size_t i = 1; i < mask->ChildCount(); ++i) SetItemAsLast(mask->Child(0));
}

void ScrollInfinityBase::PlayAutoMove() {
    if (!isAutoMove) return;
    // Stopping the old routine first keeps a second call from doubling the drift's speed.
    GetWorld().Routines().Stop(autoMoveCorou);
    autoMoveCorou = {};
    // The drift must not run while an item is out: the mask holds one child fewer then.
    if (ItemOut()) return;
    if (Engine::Component* host = mono.Get()) autoMoveCorou = host->StartRoutine(AutoMoveIE());
}

void ScrollInfinityBase::StopAutoMove() {
    if (!isAutoMove) return;
    currentState = State::None;
    GetWorld().Routines().Stop(autoMoveCorou);
    autoMoveCorou = {};
}

Engine::Routine ScrollInfinityBase::AutoMoveIE() {
    // The routine runs on another component; it reaches the strip only through a weak handle.
    Engine::Ref<ScrollInfinityBase> self(this);
    while (true) {
        ScrollInfinityBase* strip = self.Get();
        if (!strip) co_return;
        strip->AutoMoveStep(strip->GetWorld().GetTime().deltaTime);
        co_await Engine::NextFrame();
    }
}

void ScrollInfinityBase::AutoMoveStep(float seconds) {
    Engine::Vec2 drift = DriftFor(seconds);
    // With velocity 2, a frame of 0.02 seconds drifts a horizontal strip by -0.04 world units.
    // Moving comes first, so an item carried past the limit wraps in the same frame.
    MoveDelta(IsVertical() ? drift.y : drift.x);
    UpdateMoveDir(drift);
}

ScrollItemBase* ScrollInfinityBase::ItemOut() const { return itemOut.Get(); }

void ScrollInfinityBase::SetItemOut(ScrollItemBase* item) { itemOut = item; }

int ScrollInfinityBase::MaskChildCount() const {
    Engine::GameObject* mask = maskTrans.Get();
    return mask ? static_cast<int>(mask->ChildCount()) : 0;
}

Engine::Vec2 ScrollInfinityBase::PointerWorld(const Engine::PointerEventData& data) const {
    return Engine::ScreenMapping::Of(GetWorld()).ScreenToWorld(data.position).XY();
}

void ScrollInfinityBase::Callback_OnPointerDown(Engine::PointerEventData& data) {
    // The first pointer down owns the strip until its own release; further fingers are ignored.
    if (ItemOut() || maskPressed) return;
    maskPressed = true;
    maskPointer = data.pointerId;
    StopAutoMove();
    lastPos = PointerWorld(data);
}

void ScrollInfinityBase::Callback_OnDrag(Engine::PointerEventData& data) {
    if (!maskPressed || data.pointerId != maskPointer || ItemOut()) return;
    Engine::Vec2 p = PointerWorld(data);
    // Measured from the last event, not from the press: pointer x of 1.0, 1.2 and 1.5 moves a
    // horizontal strip by 0.2 and then 0.3.
    Engine::Vec2 v = p - lastPos;
    lastPos = p;
    // Wrapping here sees the positions left by the previous movement.
    UpdateMoveDir(v);
    MoveDelta(IsVertical() ? v.y : v.x);
}

void ScrollInfinityBase::Callback_OnPointerUp(Engine::PointerEventData& data) {
    if (!maskPressed || data.pointerId != maskPointer) return;
    // Cleared before the item test, so that a release with an item out does not leave the strip
    // held.
    maskPressed = false;
    maskPointer = -1;
    if (ItemOut()) return;
    PlayAutoMove();
}

}  // namespace Brix::UIExtend
