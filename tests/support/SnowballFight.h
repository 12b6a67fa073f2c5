#pragma once
// Playing the snowball fight as a child would, for the whole-game tests: the tutorial tap, then
// taps on whichever thrower can be hit (the special enemy once it is up, the boss once it is on
// the screen), so that no enemy gets to throw while the scenery scrolls to its end. The fixture
// lends its taps and its clock.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/script/ObjectBounds.h"
#include "engine/ui/Button.h"
#include "game/modes/snowball/BossEnemy.h"
#include "game/modes/snowball/SnowingMode.h"
#include "game/modes/snowball/SpecialEnemy.h"

namespace SnowballFight {

using TapFn = std::function<void(const Engine::GameObject*)>;
using RunFn = std::function<void(double seconds)>;

// Demonstration ball (0.3 s and its 1 s splash), the 1 s pause and the 4.4 s countdown.
inline constexpr double kTutorialAndCountdown = 0.3 + 1 + 1 + 4.4;

// Taps the tutorial panel; play starts kTutorialAndCountdown seconds later.
inline void TapTutorial(SnowingMode& fight, const TapFn& tap) { tap(fight.tutorialBtn->GetGameObject()); }

// The thrower a child would tap now, or null: the special enemy while it can be hit, else the
// boss while it can be hit and its middle is on the screen.
inline Engine::GameObject* Target(SnowingMode& fight) {
    for (const auto& special : fight.SpecialEnemys())
        if (special && special->GetGameObject()->ActiveInHierarchy() && special->canClick)
            return special->GetGameObject();
    Engine::World& world = fight.GetGameObject()->GetWorld();
    auto screen = Engine::ScreenMapping::Of(world);
    for (const auto& boss : fight.BossEnemys()) {
        if (!boss || !boss->canClick) continue;
        float x = Engine::ObjectBounds::ScreenCentre(*boss->GetGameObject(), screen).x;
        if (x > 40 && x < static_cast<float>(screen.Width()) - 40) return boss->GetGameObject();
    }
    return nullptr;
}

// From the tutorial tap to the end of the game: defends until the fight is won or lost (or gone),
// at most `limit` seconds. Returns true when it was won with hearts left.
inline bool PlayToWin(Engine::Ref<SnowingMode> fight, const TapFn& tap, const RunFn& run, double limit = 80) {
    if (!fight) return false;
    TapTutorial(*fight, tap);
    run(kTutorialAndCountdown);
    for (double t = 0; t < limit && fight && !fight->IsEndgame(); t += 0.2) {
        if (Engine::GameObject* target = Target(*fight)) tap(target);
        run(0.2);
    }
    return fight && fight->IsEndgame() && fight->TotalHeart() > 0;
}

}  // namespace SnowballFight
