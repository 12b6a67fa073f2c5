/*
 * Carries a cake mould from its row to a slot and back. The drag handlers just move it and raise
 * events; the listener decides by calling OnSuccess or OnTurnBack. OnSuccess chains a flight, a
 * sparkle, a wait and then OnTurnBack, with canDrag clear all the way: 0.3 s, 1 s and 0.5 s, so
 * about 1.8 s before it can be dragged again. AssignItem must run while the mould is at rest,
 * since it records the place to return to.
 */
#include "game/modes/cooking/CakeMoldItem.h"

#include "engine/tween/Tweens.h"
#include "game/modes/cooking/CookingShared.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(CakeMoldItem)

void CakeMoldItem::Reflect(Engine::TypeBuilder<CakeMoldItem>& b) {
    b.Field("starFx", &CakeMoldItem::starFx).Field("id", &CakeMoldItem::id).Field("canDrag", &CakeMoldItem::canDrag);
}

void CakeMoldItem::AssignItem(int _id, std::shared_ptr<Engine::Sprite> _cakeSprite,
                              std::shared_ptr<Engine::Sprite> _moldSprite,
                              std::shared_ptr<Engine::Sprite> _pieBakedSprite,
                              std::shared_ptr<Engine::Sprite> _pieSprite) {
    id = _id;
    cakeSprite = std::move(_cakeSprite);
    pieBakedSprite = std::move(_pieBakedSprite);
    pieSprite = std::move(_pieSprite);
    startPos = GetGameObject()->LocalPosition().XY();
    moldImg = GetComponent<Engine::Image>();
    if (Engine::Image* image = moldImg.Get()) {
        image->SetSprite(std::move(_moldSprite));
        image->SetNativeSize();
    }
}

void CakeMoldItem::OnBeginDrag(Engine::PointerEventData&) {
    dragging = canDrag;
    if (!dragging) return;
    Cooking::PlaySfx(SfxOtherType::Click);
    EventManager::OnCakeMoldBeginDrag.Invoke(this);
}

void CakeMoldItem::OnDrag(Engine::PointerEventData&) {
    if (!dragging || !canDrag) return;
    if (GameManager* game = GameManager::instance.Get()) game->GetCurrentPosition(GetGameObject());
}

void CakeMoldItem::OnEndDrag(Engine::PointerEventData&) {
    bool wasDragging = dragging;
    dragging = false;
    if (!wasDragging || !canDrag) return;
    EventManager::OnCakeMoldEndDrag.Invoke(this, id);
}

void CakeMoldItem::OnSuccess(Engine::Vec2 endPos, std::function<void()> onCompleteCreate) {
    canDrag = false;
    Engine::GameObject* go = GetGameObject();
    startParent = go->Parent();
    // Above the mould row and the tray while it fills the slot.
    Engine::GameObject* row = startParent ? startParent->Parent() : nullptr;
    // Two levels above the cell that holds the mould; where the row has no parent the row itself
    // is used, and with no row the mould stays where it is.
    Engine::GameObject* above = row && row->Parent() ? row->Parent() : row;
    if (above) go->SetParent(above);
    Engine::Ref<CakeMoldItem> self = this;
    Engine::Tweens::Move(go, Engine::Vec3(endPos, go->Position().z), 0.3f).OnComplete([self, onCompleteCreate] {
        CakeMoldItem* mold = self.Get();
        if (!mold) return;
        Engine::GameObject* at = mold->GetGameObject();
        mold->isCompleteCreate = true;
        if (Engine::ParticleSystem* fx = mold->starFx.Get()) {
            Engine::GameObject* fxObject = fx->GetGameObject();
            // Placed beside the mould, not under it, so the sparkle stays at the slot when the
            // mould flies home.
            if (at->Parent()) fxObject->SetParent(at->Parent());
            fxObject->SetPosition(at->Position());
            fxObject->SetActive(true);
            GUIManager::PlayEffect(fx);
        }
        Cooking::PlaySfx(SfxOtherType::Lighting);
        Engine::Tweens::DelayedCall(
            1,
            [self, onCompleteCreate] {
                // Runs before the mould is looked up again, because the callback may destroy it.
                if (onCompleteCreate) onCompleteCreate();
                CakeMoldItem* m = self.Get();
                if (!m) return;
                // startPos is local to this cell, so the parent is put back before OnTurnBack
                // moves to it.
                if (Engine::GameObject* parent = m->startParent.Get()) m->GetGameObject()->SetParent(parent);
                m->OnTurnBack(nullptr);
            },
            mold);
    });
}

void CakeMoldItem::OnTurnBack(std::function<void()> onCompleteTurnBack) {
    canDrag = false;
    Engine::Ref<CakeMoldItem> self = this;
    // Local z is set to 0, as startPos holds just x and y.
    Engine::Tweens::LocalMove(GetGameObject(), Engine::Vec3(startPos, 0), 0.5f).OnComplete([self, onCompleteTurnBack] {
        if (onCompleteTurnBack) onCompleteTurnBack();
        if (CakeMoldItem* mold = self.Get()) mold->canDrag = true;
    });
}
