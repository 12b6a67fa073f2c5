/*
 * Turns a drag into a chain of tweens: OnDrag tests the slots, a hit moves the bag onto the slot,
 * the squeeze plays, and the bag returns while OnCompleteCream is raised. canDrag is the lock
 * shared by these steps, cleared when the bag starts moving by itself and set when it is back at
 * rest. Slots must be added with AssignItem before a drag can find one.
 */
#include "game/modes/cooking/CreamItem.h"

#include "engine/tween/Tweens.h"
#include "game/modes/cooking/CookingShared.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(CreamItem)

void CreamItem::Reflect(Engine::TypeBuilder<CreamItem>& b) {
    b.Field("startTrans", &CreamItem::startTrans)
        .Field("endTrans", &CreamItem::endTrans)
        .Field("creamAnimation", &CreamItem::creamAnimation)
        .Field("canDrag", &CreamItem::canDrag);
}

void CreamItem::Awake() {
    if (Engine::GameObject* start = startTrans.Get()) GetGameObject()->SetPosition(start->Position());
    // The rest point is where OnMoveToStart returns to, in both x and y. MoveToScreen changes x
    // alone, so the bag keeps the height of startTrans until its first return.
    if (Engine::GameObject* end = endTrans.Get()) startPos = end->Position().XY();
    if (CreamAnimation* anim = creamAnimation.Get()) anim->PlayIdle();
}

void CreamItem::AssignItem(Engine::Vec2 _endPos) {
    // The two lists grow together: index i is the same slot in both, and it is the number
    // OnCompleteCream reports.
    listEndPos.push_back(_endPos);
    emptyIdx.push_back(true);
}

void CreamItem::MoveToScreen(std::function<void()> onComplete) {
    canDrag = false;
    Engine::GameObject* end = endTrans.Get();
    float x = end ? end->Position().x : GetGameObject()->Position().x;
    Engine::Ref<CreamItem> self = this;
    Engine::Tweens::MoveX(GetGameObject(), x, 1).SetEase(Engine::Ease::OutBounce).OnComplete([self, onComplete] {
        if (CreamItem* bag = self.Get()) bag->canDrag = true;
        if (onComplete) onComplete();
    });
}

void CreamItem::OnBeginDrag(Engine::PointerEventData&) {}

void CreamItem::OnDrag(Engine::PointerEventData&) {
    if (!canDrag) return;
    if (GameManager* game = GameManager::instance.Get()) game->GetCurrentPosition(GetGameObject());
    OnCompareWithDestination(nullptr);
}

void CreamItem::OnEndDrag(Engine::PointerEventData&) {
    // While the bag is piping, canDrag is clear, so letting go then does not start a second move
    // that would compete with the running one.
    if (canDrag) OnMoveToStart(nullptr);
}

// Example for kReach 1: with creamless slots at x 0 and 1.5 on one line and the bag at x 0.9, the
// distances are 0.9 and 0.6, and slot 0 is taken although slot 1 is nearer.
bool CreamItem::OnCompareWithDestination(std::function<void()> onComplete) {
    Engine::GameObject* go = GetGameObject();
    for (size_t i = 0; i < listEndPos.size() && i < emptyIdx.size(); ++i) {
        if (!emptyIdx[i]) continue;
        distance = Engine::Vec2::Distance(go->Position().XY(), listEndPos[i]);
        if (distance > kReach) continue;
        // The first creamless slot in order, not the nearest: the bag creams as it passes.
        canDrag = false;
        // Marked when the move begins, not when the cream is on, so a further call during the move
        // cannot take the same slot again.
        emptyIdx[i] = false;
        int slot = static_cast<int>(i);
        Engine::Ref<CreamItem> self = this;
        Engine::Tweens::Move(go, Engine::Vec3(listEndPos[i], go->Position().z), 0.5f)
            .OnComplete([self, slot, onComplete] {
                CreamItem* bag = self.Get();
                if (!bag) return;
                Cooking::PlaySfx(SfxOtherType::FillCake);
                auto done = [self, slot, onComplete] {
                    // The return is started before the event, so listeners run while the bag is
                    // still travelling and locked, about 0.5 s before it can be dragged again.
                    if (CreamItem* b = self.Get()) b->OnMoveToStart(nullptr);
                    EventManager::OnCompleteCream.Invoke(slot);
                    if (onComplete) onComplete();
                };
                // Without an animation the slot is completed at once, so the session does not wait
                // for a squeeze that cannot play.
                if (CreamAnimation* anim = bag->creamAnimation.Get()) anim->PlayRun(done);
                else done();
            });
        return true;
    }
    return false;
}

void CreamItem::OnMoveToStart(std::function<void()> onComplete) {
    canDrag = false;
    Engine::GameObject* go = GetGameObject();
    Engine::Ref<CreamItem> self = this;
    Engine::Tweens::Move(go, Engine::Vec3(startPos, go->Position().z), 0.5f).OnComplete([self, onComplete] {
        if (CreamItem* bag = self.Get()) bag->canDrag = true;
        if (onComplete) onComplete();
    });
}
