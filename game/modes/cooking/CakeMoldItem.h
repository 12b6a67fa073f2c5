#pragma once
// One cake mould of the cake-creation session's mould row, dragged onto the tray's slots. Its
// cake kind is its index (`id`). Dragging raises OnCakeMoldBeginDrag(self) and, on release,
// OnCakeMoldEndDrag(self, id); the session answers with OnSuccess (a slot took it) or OnTurnBack
// (none did). A mould may be used again and again: after filling a slot it flies back to its
// place in the row. Drag events are ignored while it moves by itself (canDrag clear).
//
// Set in the template: starFx (the sparkle played on the filled slot; may be absent).

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

class CakeMoldItem : public Engine::Component,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::ParticleSystem> starFx;
    int id = 0;
    Engine::Ref<Engine::Image> moldImg;
    // Local rest position in its cell of the mould row.
    Engine::Vec2 startPos;
    bool isCompleteCreate = false;
    bool canDrag = true;

    // Takes its kind and pictures; shows the mould at native size and remembers its rest place.
    void AssignItem(int _id, std::shared_ptr<Engine::Sprite> _cakeSprite, std::shared_ptr<Engine::Sprite> _moldSprite,
                    std::shared_ptr<Engine::Sprite> _pieBakedSprite, std::shared_ptr<Engine::Sprite> _pieSprite);
    // A slot at world point endPos took it: flies there in 0.3 s above the row, sparkles, and 1 s
    // of real time later calls onCompleteCreate and flies back to its place.
    void OnSuccess(Engine::Vec2 endPos, std::function<void()> onCompleteCreate);
    // Back to its rest place in 0.5 s; then onCompleteTurnBack (may be empty), and it can be
    // dragged again.
    void OnTurnBack(std::function<void()> onCompleteTurnBack);

    const std::shared_ptr<Engine::Sprite>& CakeSprite() const { return cakeSprite; }
    const std::shared_ptr<Engine::Sprite>& PieSprite() const { return pieSprite; }
    const std::shared_ptr<Engine::Sprite>& PieBakedSprite() const { return pieBakedSprite; }

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    static void Reflect(Engine::TypeBuilder<CakeMoldItem>& b);

private:
    std::shared_ptr<Engine::Sprite> cakeSprite;
    std::shared_ptr<Engine::Sprite> pieSprite;
    std::shared_ptr<Engine::Sprite> pieBakedSprite;
    Engine::Ref<Engine::GameObject> startParent;
    // A drag that began while the mould could not be dragged stays ignored to its end.
    bool dragging = false;
};
