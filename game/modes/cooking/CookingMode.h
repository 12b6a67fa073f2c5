#pragma once
// The cake-cooking mini-game: a chain of four sessions, each a scene object made from its own
// template under the mode and each a small game of its own - cake creation, baking, splitting,
// feeding. Only one is shown at a time. A session announces its end on the bus (OnEndSession);
// the mode hides it, shows the next and reports "Session_Nau_an_" + the number of the session
// that starts (1 to 3). After the last one the mode finishes (OnEndgame, no item: the
// celebration).
//
// Sessions make their own set-up on first activation, so the later ones wait, inactive, until
// they are shown; cake creation must come first, since the others read the cake record it
// writes. An OnEndSession beyond the last session (a late tween, a double raise) is ignored.
// The finished sessions stay, hidden, until the mode is destroyed with everything under it.
//
// Set in the template: the mode base's fields (backBtn), then sessionPbs (template names).

#include <vector>

#include "engine/core/Resources.h"
#include "game/modes/ModeBase.h"

class CookingMode : public ModeBase {
public:
    std::vector<Engine::TemplateRef> sessionPbs;
    // Sessions finished so far.
    int countEndMode = 0;

    // Handler of OnEndSession: moves on to the next session or finishes the game.
    void GetEndSession();

    // The session instances in template order (empty ones for templates that are missing).
    const std::vector<Engine::Ref<Engine::GameObject>>& Sessions() const { return sessions; }

    static void Reflect(Engine::TypeBuilder<CookingMode>& b);

protected:
    void Start() override;

private:
    std::vector<Engine::Ref<Engine::GameObject>> sessions;
};
