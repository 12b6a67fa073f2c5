/*
 * Lets a baked cake be dragged and settles where it ends up. During a drag each move raises
 * OnDragItem, and an OnVerifiedDistance answer can take the cake in mid-drag; OnSuccess then
 * clears canDrag, which makes the remaining drag events do nothing. A release with no answer runs
 * OnTurnBack instead. AssignItem has to come first, since it records the rest place and starts the
 * listening.
 */
#include "game/modes/cooking/BakedCakeItem.h"

#include "engine/tween/Tweens.h"
#include "game/modes/cooking/CookingShared.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(BakedCakeItem)

void BakedCakeItem::Reflect(Engine::TypeBuilder<BakedCakeItem>& b) {
    b.Field("moldImg", &BakedCakeItem::moldImg).Field("canDrag", &BakedCakeItem::canDrag);
}

void BakedCakeItem::AssignItem(int _id, Engine::Vec2 _endPos, std::shared_ptr<Engine::Sprite> _sprite) {
    id = _id;
    endPos = _endPos;
    startPos = GetGameObject()->Position().XY();
    if (!moldImg) moldImg = GetComponent<Engine::Image>();
    if (Engine::Image* image = moldImg.Get()) {
        image->SetSprite(std::move(_sprite));
        image->SetNativeSize();
    }
    // Emptied first so that dealing the cake again does not leave two handlers. OnDisable drops
    // the handler too, and AssignItem is what puts it back.
    whileEnabled.Clear();
    whileEnabled.Listen(EventManager::OnVerifiedDistance, this, &BakedCakeItem::GetVerifiedDistance);
}

void BakedCakeItem::OnDisable() { whileEnabled.Clear(); }

void BakedCakeItem::OnBeginDrag(Engine::PointerEventData&) {
    // Latched for the whole gesture: a drag begun while the cake glides back stays ignored even if
    // the cake arrives before the release.
    dragging = canDrag;
    if (!dragging) return;
    Cooking::PlaySfx(SfxOtherType::Click);
    GetGameObject()->SetAsLastSibling();
}

void BakedCakeItem::OnDrag(Engine::PointerEventData&) {
    if (!dragging || !canDrag) return;
    if (GameManager* game = GameManager::instance.Get()) game->GetCurrentPosition(GetGameObject());
    // Raised after the move, so handlers see the cake's new position.
    EventManager::OnDragItem.Invoke(id, idxTray);
}

void BakedCakeItem::OnEndDrag(Engine::PointerEventData&) {
    bool wasDragging = dragging;
    dragging = false;
    if (wasDragging && canDrag) OnTurnBack();
}

void BakedCakeItem::GetVerifiedDistance(int idx, int _idxTray, Engine::Vec2 _endPos) {
    // A cake that has its plate takes no second one.
    if (idx != id || placed) return;
    placed = true;
    idxTray = _idxTray;
    endPos = _endPos;
    OnSuccess();
}

void BakedCakeItem::OnSuccess() {
    canDrag = false;
    Engine::GameObject* go = GetGameObject();
    Engine::Tweens::Scale(go, go->LocalScale() + Engine::Vec3{0.3f, 0.3f, 0.3f}, 0.5f);
    Engine::Ref<BakedCakeItem> self = this;
    // Only x and y come from the plate; the cake keeps its own z.
    Engine::Tweens::Jump(go, Engine::Vec3(endPos, go->Position().z), 1, 1, 0.5f).OnComplete([self] {
        BakedCakeItem* cake = self.Get();
        if (!cake) return;
        Cooking::PlaySfx(SfxOtherType::Correct);
        EventManager::OnTurnPieIntoTray.Invoke(cake, cake->idxTray);
    });
}

void BakedCakeItem::OnTurnBack() {
    canDrag = false;
    Cooking::PlaySfx(SfxOtherType::Incorrect);
    Engine::GameObject* go = GetGameObject();
    Engine::Ref<BakedCakeItem> self = this;
    Engine::Tweens::Move(go, Engine::Vec3(startPos, go->Position().z), 0.5f).OnComplete([self] {
        if (BakedCakeItem* cake = self.Get()) cake->canDrag = true;
    });
}
