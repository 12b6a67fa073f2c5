#pragma once
// The glove and the ornament: a decorated object with drag stamping. After ChangeLighting, a drag
// over the object puts a copy of the stamp at the pointer whenever it has moved 1.0 world unit
// or more from the last stamp (the first from wherever the last stamp of any choice was, the
// world origin before any), at most 150 per stamp choice, with the Draw sound when the effects
// channel is silent. Stickers placed by tapping play the Tick sound. Once a game has ended
// (OnEndgame) nothing more is stamped or stuck.

#include "engine/core/Math.h"
#include "engine/core/Subscriptions.h"
#include "game/modes/decoration/DecorObject.h"

class BallDecor : public DecorObject, public Engine::IBeginDragHandler, public Engine::IDragHandler {
public:
    bool canDrag = false;
    Engine::Vec3 lastPos;
    Engine::Ref<Engine::Image> lightingImg;
    int limitObject = 150;
    int countInit = 0;

    static constexpr float kStampSpacing = 1.0f;
    static constexpr float kDecorStampScale = 0.7f;

    // A new stamp: a hidden image from decorImgPb under the object, full size for lights and
    // 0.7 for decorations; resets the count (not lastPos).
    void ChangeLighting(std::shared_ptr<Engine::Sprite> sprite, bool isLighting);
    void ChangeSticker(std::shared_ptr<Engine::Sprite> sprite, float _curScale, bool _isLimited) override;
    // OnEndgame: no more stamping or stickers.
    void OnEndGame();

    // One drag sample at world point p; the stamp put, or null.
    Engine::GameObject* StampAt(Engine::Vec3 p);

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;

    static void Reflect(Engine::TypeBuilder<BallDecor>& b);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnStickerPlaced() override;

private:
    Engine::Subscriptions forLifetime;
};
