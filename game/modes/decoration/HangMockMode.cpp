/*
 * Takes the ornament through its steps, with countSession read as a DecorModeType. GetNextSession
 * slides a strip in and BuildStep fills it; GetChangeItem then hands the chosen picture to the
 * BallDecor or lays a colour layer, and OnNextSession slides the strip out and moves the counter
 * on. The shape choice is carried to the colouring step in curIdxBallType. lastIdx is -1 while a
 * step has no choice yet, so that even item 0 counts as new.
 */
#include "game/modes/decoration/HangMockMode.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScratchMask.h"
#include "game/analytics/FirebaseManager.h"
#include "game/characters/TutorialManager.h"
#include "game/modes/common/ItemDecorScroll.h"
#include "game/modes/common/NextBtn.h"
#include "game/modes/decoration/BallDecor.h"
#include "game/save/DataManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(HangMockMode)

void HangMockMode::Reflect(Engine::TypeBuilder<HangMockMode>& b) {
    // Binds the base class's strip places to the names this mode's template uses, which differ
    // from those of the gloves.
    b.Inherit<DecorModeBase>()
        .Field("endTransScroll", &HangMockMode::endTrans)
        .Field("startTransScroll", &HangMockMode::startTrans)
        .Field("ballDecor", &HangMockMode::ballDecor)
        .Field("curIdxBallType", &HangMockMode::curIdxBallType);
}

void HangMockMode::Awake() {
    BeginDecorMode();
    if (GameManager* game = LoadModeData(DataSOType::HangMock)) dataSO = game->DataHangMockSO();
    if (!dataSO) Engine::Log::Error("HangMockMode: no \"Hang Mock Data\"");
    lastIdx = -1;
    GetNextSession();
    FillCardSoon();
}

void HangMockMode::GetNextSession() {
    SetCurrentStep(countSession);
    if (FirebaseManager* analytics = FirebaseManager::instance.Get())
        analytics->LogSessionHangMock(std::to_string(countSession));
    // Cleared again although OnNextSession did so, because a choice made during the slide-out
    // would set it. A leftover 0 would make the first tap on pencil 0 look like a repeat.
    lastIdx = -1;
    SlideIn([this] { BuildStep(); },
            [this] {
                if (nextBtn) nextBtn->StandUp();
            });
}

void HangMockMode::BuildStep() {
    if (!dataSO || !ballDecor) return;
    BallDecor* ball = ballDecor.Get();
    std::vector<ItemDecorScroll*> cells;
    switch (static_cast<DecorModeType>(countSession)) {
        case DecorModeType::ChooseBall:
            cells = FillStrip(dataSO->ballTypeSprites, {.cellScale = 0.6f});
            HintTapFollowing(scrollRect.Get());
            break;
        case DecorModeType::ChooseColor:
            cells = FillStrip(dataSO->pencilSprites, {.cellScale = 0.5f, .pictureScale = 2, .turn = 270});
            // Rubbing stays off until a pencil is chosen; LayColourLayer switches the input back
            // on in GetChangeItem.
            if (cardManager) cardManager->SetInputEnabled(false);
            HintTapAt(ball->GetGameObject()->Position());
            break;
        case DecorModeType::DecorLighting:
            // Lights are stamped by dragging over the ornament, so the card must no longer take
            // those drags as rubbing.
            HideCard();
            cells = FillStrip(dataSO->lightingSprites, {.cellScale = 0.6f});
            break;
        case DecorModeType::DecorChristmas: cells = FillStrip(dataSO->decorSprites, {.cellScale = 0.7f}); break;
        case DecorModeType::DecorSticker: {
            const std::vector<bool>* saved = nullptr;
            if (DataManager* data = DataManager::instance.Get()) saved = &data->DataStoragee.hangMockData.decorItems;
            // A sticker gets a cell only if it has a saved flag: 12 stickers with 10 flags give
            // cells 0 to 9. Without a DataManager the count is 0 and the strip stays empty. The
            // gloves differ here, making cells for stickers past the saved list and treating them
            // as free.
            size_t shown = saved ? std::min(saved->size(), dataSO->stickerSprites.size()) : 0;
            if (saved && shown < dataSO->stickerSprites.size())
                Engine::Log::Warningf("HangMockMode: {} stickers but {} saved flags; the rest get no cell",
                                      dataSO->stickerSprites.size(), saved->size());
            for (size_t i = 0; i < shown; ++i)
                if (ItemDecorScroll* c = AddCell(static_cast<int>(i), dataSO->stickerSprites[i], {.cellScale = 0.8f}))
                    cells.push_back(c);
            for (ItemDecorScroll* c : cells) c->AssignItem(ball->MainImg());
            if (saved) ApplyLocks(cells, *saved, "HangMockMode");
            break;
        }
        default: return;
    }
    // An empty strip has no front cell to choose; the step then simply offers nothing and can
    // still be left by the sign.
    if (cells.empty()) return;
    curItem = cells.front();
    // GetChangeItem is not called afterwards, unlike in the first two glove steps, so the player's
    // own choice is awaited.
    cells.front()->OnChooseItem();
}

void HangMockMode::GetChangeItem(int idx) {
    if (!dataSO || !ballDecor) return;
    // Uses the old lastIdx to find the cell to restore, so it has to come before the cases below
    // overwrite that value.
    StopHighlight();
    BallDecor* ball = ballDecor.Get();
    switch (static_cast<DecorModeType>(countSession)) {
        case DecorModeType::ChooseBall: {
            auto shape = SpriteAt(dataSO->ballTypeSprites, idx, "Ornament shapes");
            if (!shape) return;
            lastIdx = idx;
            // Kept for the colouring step, which looks up its layers by shape. An invalid index
            // returns above and leaves both the ornament and this value as they were.
            curIdxBallType = idx;
            ball->OnChangeBall(shape);
            if (cardManager) cardManager->SetSurfacePicture(shape);
            break;
        }
        case DecorModeType::ChooseColor: {
            if (idx == lastIdx) return;
            // Nested the other way round from the gloves: shape first, then pencil. Pencil 2 on
            // shape 1 reads ballType[1].ballTypeSprites[2].
            const auto* shape = At(dataSO->ballType, curIdxBallType, "Ornament colour layers");
            auto layer = shape ? SpriteAt(shape->ballTypeSprites, idx, "Ornament pencil layers") : nullptr;
            if (!layer) return;
            // Set only after the layer is found, so a pencil without one can be tried again. The
            // next StopHighlight needs it to find the cell highlighted here.
            lastIdx = idx;
            Highlight(idx);
            LayColourLayer(layer, true);
            break;
        }
        case DecorModeType::DecorLighting:
            lastIdx = idx;
            HideCard();
            if (auto light = SpriteAt(dataSO->lightingSprites, idx, "Ornament lights"))
                ball->ChangeLighting(light, true);
            break;
        case DecorModeType::DecorChristmas:
            lastIdx = idx;
            if (auto decor = SpriteAt(dataSO->decorSprites, idx, "Ornament decorations"))
                ball->ChangeLighting(decor, false);
            break;
        case DecorModeType::DecorSticker:
            lastIdx = idx;
            if (auto sticker = SpriteAt(dataSO->stickerSprites, idx, "Ornament stickers"))
                ball->ChangeSticker(sticker, kStickerTapScale, true);
            break;
        default: return;
    }
}

void HangMockMode::GetDragSuccess(Engine::GameObject* _gameObject, float distance) {
    // Only sticker drops leave a copy, and only within a distance of 3. Taps take another path,
    // through the sticker handed to ChangeSticker.
    if (static_cast<DecorModeType>(countSession) != DecorModeType::DecorSticker || distance > kDropReach) return;
    PlaceDroppedCopy(_gameObject);
}

void HangMockMode::OnNextSession() {
    // Once the mode has finished, another tap on the sign must not start a further slide-out or
    // finish it twice.
    if (Finished()) return;
    lastIdx = -1;
    SlideOut([this] {
        // Leaving step 4 gives ended = 4 = kSteps - 1, so the ornament is handed over. The counter
        // is then 5, which matches no case, and later choices change nothing on the ornament.
        int ended = countSession++;
        if (ended >= kSteps - 1) {
            Finish(itemZone.Get());
            return;
        }
        // The order matters: GetNextSession slides and fills whichever strip is current, so the
        // old one must be replaced before it runs.
        MakeStrip();
        GetNextSession();
    });
}
