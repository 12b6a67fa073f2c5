#pragma once
// The game's item of an endless strip: it forwards the press and the release to the puzzle piece
// on the same object (ItemScroll) and animates its picture: it grows to 1.2 times its scale on a
// press (0.3 s, OutBack), to 1.5 times when pulled out, and is back at its scale on release; a
// click blinks it (alpha 0.5 and back, 0.15 s each way). A locked piece takes no input.
//
// Set in the template: the ScrollItemBase fields, image (the item's own picture).
// The two static callbacks let a screen follow a pulled-out item (light a drop area while it
// hovers, count a drop on release); empty unless set, and nothing in the game sets them.

#include <functional>

#include "engine/core/Math.h"
#include "game/toolkit/ui/ScrollItemBase.h"

namespace Engine {
class Image;
}
class ItemScroll;

namespace Brix::UIExtend::CustomScrollInfinity {

class ScrollInfinityItem : public ScrollItemBase {
public:
    static inline std::function<void(ScrollInfinityItem*)> OnPointerUpAfterDrag;
    static inline std::function<void(ScrollInfinityItem*)> OnItemDragging;

    Engine::Ref<Engine::Image> image;
    bool isDrag = false;
    Engine::Vec3 startScale{1, 1, 1};

    void Setup(int _order) override;
    void OnStartDragOut() override;
    void OnDragOut() override;
    bool TakesInput() const override;

    static constexpr float kPressScale = 1.2f;
    static constexpr float kPulledScale = 1.5f;
    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kBlinkSeconds = 0.15f;

    static void Reflect(Engine::TypeBuilder<ScrollInfinityItem>& b);

private:
    void OnDown(Engine::PointerEventData& data);
    void OnUp(Engine::PointerEventData& data);
    void OnClick();
    ItemScroll* Piece() const;
    Engine::GameObject* ImageObject() const;
};

}  // namespace Brix::UIExtend::CustomScrollInfinity
