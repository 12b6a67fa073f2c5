/*
 * Dresses the bear from the strip's press and release events, while the base class moves through
 * the steps and owns the strips. Comparing lastCount with countEndgame tells whether this step
 * already has its piece: if they differ, a release creates one, and if they match, a press swaps
 * its picture and a release may move it. CountsForThisStep screens both events before a piece is
 * touched.
 */
#include "game/modes/puzzle/BearMode.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/analytics/FirebaseManager.h"
#include "game/modes/common/NextBtn.h"
#include "game/modes/puzzle/ItemDrag.h"
#include "game/modes/puzzle/ItemScroll.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(BearMode)

void BearMode::Reflect(Engine::TypeBuilder<BearMode>& b) {
    b.Inherit<StripPuzzleMode>()
        .Field("itemDragPb", &BearMode::itemDragPb)
        .Field("lastCount", &BearMode::lastCount)
        .Field("curIdx", &BearMode::curIdx);
}

void BearMode::Start() {
    forLifetime.Listen(EventManager::OnEndDragPuzzleItem, this, &BearMode::GetEndDragPuzzleItem);
    forLifetime.Listen(EventManager::OnNextSession, this, &StripPuzzleMode::GetNextItem);
    forLifetime.Listen(EventManager::OnBeginDragScrollItem, this, &BearMode::GetBeginDragItem);
    GameManager* game = LoadModeData(DataSOType::BearMode);
    // Without a GameManager this passes null, and StartPuzzle then logs the error and builds no
    // strip.
    StartPuzzle(game ? game->BearModeDataSO() : nullptr);
}

void BearMode::LogStepEnd(int step) {
    if (FirebaseManager* analytics = FirebaseManager::instance.Get()) analytics->LogSessionBear(std::to_string(step));
}

// With four steps, step 1 gives 0.8, step 2 gives 0.5 and step 3 gives 1. Step 0 does not come
// through here, because StartPuzzle passes kFirstStepScale itself.
float BearMode::StepScale(int step) const {
    int steps = StepCount();
    if (step == steps - 1) return 1;
    if (step == steps - 2) return 0.5f;
    return 0.8f;
}

void BearMode::OnStepStrip(int) {
    // A later step may therefore be left without placing a piece. That is why lastCount is tested
    // for inequality: after a piece in step 0 and a skipped step 1, lastCount 0 still differs from
    // 2 and step 2 gets a new piece.
    if (NextBtn* sign = nextBtn.Get()) sign->StandUp();
}

void BearMode::GetBeginDragItem(int idx, ItemScroll* itemScroll) {
    // While a piece is held the strip draws above the bear, so the piece is seen over it.
    if (curScroll && CountsForThisStep(idx, itemScroll)) curScroll->GetGameObject()->SetAsLastSibling();
    // Only a piece placed in this very step may change its picture; without the lastCount test, a
    // press in a new step would repaint the piece of an earlier one. Pressing the picture already
    // shown does nothing, so no star burst plays.
    if (idx == curIdx || !curItemDrag || lastCount != countEndgame) return;
    if (!CountsForThisStep(idx, itemScroll)) return;
    curIdx = idx;
    curItemDrag->OnChangeItem(data->items[lastCount].sprites[idx]);
}

void BearMode::GetEndDragPuzzleItem(int idx, ItemScroll* itemScroll, float) {
    if (!CountsForThisStep(idx, itemScroll)) return;
    // Puts the bear back above the strip that GetBeginDragItem raised. Before the first piece
    // lastCount is -1, and the call after the placement does this instead.
    if (lastCount >= 0) destination->SetAsLastSibling();
    if (lastCount != countEndgame) {
        Engine::GameObject* prototype = itemDragPb.Get();
        if (!prototype) {
            Engine::Log::Error("BearMode has no piece template");
            return;
        }
        Engine::GameObject* go = GetWorld().Instantiate(*prototype, destination.Get());
        auto* piece = go->GetComponent<ItemDrag>();
        if (!piece) return;
        // The step number becomes the piece's id, and id 0 is what keeps the first step's piece
        // from being dragged.
        piece->AssignItem(countEndgame, data->items[countEndgame].sprites[idx], destination->Position().XY());
        go->SetLocalPosition({0, 0, 0});
        curItemDrag = piece;
        curIdx = idx;
        lastCount = countEndgame;
        if (NextBtn* sign = nextBtn.Get()) sign->StandUp();
        // The bear and its pieces draw above the strips.
        destination->SetAsLastSibling();
        return;
    }
    // Reached on a further release within the same step. The first step's piece is left where it
    // is, matching its fixed state in ItemDrag.
    if (lastCount != 0 && curItemDrag) {
        if (GameManager* game = GameManager::instance.Get()) game->GetCurrentPosition(curItemDrag->GetGameObject());
    }
}

std::vector<ItemDrag*> BearMode::PlacedPieces() const {
    std::vector<ItemDrag*> pieces;
    if (Engine::GameObject* bear = destination.Get())
        for (const auto& child : bear->Children())
            if (auto* piece = child->GetComponent<ItemDrag>()) pieces.push_back(piece);
    return pieces;
}
