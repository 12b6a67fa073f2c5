/*
 * Free functions that look a manager up at the moment of the call, so callers need not hold one or
 * check for it themselves. The planar, nearest-target, rectangle and sprite helpers work from
 * their arguments alone.
 */
#include "game/modes/cooking/CookingShared.h"

#include "engine/core/Log.h"
#include "game/characters/TutorialManager.h"
#include "game/shell/GameManager.h"

namespace Cooking {

void PlaySfx(SfxOtherType type) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(type);
}

void PlayDigit(int digit) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayCountNumber(digit);
}

Brix::Tutorial::TutorialManager* Tutorial() { return Brix::Tutorial::TutorialManager::Instance(); }

// Asks for the existing pointer, not for Tutorial(), which would build one merely to stop it.
void StopTutorial() {
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Existing()) tutorial->Stop();
}

// The caller gets a live list to write into, not a copy. The fallback is static, so what is
// written there without a game manager stays until someone clears it.
std::vector<int>& IdxCakeItems() {
    if (GameManager* game = GameManager::instance.Get()) return game->IdxCakeItems();
    static std::vector<int> withoutGame;
    return withoutGame;
}

std::shared_ptr<CookingDataSO> LoadData(const char* who) {
    GameManager* game = GameManager::instance.Get();
    if (!game) {
        Engine::Log::Errorf("{}: no game manager in the scene, so no cooking data", who);
        return nullptr;
    }
    // Must come before DataSO() is read, since this call is what selects and loads the cooking
    // asset.
    game->GetDataSO(DataSOType::Cooking);
    if (!game->DataSO()) Engine::Log::Errorf("{}: the cooking data could not be loaded", who);
    return game->DataSO();
}

float PlanarDistance(Engine::Vec3 a, Engine::Vec3 b) { return Engine::Vec2::Distance(a.XY(), b.XY()); }

int NearestOpenTarget(Engine::Vec3 from, const std::vector<Engine::Vec3>& targets, const std::vector<bool>& open,
                      float reach) {
    // -1 also means "nothing found yet", so the first open target in reach is taken whatever
    // bestDistance holds. With reach 1 and distances 0.8, 0.5, 0.5, index 0 is taken, then 1, and
    // 2 loses the tie.
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < targets.size() && i < open.size(); ++i) {
        if (!open[i]) continue;
        float d = PlanarDistance(from, targets[i]);
        if (d > reach) continue;
        // Strictly nearer only, so that the earlier target keeps a tie.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

Engine::Vec3 RectCentre(const Engine::GameObject* go) {
    if (!go) return {};
    Engine::Rect area = go->LocalRect();
    // Both sides must be empty to fall back to the pivot; a flat rectangle with some width still
    // has a usable centre.
    if (area.width <= 0 && area.height <= 0) return go->Position();
    return go->TransformPoint(Engine::Vec3(area.Center(), 0));
}

std::shared_ptr<Engine::Sprite> SpriteAt(const std::vector<std::shared_ptr<Engine::Sprite>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
}

}  // namespace Cooking
