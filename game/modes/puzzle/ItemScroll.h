#pragma once
// A puzzle piece offered in an endless strip (beside the strip's ScrollInfinityItem). It knows
// its index in the step, its picture, the puzzle's destination point and its lock, and turns the
// strip item's press and release into bus events: OnBeginDragScrollItem(id, this) on the press,
// OnEndDragPuzzleItem(id, this, distance) on every release (a plain tap too), with the planar
// distance in world units from where it was let go to the destination. The modes decide what
// is placed.
//
// A locked piece shows its lock button (set in the template, laid over the piece); a tap on the
// lock opens the ad prompt, and when the prompt is confirmed for this id the piece is shown as a
// present, the unlock is saved (DataManager::UpdateData) and the lock goes. A locked piece cannot
// be picked up, and a drag that begins on the lock stays there. It hears OnWatchAds while enabled.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Image.h"

namespace Engine {
class Button;
}

class ItemScroll : public Engine::Component {
public:
    Engine::Ref<Engine::Button> lockBtn;
    int id = 0;
    Engine::Ref<Engine::Image> image;
    Engine::Vec2 destination;  // world units
    float distance = 0;        // of the last release, world units

    Engine::Image* Image() const { return image.Get(); }
    void SetImage(Engine::Image* img) { image = img; }

    // Takes id and destination, puts the sprite on the item's own image at its native size, sets
    // the item's local scale to `scale` on each axis and hides the lock.
    void AssignItem(int _id, std::shared_ptr<Engine::Sprite> sprite, Engine::Vec2 _destination, float scale);
    // The press: Click sound, then OnBeginDragScrollItem(id, this).
    void OnBeginDrag();
    // The release: distance from here to the destination, OnEndDragPuzzleItem(id, this,
    // distance), then the Correct sound.
    void OnEndDrag();
    void LockItem();
    // Opaque white picture, lock hidden.
    void UnlockItem();
    bool IsLocked() const;
    // The lock's tap: the ad prompt for this piece, its picture as a silhouette.
    void OnOpenAdPanel();
    // Handler of OnWatchAds: for this id, the gift panel shows the piece, the unlock is saved and
    // the piece unlocks.
    void GetWatchAds(int idx);

    static constexpr const char* kPromptTitle = "Do you want to Open this Item?";

    static void Reflect(Engine::TypeBuilder<ItemScroll>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Subscriptions whileEnabled;
    Engine::Subscriptions forLifetime;
};
