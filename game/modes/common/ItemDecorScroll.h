#pragma once
// A cell of a decoration strip. A tap cell chooses its item by a tap (OnChangeItem(id), a punch
// of its picture, the Click sound). A drag cell is pulled out of the strip onto a target image of
// the decorated object: while held, the target shows as a silhouette (or, after the first drop,
// at 80 %); on release OnDragSuccessItem(cell, distance to the target) is raised, the target turns
// to its full colours in 0.5 s and the cell comes back as the strip's last cell with the Correct
// sound. Whether a drop counts is the mode's decision.
//
// A drag that a cell does not take for itself (a tap cell, a locked cell) goes to the strip's
// scroll view, so the strip scrolls from anywhere on it. A locked cell shows its lock button over
// it; the button opens the ad prompt, and a confirmation (OnWatchAds(id)) unlocks the cell, shows
// the item in the gift panel and saves the unlock.
//
// The cell listens to OnChooseOtherItem and OnWatchAds from its first activation until it is
// first disabled (the brief hide of a drop ends its listening for good). Its drop tweens belong to
// its target image and call back only through a reference to the cell, so nothing of a drop runs
// once the cell or the mode is gone.
//
// Set in the template: choosedImg, itemImg, lockBtn.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class Button;
class Image;
class ScrollView;
}  // namespace Engine

class ItemDecorScroll : public Engine::Component,
                        public Engine::IPointerClickHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::Image> choosedImg;
    Engine::Ref<Engine::Image> itemImg;
    Engine::Ref<Engine::Button> lockBtn;
    int id = 0;
    bool canClick = true;
    bool canDrag = false;
    Engine::Ref<Engine::Image> endImg;
    float distance = 0;
    Engine::Ref<Engine::GameObject> startParent;
    bool dragMode = false;
    Engine::Vec3 startScale{1, 1, 1};
    Engine::Vec2 endPos;

    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kHeldAlpha = 0.8f;
    static constexpr float kHeldGrowth = 0.1f;

    Engine::Image* ItemImg() const { return itemImg.Get(); }
    void SetItemImg(Engine::Image* image);

    // Item `_id` with picture `_sprite` (natively sized); remembers the cell's scale; lock and
    // selection mark hidden. Every cell gets this first.
    void AssignItem(int _id, std::shared_ptr<Engine::Sprite> _sprite);
    // Makes this a drag cell aimed at `_endImg`, which is activated; a target not on show yet is
    // made transparent and black (a silhouette while a cell is held), one on show keeps its colours.
    void AssignItem(Engine::Image* _endImg);
    // The choose punch of the picture; ignored while one runs.
    void OnChooseItem();
    void LockItem();
    void UnlockItem();
    bool Locked() const;
    // The lock button's click: the ad prompt with this item's picture as a silhouette.
    void OnOpenAdPanel();
    // OnWatchAds: unlocks when idx is this cell's id (gift panel, save, unlock).
    void GetWatchAds(int idx);
    // OnChooseOtherItem: hides the selection mark when idx is another item's.
    void GetChooseOtherItem(int idx);
    // Whether this cell takes drags for itself now: a free drag cell with a target.
    bool TakesDrags() const { return canDrag && dragMode && endImg; }

    // A plain picture of this cell's item, for placing on the decorated object: the same picture
    // at the same size on screen, under `parent` at world point `at`; no behaviour, no hit target.
    Engine::GameObject* MakePlainCopy(Engine::GameObject* parent, Engine::Vec3 at) const;

    void OnPointerClick(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    static void Reflect(Engine::TypeBuilder<ItemDecorScroll>& b);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::ScrollView* Strip() const;
    void OnSuccess();
    void ComeBack();

    bool dragging = false;
    bool handedOn = false;
    bool targetShown = false;
    Engine::Subscriptions listening;
    Engine::Subscriptions forLifetime;
};
