#pragma once
// What the cooking chain's pieces ask of the rest of the game, in one place: the effects they
// play, the hint pointer, the cake record carried through the chain, the cooking pictures, and
// the rule every drop target of the chain uses (the nearest free target within reach wins, the
// earlier one on a tie). Each call does nothing (or gives an empty result) when the scene lacks
// the manager it needs, so a piece can be built and tried on its own. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/shell/CookingDataSO.h"
#include "game/shell/SoundManager.h"

namespace Brix::Tutorial {
class TutorialManager;
}

namespace Cooking {

// Plays an effect on the sound manager's effects channel.
void PlaySfx(SfxOtherType type);
// Says the digit (0 to 9) on the effects channel.
void PlayDigit(int digit);

// The hint pointer, built on first use; null when its template is missing.
Brix::Tutorial::TutorialManager* Tutorial();
// Stops the hint pointer at the end of the frame if it exists.
void StopTutorial();

// GameManager.IdxCakeItems: per tray slot of the cake-creation session, the cake kind put there.
// Without a game manager, an empty list owned by this module.
std::vector<int>& IdxCakeItems();
// The cooking data asset, loaded on first use through the game manager; null without one (the
// reason is logged once per caller by `who`).
std::shared_ptr<CookingDataSO> LoadData(const char* who);

// Distance in the x-y plane, world units.
float PlanarDistance(Engine::Vec3 a, Engine::Vec3 b);
// The index of the nearest target with open[i] set whose planar distance from `from` is at most
// `reach`; on equal distances the earlier index. -1 when none is in reach. open may be shorter
// than targets (missing entries count as closed).
int NearestOpenTarget(Engine::Vec3 from, const std::vector<Engine::Vec3>& targets, const std::vector<bool>& open,
                      float reach);

// The world position of the centre of a UI object's rectangle (its pivot without a rect).
Engine::Vec3 RectCentre(const Engine::GameObject* go);

// The sprite at `index` of `list`, or null when out of range.
std::shared_ptr<Engine::Sprite> SpriteAt(const std::vector<std::shared_ptr<Engine::Sprite>>& list, int index);

}  // namespace Cooking
