#pragma once
// A piece placed on the bear. It arrives with a grow-and-shrink (0.2 bigger over 0.5 s and back
// over 0.5 s); afterwards it can be dragged anywhere, except a piece of the first step (id 0),
// which stays fixed. A drag grows it by 0.2, it follows the finger and stays where it is let go
// (OnEndDragItem(id, this, distance to endPos) is raised; nothing listens). After OnEndgame it
// can no longer be dragged, also when the end comes during its arrival.
//
// Set in the template: starFx (the star burst of a picture swap), image (the piece's picture).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class Image;
class ParticleSystem;
}  // namespace Engine
class ItemScroll;

class ItemDrag : public Engine::Component,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::ParticleSystem> starFx;
    int id = 0;           // the step in which the piece was placed
    Engine::Vec2 endPos;  // world units
    Engine::Ref<Engine::Image> image;
    bool canDrag = false;
    float distance = 0;
    Engine::Vec3 startScale{1, 1, 1};

    static constexpr float kArrivalGrow = 0.2f;
    static constexpr float kArrivalSeconds = 0.5f;
    static constexpr float kDragGrow = 0.2f;

    // Takes id and end point, puts the sprite on the piece at its native size, remembers the
    // current local scale and plays the arrival.
    void AssignItem(int _id, std::shared_ptr<Engine::Sprite> sprite, Engine::Vec2 _endPos);
    void InitItem();
    // Swaps the picture (native size) and plays the star burst on the piece.
    void OnChangeItem(std::shared_ptr<Engine::Sprite> sprite);

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    // Handler of OnEndgame: no more dragging.
    void GetEndgame(Engine::GameObject* mode, bool isDestroy, Engine::GameObject* item);
    // Handler of OnBeginDragScrollItem: nothing.
    void GetBeginDragScrollItem(int idx, ItemScroll* item);

    static void Reflect(Engine::TypeBuilder<ItemDrag>& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool ended = false;
    bool dragging = false;
    Engine::Subscriptions forLifetime;
};
