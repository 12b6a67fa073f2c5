#pragma once
// One baked cake of the splitting session, dragged from the big tray onto a plate. While dragged
// it raises OnDragItem(id, idxTray); when the session answers OnVerifiedDistance for it, it
// jumps onto that plate (0.5 s), says Correct and raises OnTurnPieIntoTray(self, plate). A cake
// once taken ignores every later answer and cannot be dragged again. Released where no plate
// took it, it goes back to its place with the Incorrect sound.
//
// The session deals it with AssignItem; the template gives only its image.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

class BakedCakeItem : public Engine::Component,
                      public Engine::IBeginDragHandler,
                      public Engine::IDragHandler,
                      public Engine::IEndDragHandler {
public:
    // Its index in the session's cakes.
    int id = 0;
    Engine::Ref<Engine::Image> moldImg;
    // World rest position on the big tray.
    Engine::Vec2 startPos;
    // The plate it lands on (world).
    Engine::Vec2 endPos;
    bool canDrag = true;
    float distance = 0;
    // The cake kind until placed, then the index of its plate.
    int idxTray = 0;

    // Deals the cake: its index, a plate position and its picture (native size); listens for
    // OnVerifiedDistance while enabled.
    void AssignItem(int _id, Engine::Vec2 _endPos, std::shared_ptr<Engine::Sprite> _sprite);
    // Handler of OnVerifiedDistance: only for this cake, and only while it is not yet taken.
    void GetVerifiedDistance(int idx, int _idxTray, Engine::Vec2 _endPos);
    // Jumps onto endPos and reports the landing.
    void OnSuccess();
    // Back to startPos in 0.5 s.
    void OnTurnBack();
    // Taken by a plate (from the moment the session answered).
    bool Placed() const { return placed; }

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    static void Reflect(Engine::TypeBuilder<BakedCakeItem>& b);

protected:
    void OnDisable() override;

private:
    bool placed = false;
    bool dragging = false;
    Engine::Subscriptions whileEnabled;
};
