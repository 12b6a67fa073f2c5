/*
 * Moves the baking tray between its waiting place, its stand and the oven, and swaps which half of
 * its pictures is visible. Awake and Start record the oven place and lift the tray out of it;
 * OnMoveToScreen brings it to the stand, a drag ends in OnSuccess or OnTurnBack, and
 * OnMoveOutScreen takes it away again. canDrag is the shared lock: each of these moves clears it
 * first, and pointer events do not move the tray while it is false.
 */
#include "game/modes/cooking/TrayItem.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/modes/cooking/CookingShared.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(TrayItem)

void TrayItem::Reflect(Engine::TypeBuilder<TrayItem>& b) {
    b.Field("items", &TrayItem::items)
        .Field("starFx", &TrayItem::starFx)
        .Field("outTrans", &TrayItem::outTrans)
        .Field("startTrans", &TrayItem::startTrans)
        .Field("screenPos", &TrayItem::screenPos)
        .Field("canDrag", &TrayItem::canDrag);
}

// Has to happen before Start, which changes both parent and position: these two values are the way
// back that OnSuccess uses.
void TrayItem::Awake() {
    endPos = GetGameObject()->Position().XY();
    startParent = GetGameObject()->Parent();
}

void TrayItem::Start() {
    Engine::GameObject* go = GetGameObject();
    // Read under the original parent, before the move one level up, since OnSuccess puts the tray
    // back there at this index.
    siblingTray = go->SiblingIndex();
    if (go->Parent() && go->Parent()->Parent()) go->SetParent(go->Parent()->Parent());
    if (Engine::GameObject* start = startTrans.Get()) go->SetPosition(start->Position());
}

void TrayItem::AssignItem(const std::vector<std::shared_ptr<Engine::Sprite>>&,
                          const std::vector<std::shared_ptr<Engine::Sprite>>& pieSprites) {
    const std::vector<int>& cakes = Cooking::IdxCakeItems();
    // One picture per tray slot, however many kinds of cake there are.
    slotCount = static_cast<int>(std::min(items.size(), cakes.size()));
    // Integer halving: 5 slots give curIdx 2, so pictures 0 and 1 come first and 2 to 4 second.
    // With a single slot the first batch is empty.
    curIdx = slotCount / 2;
    for (size_t i = 0; i < items.size(); ++i) {
        Engine::Image* image = items[i].Get();
        if (!image) continue;
        if (static_cast<int>(i) < slotCount) {
            image->SetSprite(Cooking::SpriteAt(pieSprites, cakes[i]));
            image->SetNativeSize();
        }
    }
    // Comes after the sprites are set, because ShowBatch hides a picture that has none.
    ShowBatch(true);
}

void TrayItem::ShowBatch(bool first) {
    for (size_t i = 0; i < items.size(); ++i) {
        Engine::Image* image = items[i].Get();
        if (!image) continue;
        int k = static_cast<int>(i);
        bool shown = k < slotCount && image->GetSprite() && (first ? k < curIdx : k >= curIdx);
        image->GetGameObject()->SetActive(shown);
    }
}

void TrayItem::GetNextItem() { ShowBatch(false); }

void TrayItem::OnMoveToScreen(std::function<void()> onComplete) {
    canDrag = false;
    Engine::GameObject* go = GetGameObject();
    Engine::Vec3 to = screenPos ? screenPos->Position() : go->Position();
    Engine::Ref<TrayItem> self = this;
    Engine::Tweens::Move(go, to, 1).SetEase(Engine::Ease::OutBounce).OnComplete([self, onComplete] {
        // Unlocked before the callback, so that onComplete can lock the tray again and have it
        // last.
        if (TrayItem* tray = self.Get()) tray->canDrag = true;
        if (onComplete) onComplete();
    });
}

void TrayItem::OnMoveOutScreen(std::function<void()> onComplete) {
    canDrag = false;
    Engine::GameObject* go = GetGameObject();
    // OnSuccess put the tray back under its original parent, so it is lifted out again as in
    // Start.
    if (go->Parent() && go->Parent()->Parent()) go->SetParent(go->Parent()->Parent());
    Engine::Ref<TrayItem> self = this;
    Engine::Tweens::MoveY(go, go->Position().y - 5, 0.5f).SetEase(Engine::Ease::Linear).OnComplete([self, onComplete] {
        TrayItem* tray = self.Get();
        if (!tray) return;
        float outX = tray->outTrans ? tray->outTrans->Position().x : tray->GetGameObject()->Position().x;
        Engine::Tweens::MoveX(tray->GetGameObject(), outX, 0.5f).OnComplete([self, onComplete] {
            TrayItem* t = self.Get();
            if (!t) return;
            t->canDrag = true;
            // Runs while the tray is still at outTrans' x; the jump to startTrans follows it.
            if (onComplete) onComplete();
            if (Engine::GameObject* start = t->startTrans.Get()) t->GetGameObject()->SetPosition(start->Position());
        });
    });
}

void TrayItem::OnBaking(float time) {
    for (const auto& item : items)
        if (Engine::Image* image = item.Get(); image && image->GetGameObject()->ActiveSelf())
            Engine::Tweens::Color(image, kBakedTint, time);
}

void TrayItem::OnBeginDrag(Engine::PointerEventData&) {
    // Latched for the whole gesture: a drag begun while the tray moves by itself stays ignored
    // even if canDrag turns true before the release.
    dragging = canDrag;
    if (!dragging) return;
    Cooking::PlaySfx(SfxOtherType::Click);
    GetGameObject()->SetAsLastSibling();
}

void TrayItem::OnDrag(Engine::PointerEventData&) {
    if (!dragging || !canDrag) return;
    if (GameManager* game = GameManager::instance.Get()) game->GetCurrentPosition(GetGameObject());
    distance = Engine::Vec2::Distance(GetGameObject()->Position().XY(), endPos);
    // OnSuccess clears canDrag, so the rest of this gesture does nothing and its release does not
    // also call OnTurnBack. A distance of exactly 1 counts as reached.
    if (distance <= kReach) OnSuccess();
}

void TrayItem::OnEndDrag(Engine::PointerEventData&) {
    bool wasDragging = dragging;
    dragging = false;
    if (wasDragging && canDrag) OnTurnBack();
}

void TrayItem::OnSuccess() {
    canDrag = false;
    Cooking::PlaySfx(SfxOtherType::Correct);
    Engine::GameObject* go = GetGameObject();
    if (Engine::GameObject* parent = startParent.Get()) {
        go->SetParent(parent);
        go->SetSiblingIndex(siblingTray);
    }
    Engine::Ref<TrayItem> self = this;
    Engine::Tweens::Move(go, Engine::Vec3(endPos, go->Position().z), 0.5f).OnComplete([self] {
        TrayItem* tray = self.Get();
        if (!tray) return;
        if (Engine::ParticleSystem* fx = tray->starFx.Get()) {
            fx->GetGameObject()->SetPosition(Engine::Vec3(tray->endPos, fx->GetGameObject()->Position().z));
            fx->GetGameObject()->SetActive(true);
            GUIManager::PlayEffect(fx);
        }
        EventManager::OnTurnTrayIntoMicrowave.Invoke();
    });
}

void TrayItem::OnTurnBack() {
    canDrag = false;
    Cooking::PlaySfx(SfxOtherType::Incorrect);
    Engine::GameObject* go = GetGameObject();
    // Without screenPos the tray stays where it was dropped, yet is still locked for the second
    // the tween lasts.
    Engine::Vec3 to = screenPos ? screenPos->Position() : go->Position();
    Engine::Ref<TrayItem> self = this;
    Engine::Tweens::Move(go, to, 1).OnComplete([self] {
        if (TrayItem* tray = self.Get()) tray->canDrag = true;
    });
}
