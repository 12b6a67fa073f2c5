#pragma once
// One dish (a cake on a tray) of the feeding session, dragged from the row below to a guest.
// While dragged it is drawn above everything (on the GUI canvas) and raises
// OnDragItem(id, idxCharacter); when the session answers OnVerifiedDistance for it, it shrinks
// into that guest (0.5 s), raises OnCompleteFeed(guest), goes back under its row and hides for
// good. Released where no guest took it, it raises OnFeedWrong(its position), flies back to where
// the drag began and snaps into its place in the row.
//
// The session deals it with both AssignItem calls; the template gives trayImg and cakeImg.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

class ItemSession4 : public Engine::Component,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::Image> trayImg;
    Engine::Ref<Engine::Image> cakeImg;
    // Its index in the session's dishes.
    int id = 0;
    // The cake kind it carries; once taken, the index of the guest who took it.
    int idxCharacter = 0;
    // World point where the current drag began.
    Engine::Vec2 startDragPos;
    // Where it goes when taken (world).
    Engine::Vec2 endPos;
    // Local rest position in the row.
    Engine::Vec3 startPos;
    Engine::Ref<Engine::GameObject> startParent;
    // Its parent while dragged: the GUI manager's canvas (its row's parent without one).
    Engine::Ref<Engine::GameObject> dragParent;
    bool canDrag = true;
    float distance = 0;

    // Deals the dish: index, cake kind and pictures (native size); listens for
    // OnVerifiedDistance while enabled.
    void AssignItem(int _id, int _idxCharacter, std::shared_ptr<Engine::Sprite> _traySprite,
                    std::shared_ptr<Engine::Sprite> _cakeSprite);
    // Once the row is in place: the guest it was dealt to, and its rest place in the row.
    void AssignItem(Engine::Vec2 _endPos);
    // Handler of OnVerifiedDistance: only for this dish, and only while it is not yet taken.
    void GetVerifiedDistance(int idx, int _idxCharacter, Engine::Vec2 _endPos);
    // Shrinks into endPos, reports the meal, returns under its row hidden; then onComplete.
    void OnSuccess(std::function<void()> onComplete);
    // Back to where the drag began (0.5 s), then into its place in the row.
    void OnTurnBack();
    // Taken by a guest (from the moment the session answered).
    bool Served() const { return served; }

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    static void Reflect(Engine::TypeBuilder<ItemSession4>& b);

protected:
    void OnDisable() override;

private:
    void Follow();

    bool served = false;
    bool dragging = false;
    Engine::Subscriptions whileEnabled;
};
