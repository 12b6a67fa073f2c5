#pragma once
// The sock: a decorated object with a sticker zone. Once AssignItem gave the zone, a tap left of
// its x and above its y (world units, both strictly) places no sticker; a tap exactly on either
// line does. Taps place stickers silently.

#include "engine/core/Math.h"
#include "game/modes/decoration/DecorObject.h"

class SockDecor : public DecorObject {
public:
    Engine::Vec2 stickerRange;
    bool isStickerCondition = false;

    void AssignItem(Engine::Vec2 _stickerRange);

    static void Reflect(Engine::TypeBuilder<SockDecor>& b);

protected:
    bool RefusesTapAt(Engine::Vec3 p) const override;
};
