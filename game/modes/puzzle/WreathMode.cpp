/*
 * Turns released strip pieces into pictures on the wreath and sets the locks of a new strip. Start
 * subscribes to releases and to the step change, then hands the loaded data to the base, which
 * drives the steps through the overrides here. A release has to pass the step and distance checks
 * before it raises the sign; countEndgame then picks the path, 0 for placing or swapping the
 * wreath, a later step for adding a decoration.
 */
#include "game/modes/puzzle/WreathMode.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/analytics/FirebaseManager.h"
#include "game/modes/common/NextBtn.h"
#include "game/modes/puzzle/ItemScroll.h"
#include "game/save/DataManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(WreathMode)

void WreathMode::Reflect(Engine::TypeBuilder<WreathMode>& b) {
    b.Inherit<StripPuzzleMode>().Field("isGenerated", &WreathMode::isGenerated).Field("curItem", &WreathMode::curItem);
}

void WreathMode::Start() {
    forLifetime.Listen(EventManager::OnEndDragPuzzleItem, this, &WreathMode::GetEndDragPuzzleItem);
    forLifetime.Listen(EventManager::OnNextSession, this, &StripPuzzleMode::GetNextItem);
    GameManager* game = LoadModeData(DataSOType::WreathMode);
    // The step of an earlier wreath game must not steer where this game's unlocks are saved.
    if (game) game->curIdxSession = 0;
    StartPuzzle(game ? game->PuzzleDataSO() : nullptr);
}

void WreathMode::LogStepEnd(int step) {
    if (FirebaseManager* analytics = FirebaseManager::instance.Get()) analytics->LogSessionWreath(std::to_string(step));
}

void WreathMode::OnStepBegins(int step) {
    if (GameManager* game = GameManager::instance.Get()) game->curIdxSession = step;
}

bool WreathMode::IsFree(int step, int i) const {
    DataManager* save = DataManager::instance.Get();
    if (!save) return true;
    const auto& steps = save->DataStoragee.wreathData.items;
    // Both indexes are checked against the sizes of the record, so one shorter than the puzzle
    // data is tolerated: with 4 entries for the step, piece 4 falls through to the warning and
    // counts as free.
    if (step < static_cast<int>(steps.size()) && i < static_cast<int>(steps[step].decorItems.size()))
        return steps[step].decorItems[i];
    Engine::Log::Warning("The save record has no lock for wreath step " + std::to_string(step) + " piece " +
                         std::to_string(i) + "; it is free");
    return true;
}

void WreathMode::OnStepStrip(int step) {
    for (ItemScroll* piece : CurrentPieces()) {
        if (IsFree(step, piece->id)) piece->UnlockItem();
        else piece->LockItem();
    }
}

Engine::Image* WreathMode::CopyOf(ItemScroll* piece, float scale) {
    Engine::GameObject* go = GetWorld().CreateObject("Piece" + std::to_string(piece->id), destination.Get(), true);
    auto* picture = go->AddComponent<Engine::Image>();
    picture->raycastTarget = false;
    // The sprite comes before SetNativeSize, which takes the size from it. No position is set
    // here, so the caller has to place the copy.
    if (Engine::Image* source = piece->Image()) picture->SetSprite(source->GetSprite());
    picture->SetNativeSize();
    go->SetLocalScale({scale, scale, scale});
    return picture;
}

void WreathMode::GetEndDragPuzzleItem(int idx, ItemScroll* itemScroll, float distance) {
    if (!CountsForThisStep(idx, itemScroll)) return;
    // Only decorations have to hit the ring: 1.75 sticks, 1.7 is dropped and leaves the sign as it
    // is.
    if (countEndgame != 0 && !OnTheRing(distance)) return;
    if (NextBtn* sign = nextBtn.Get()) sign->StandUp();
    if (countEndgame != 0) {
        Engine::Image* copy = CopyOf(itemScroll, countEndgame == 1 ? kFirstDecorScale : kDecorScale);
        if (GameManager* game = GameManager::instance.Get()) game->GetCurrentPosition(copy->GetGameObject());
        ++decorations;
        return;
    }
    // A further pick reuses the placed picture, so its scale, place and sibling order stay; only
    // the sprite and the size that follows from it change.
    if (isGenerated && curItem) {
        if (Engine::Image* source = itemScroll->Image()) curItem->SetSprite(source->GetSprite());
        curItem->SetNativeSize();
        return;
    }
    isGenerated = true;
    curItem = CopyOf(itemScroll, kWreathScale);
    curItem->GetGameObject()->SetLocalPosition({0, 0, 0});
    // Decorations are added after the wreath, so they draw on it.
    curItem->GetGameObject()->SetAsFirstSibling();
}
