/*
 * Dresses one table with the pictures handed to AssignItem and reports taps by index: the stored
 * id is all that OnPointerClick passes on.
 */
#include "game/menus/ModeItem.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/shell/EventManager.h"

ENGINE_REGISTER_TYPE(ModeItem)

namespace {

constexpr float kBobHeight = 100;  // canvas units
constexpr float kBobSeconds = 1;

void ShowNative(Engine::Image* image, std::shared_ptr<Engine::Sprite> sprite) {
    if (!image) return;
    image->SetSprite(std::move(sprite));
    image->SetNativeSize();
}

}  // namespace

void ModeItem::Reflect(Engine::TypeBuilder<ModeItem>& b) {
    b.Field("tableImg", &ModeItem::tableImg).Field("iconImg", &ModeItem::iconImg).Field("id", &ModeItem::id);
}

void ModeItem::AssignItem(int _id, std::shared_ptr<Engine::Sprite> tableSprite,
                          std::shared_ptr<Engine::Sprite> iconSprite) {
    id = _id;
    ShowNative(tableImg.Get(), std::move(tableSprite));
    ShowNative(iconImg.Get(), std::move(iconSprite));
    if (!iconImg) return;
    Engine::GameObject* icon = iconImg->GetGameObject();
    // The earlier bob goes first, since two endless tweens would fight over the icon's y. The new
    // target is relative to where the icon stands now: from a local y of 20 it moves between 20
    // and 120.
    bobTween.Kill();
    bobTween = Engine::Tweens::LocalMoveY(icon, icon->LocalPosition().y + kBobHeight, kBobSeconds)
                   .SetLoops(-1, Engine::LoopType::Yoyo);
}

void ModeItem::OnPointerClick(Engine::PointerEventData&) { EventManager::OnClickModeItem.Invoke(id); }
