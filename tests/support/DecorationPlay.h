#pragma once
// Playing the decoration modes (sock, gloves, hanging ornament) as a child would, for the
// whole-game tests: cells found in the current strip, dragged onto the object, the sign tapped
// once it has swung in. The fixture lends its taps, drags and clock.

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/modes/common/ItemDecorScroll.h"
#include "game/modes/common/NextBtn.h"
#include "game/modes/decoration/DecorModeBase.h"
#include "game/modes/decoration/DecorObject.h"
#include "game/modes/decoration/SockMode.h"

namespace DecorationPlay {

struct Hands {
    std::function<void(Engine::Vec2)> tap;
    std::function<void(Engine::Vec2, Engine::Vec2)> drag;
    std::function<void(double)> run;
    std::function<Engine::Vec2(const Engine::GameObject*)> centre;
};

inline ItemDecorScroll* Cell(const DecorModeBase& mode, int id) { return mode.CellWithId(id); }

// Whether the sign hangs in view, still.
inline bool SignUp(const DecorModeBase& mode) {
    NextBtn* sign = mode.nextBtn.Get();
    if (!sign || !sign->isStandup) return false;
    Engine::GameObject* go = sign->GetGameObject();
    return std::fabs(std::fabs(go->LocalEulerAngles().z) - 180) < 0.05f;
}

// Frames until the sign hangs in view (at most `limit` seconds), then a tap on it; false when
// it never came.
inline bool TapSignWhenUp(const DecorModeBase& mode, const Hands& hands, double limit = 6) {
    for (double t = 0; !SignUp(mode); t += 0.1) {
        if (t > limit) return false;
        hands.run(0.1);
    }
    hands.tap(hands.centre(mode.nextBtn->GetGameObject()->FindPath("Board")));
    return true;
}

// Drags cell `id` of the current strip onto `target` and lets the drop finish.
inline bool DropCellOn(const DecorModeBase& mode, const Hands& hands, int id, const Engine::GameObject* target) {
    ItemDecorScroll* cell = Cell(mode, id);
    if (!cell || !target) return false;
    hands.drag(hands.centre(cell->GetGameObject()), hands.centre(target));
    hands.run(ItemDecorScroll::kFadeSeconds + 0.1);
    return true;
}

// The rest of the game with the choices made for the player: in the sock's cuff and sling steps
// the first cell is dropped on its place, every step is moved on by the sign. True once the
// mode has ended.
inline bool PlayToEnd(DecorModeBase& mode, const Hands& hands) {
    for (int guard = 0; guard < 8 && !mode.Finished(); ++guard) {
        hands.run(DecorModeBase::kSlideSeconds + 0.1);
        if (mode.Finished()) break;
        if (auto* sock = dynamic_cast<SockMode*>(&mode)) {
            DecorObject* decor = mode.Decor();
            if (mode.countSession == 2 && decor && decor->WristImg())
                DropCellOn(mode, hands, 0, decor->WristImg()->GetGameObject());
            if (mode.countSession == 4 && decor && decor->SlingImg())
                DropCellOn(mode, hands, 0, decor->SlingImg()->GetGameObject());
            (void)sock;
        }
        if (!TapSignWhenUp(mode, hands)) return false;
    }
    hands.run(DecorModeBase::kSlideSeconds + 0.1);
    return mode.Finished();
}

}  // namespace DecorationPlay
