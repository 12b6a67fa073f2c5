/*
 * Lets a dish be dragged to a guest without deciding itself whether it has arrived: the drag is
 * announced through OnDragItem, and an OnVerifiedDistance with this dish's id serves it. A release
 * before that raises OnFeedWrong and sends the dish back. While dragged it hangs under dragParent,
 * so its home is kept as startParent plus a local position. The AssignItem with the sprites must
 * run first, since it sets both parents and subscribes to the answer.
 */
#include "game/modes/cooking/ItemSession4.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(ItemSession4)

void ItemSession4::Reflect(Engine::TypeBuilder<ItemSession4>& b) {
    b.Field("trayImg", &ItemSession4::trayImg)
        .Field("cakeImg", &ItemSession4::cakeImg)
        .Field("canDrag", &ItemSession4::canDrag);
}

void ItemSession4::AssignItem(int _id, int _idxCharacter, std::shared_ptr<Engine::Sprite> _traySprite,
                              std::shared_ptr<Engine::Sprite> _cakeSprite) {
    id = _id;
    idxCharacter = _idxCharacter;
    Engine::GameObject* go = GetGameObject();
    startParent = go->Parent();
    GUIManager* gui = GUIManager::instance.Get();
    Engine::Canvas* canvas = gui ? gui->canvas.Get() : nullptr;
    // Without a GUI canvas the grandparent is used; if that is missing too, OnBeginDrag leaves the
    // dish under its present parent.
    dragParent = canvas ? canvas->GetGameObject() : (go->Parent() ? go->Parent()->Parent() : nullptr);
    startPos = go->LocalPosition();
    if (Engine::Image* tray = trayImg.Get()) {
        tray->SetSprite(std::move(_traySprite));
        tray->SetNativeSize();
    }
    if (Engine::Image* cake = cakeImg.Get()) {
        cake->SetSprite(std::move(_cakeSprite));
        cake->SetNativeSize();
    }
    // Cleared first, so that assigning the dish again does not leave two subscriptions. OnDisable
    // drops the subscription, and this is where it is made anew.
    whileEnabled.Clear();
    whileEnabled.Listen(EventManager::OnVerifiedDistance, this, &ItemSession4::GetVerifiedDistance);
}

void ItemSession4::AssignItem(Engine::Vec2 _endPos) {
    endPos = _endPos;
    // The parent must be restored before startPos is read, because a local position has meaning
    // only under the parent it was measured in.
    if (Engine::GameObject* parent = startParent.Get()) GetGameObject()->SetParent(parent);
    startPos = GetGameObject()->LocalPosition();
}

void ItemSession4::OnDisable() { whileEnabled.Clear(); }

void ItemSession4::Follow() {
    if (GameManager* game = GameManager::instance.Get()) game->GetCurrentPosition(GetGameObject());
}

void ItemSession4::OnBeginDrag(Engine::PointerEventData&) {
    // Decided once per drag: a drag begun while the dish is still gliding back stays ignored to
    // its end, even if canDrag is set again on the way.
    dragging = canDrag && !served;
    if (!dragging) return;
    if (Engine::GameObject* parent = dragParent.Get()) GetGameObject()->SetParent(parent);
    Follow();
    // Read after Follow, so this is where the dish was once the drag had taken hold, not its
    // resting place. OnTurnBack glides to this point and then sets the exact startPos.
    startDragPos = GetGameObject()->Position().XY();
}

void ItemSession4::OnDrag(Engine::PointerEventData&) {
    if (!dragging || !canDrag) return;
    Follow();
    // If a listener answers during this call, OnSuccess clears canDrag and the following drag
    // events do nothing.
    EventManager::OnDragItem.Invoke(id, idxCharacter);
}

void ItemSession4::OnEndDrag(Engine::PointerEventData&) {
    bool wasDragging = dragging;
    dragging = false;
    // A dish served in mid-drag has canDrag clear, so releasing it neither reports a wrong feed
    // nor starts a return against the move to the guest.
    if (!wasDragging || !canDrag) return;
    EventManager::OnFeedWrong.Invoke(GetGameObject()->Position().XY());
    OnTurnBack();
}

void ItemSession4::GetVerifiedDistance(int idx, int _idxCharacter, Engine::Vec2 _endPos) {
    // A dish that has been given to a guest is not given to another.
    if (idx != id || served) return;
    served = true;
    // The guest named in the answer replaces the one given at assignment, and it is the one
    // OnCompleteFeed reports.
    idxCharacter = _idxCharacter;
    endPos = _endPos;
    OnSuccess(nullptr);
}

void ItemSession4::OnSuccess(std::function<void()> onComplete) {
    canDrag = false;
    Engine::GameObject* go = GetGameObject();
    // Shrinking and moving both take 0.5 s, so the dish reaches the guest just as it gets to its
    // smallest size.
    Engine::Tweens::Scale(go, 0.2f, 0.5f);
    Engine::Ref<ItemSession4> self = this;
    Engine::Tweens::Move(go, Engine::Vec3(endPos, go->Position().z), 0.5f).OnComplete([self, onComplete] {
        ItemSession4* dish = self.Get();
        if (!dish) return;
        EventManager::OnCompleteFeed.Invoke(dish->idxCharacter);
        // Back under its own session, so that it goes with the mode instead of staying on the
        // GUI canvas.
        if (Engine::GameObject* parent = dish->startParent.Get()) dish->GetGameObject()->SetParent(parent);
        // Comes after the event and the change of parent; deactivating also ends the subscription
        // through OnDisable.
        dish->GetGameObject()->SetActive(false);
        if (onComplete) onComplete();
    });
}

void ItemSession4::OnTurnBack() {
    canDrag = false;
    Engine::GameObject* go = GetGameObject();
    Engine::Ref<ItemSession4> self = this;
    Engine::Tweens::Move(go, Engine::Vec3(startDragPos, go->Position().z), 0.5f).OnComplete([self] {
        ItemSession4* dish = self.Get();
        if (!dish) return;
        // The parent goes first: startPos is local to startParent and would put the dish elsewhere
        // under dragParent. Dragging is allowed again once both are restored.
        if (Engine::GameObject* parent = dish->startParent.Get()) dish->GetGameObject()->SetParent(parent);
        dish->GetGameObject()->SetLocalPosition(dish->startPos);
        dish->canDrag = true;
    });
}
