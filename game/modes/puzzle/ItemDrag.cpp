/*
 * Animates and drags one piece on the bear. AssignItem sets the picture and starts the arrival,
 * whose last callback opens dragging. After that canDrag decides whether a drag may begin or move
 * the piece, while dragging remembers that one is under way and must be let go. AssignItem has to
 * come first, because the release relies on the startScale and endPos it stores.
 */
#include "game/modes/puzzle/ItemDrag.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(ItemDrag)

void ItemDrag::Reflect(Engine::TypeBuilder<ItemDrag>& b) {
    b.Field("starFx", &ItemDrag::starFx)
        .Field("id", &ItemDrag::id)
        .Field("endPos", &ItemDrag::endPos)
        .Field("image", &ItemDrag::image)
        .Field("canDrag", &ItemDrag::canDrag)
        .Field("distance", &ItemDrag::distance)
        .Field("startScale", &ItemDrag::startScale);
}

void ItemDrag::Awake() {
    forLifetime.Listen(EventManager::OnEndgame, this, &ItemDrag::GetEndgame);
    forLifetime.Listen(EventManager::OnBeginDragScrollItem, this, &ItemDrag::GetBeginDragScrollItem);
}

void ItemDrag::OnDestroy() { forLifetime.Clear(); }

void ItemDrag::AssignItem(int _id, std::shared_ptr<Engine::Sprite> sprite, Engine::Vec2 _endPos) {
    id = _id;
    endPos = _endPos;
    if (!image) image = GetComponent<Engine::Image>();
    if (Engine::Image* img = image.Get()) {
        img->SetSprite(std::move(sprite));
        img->SetNativeSize();
    }
    // Must be read before InitItem starts growing the piece, since OnEndDrag restores exactly this
    // scale.
    startScale = GetGameObject()->LocalScale();
    InitItem();
}

void ItemDrag::InitItem() {
    canDrag = false;
    Engine::GameObject* go = GetGameObject();
    Engine::Vec3 grow(kArrivalGrow, kArrivalGrow, kArrivalGrow);
    // A piece at scale 1 grows to 1.2 and then returns to 1. The second tween starts when the
    // first completes, so dragging opens after about one second.
    Engine::Vec3 up = go->LocalScale() + grow;
    // Both tweens belong to the piece, so their callbacks never outlive it.
    Engine::Tweens::Scale(go, up, kArrivalSeconds).OnComplete([this, go, up, grow] {
        // The condition is read when the shrink ends, so an endgame raised during the arrival is
        // still respected.
        Engine::Tweens::Scale(go, up - grow, kArrivalSeconds).OnComplete([this] { canDrag = id != 0 && !ended; });
    });
}

void ItemDrag::OnChangeItem(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* img = image.Get()) {
        img->SetSprite(std::move(sprite));
        img->SetNativeSize();
    }
    if (Engine::ParticleSystem* fx = starFx.Get()) {
        // The piece may have been dragged since the last burst, so the effect is brought to its
        // present position before it plays.
        fx->GetGameObject()->SetPosition(GetGameObject()->Position());
        fx->PlayWithChildren();
    }
}

void ItemDrag::OnBeginDrag(Engine::PointerEventData&) {
    if (!canDrag) return;
    dragging = true;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(SfxOtherType::Click);
    Engine::GameObject* go = GetGameObject();
    // Adds to the scale, so 1 becomes 1.2; the release sets startScale instead of subtracting, so
    // repeated drags cannot build up an error.
    go->SetLocalScale(go->LocalScale() + Engine::Vec3(kDragGrow, kDragGrow, kDragGrow));
}

void ItemDrag::OnDrag(Engine::PointerEventData&) {
    // A gesture begun during the arrival never set dragging, so the piece does not jump to the
    // finger when canDrag turns true midway. After the endgame canDrag is false and a held piece
    // stops following.
    if (!canDrag || !dragging) return;
    if (GameManager* game = GameManager::instance.Get()) game->GetCurrentPosition(GetGameObject());
}

void ItemDrag::OnEndDrag(Engine::PointerEventData&) {
    // A drag that began before the end of the game (or before the arrival ended) still lets go.
    if (!dragging) return;
    dragging = false;
    Engine::GameObject* go = GetGameObject();
    go->SetLocalScale(startScale);
    distance = Engine::Vec2::Distance(go->Position().XY(), endPos);
    EventManager::OnEndDragItem.Invoke(id, this, distance);
}

// Clearing canDrag stops dragging now, and ended stops the arrival from allowing it later. The
// dragging flag is left alone so that OnEndDrag can still restore the scale of a held piece.
void ItemDrag::GetEndgame(Engine::GameObject*, bool, Engine::GameObject*) {
    ended = true;
    canDrag = false;
}

void ItemDrag::GetBeginDragScrollItem(int, ItemScroll*) {}
