/*
 * Turns pointer events on a strip item into calls on the ItemScroll of the same object and into
 * scale and alpha tweens of its picture. The press and release handlers read the base's press
 * state without changing it, so they must run before the base's own listeners: a press is judged
 * while none is recorded yet, a release while it still is. The scale stored at the press is the
 * base for the later sizes.
 */
#include "game/toolkit/ui/ScrollInfinityItem.h"

#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "game/modes/puzzle/ItemScroll.h"

namespace Brix::UIExtend::CustomScrollInfinity {

ENGINE_REGISTER_TYPE(ScrollInfinityItem)

void ScrollInfinityItem::Reflect(Engine::TypeBuilder<ScrollInfinityItem>& b) {
    b.Inherit<ScrollItemBase>().Field("image", &ScrollInfinityItem::image);
}

ItemScroll* ScrollInfinityItem::Piece() const { return GetComponent<ItemScroll>(); }

Engine::GameObject* ScrollInfinityItem::ImageObject() const { return image ? image->GetGameObject() : GetGameObject(); }

bool ScrollInfinityItem::TakesInput() const {
    ItemScroll* piece = Piece();
    return !piece || !piece->IsLocked();
}

void ScrollInfinityItem::Setup(int) {
    Engine::EventTrigger* trigger = eventTrigger.Get();
    if (!trigger) return;
    // Added before the base's listeners, so the piece sees the release where it was let go,
    // before the item goes back into the strip.
    forLifetime.Listen(*trigger, Engine::EventTriggerType::PointerDown,
                       [this](Engine::PointerEventData& d) { OnDown(d); });
    forLifetime.Listen(*trigger, Engine::EventTriggerType::PointerUp, [this](Engine::PointerEventData& d) { OnUp(d); });
    forLifetime.Listen(*trigger, Engine::EventTriggerType::PointerClick,
                       [this](Engine::PointerEventData&) { OnClick(); });
}

void ScrollInfinityItem::OnDown(Engine::PointerEventData&) {
    if (!CanTakePress()) return;
    if (ItemScroll* piece = Piece()) piece->OnBeginDrag();
    startScale = GetGameObject()->LocalScale();
    Engine::GameObject* picture = ImageObject();
    Engine::Tweens::Kill(picture);
    Engine::Tweens::Scale(picture, startScale * kPressScale, kGrowSeconds).SetEase(Engine::Ease::OutBack);
}

// Called from the base's PullOut, after OnDown has stored startScale. The target comes from that
// scale, not the current one: a scale of 1 ends at 1.5, not at 1.2 x 1.5 = 1.8.
void ScrollInfinityItem::OnStartDragOut() {
    Engine::GameObject* picture = ImageObject();
    Engine::Tweens::Kill(picture);
    Engine::Tweens::Scale(picture, startScale * kPulledScale, kGrowSeconds).SetEase(Engine::Ease::OutBack);
    isDrag = true;
}

void ScrollInfinityItem::OnDragOut() {
    if (OnItemDragging) OnItemDragging(this);
}

void ScrollInfinityItem::OnUp(Engine::PointerEventData& data) {
    if (!PressedBy(data.pointerId)) return;
    if (isDrag) {
        isDrag = false;
        if (OnPointerUpAfterDrag) OnPointerUpAfterDrag(this);
    }
    // Also done for a press cut short by another item, so the picture does not stay enlarged. The
    // growth is killed first, as it would go on writing over the restored scale.
    Engine::GameObject* picture = ImageObject();
    Engine::Tweens::Kill(picture);
    picture->SetLocalScale(startScale);
    // A press cut short by another item being pulled out is no release of this piece.
    if (!HoldsPress()) return;
    // The lock is not asked here, so a piece locked during the press still gets its OnEndDrag.
    if (ItemScroll* piece = Piece()) piece->OnEndDrag();
}

void ScrollInfinityItem::OnClick() {
    Engine::Image* picture = image.Get();
    if (!picture || !TakesInput()) return;
    // Full alpha comes first, so a quick second click does not start its blink from a half-faded
    // picture.
    Engine::Tweens::Kill(picture);
    picture->SetAlpha(1);
    Engine::Ref<Engine::Image> held(picture);
    Engine::Tweens::Fade(picture, 0.5f, kBlinkSeconds).OnComplete([held] {
        if (Engine::Image* img = held.Get()) Engine::Tweens::Fade(img, 1, kBlinkSeconds);
    });
}

}  // namespace Brix::UIExtend::CustomScrollInfinity
