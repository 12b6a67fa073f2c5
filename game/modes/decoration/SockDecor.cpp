/*
 * Keeps sticker taps out of a corner of the sock, through the RefusesTapAt override, once
 * AssignItem has switched the zone on.
 */
#include "game/modes/decoration/SockDecor.h"

ENGINE_REGISTER_TYPE(SockDecor)

void SockDecor::Reflect(Engine::TypeBuilder<SockDecor>& b) {
    b.Inherit<DecorObject>()
        .Field("stickerRange", &SockDecor::stickerRange)
        .Field("isStickerCondition", &SockDecor::isStickerCondition);
}

void SockDecor::AssignItem(Engine::Vec2 _stickerRange) {
    stickerRange = _stickerRange;
    isStickerCondition = true;
}

// With the zone at (-1, -2.5), a tap at (-2, 0) is refused and one at (-1, 0) is accepted.
bool SockDecor::RefusesTapAt(Engine::Vec3 p) const {
    return isStickerCondition && p.x < stickerRange.x && p.y > stickerRange.y;
}
