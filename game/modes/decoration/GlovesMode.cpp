/*
 * Runs the glove's steps as a loop around countSession: GetNextSession slides a strip in,
 * BuildStep fills it as the slide starts, GetChangeItem applies the choices, and OnNextSession
 * slides the strip out, advances the counter and starts again or finishes. The shape chosen in
 * step 0 is kept in curIdxSockType, because step 1 needs it to pick the matching colour layer.
 * lastIdx holds the latest choice and is what StopHighlight and the repeat check rely on.
 */
#include "game/modes/decoration/GlovesMode.h"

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

ENGINE_REGISTER_TYPE(GlovesMode)

void GlovesMode::Reflect(Engine::TypeBuilder<GlovesMode>& b) {
    // The shown and parked places live in the base class but are registered here under this mode's
    // own names, which the template has to use.
    b.Inherit<DecorModeBase>()
        .Field("endTransScrollLeft", &GlovesMode::endTrans)
        .Field("startTransScrollLeft", &GlovesMode::startTrans)
        .Field("endTransScrollRight", &GlovesMode::endTransScrollRight)
        .Field("startTransScrollRight", &GlovesMode::startTransScrollRight)
        .Field("ballDecor", &GlovesMode::ballDecor)
        .Field("curIdxSockType", &GlovesMode::curIdxSockType);
}

void GlovesMode::Awake() {
    BeginDecorMode();
    if (GameManager* game = LoadModeData(DataSOType::GlovesMode)) dataSO = game->DataGlovesSO();
    if (!dataSO) Engine::Log::Error("GlovesMode: no \"Gloves Data\"");
    lastIdx = 0;
    GetNextSession();
    FillCardSoon();
}

void GlovesMode::GetNextSession() {
    SetCurrentStep(countSession);
    if (FirebaseManager* analytics = FirebaseManager::instance.Get())
        analytics->LogSessionGloves(std::to_string(countSession));
    // BuildStep may return early, for instance without data; the slide itself does not depend on
    // it, so the sign still stands up and the player can move on.
    SlideIn([this] { BuildStep(); },
            [this] {
                if (nextBtn) nextBtn->StandUp();
            });
}

void GlovesMode::BuildStep() {
    if (!dataSO || !ballDecor) return;
    BallDecor* glove = ballDecor.Get();
    std::vector<ItemDecorScroll*> cells;
    bool applyFirst = false;
    switch (countSession) {
        case 0:
            cells = FillStrip(dataSO->sockItems, {.cellScale = 1, .pictureScale = 0.5f});
            for (ItemDecorScroll* c : cells) c->AssignItem(glove->MainImg());
            applyFirst = true;
            HintTapFollowing(scrollRect.Get());
            break;
        case 1:
            cells = FillStrip(dataSO->crayzonItems, {.cellScale = 0.5f, .pictureScale = 1, .turn = 180});
            applyFirst = true;
            HintTapAt(glove->GetGameObject()->Position());
            break;
        case 2:
            // Rubbing belongs to step 1, so the card goes away before cuffs are offered.
            HideCard();
            cells = FillStrip(dataSO->wristItems, {.cellScale = 0.7f});
            for (ItemDecorScroll* c : cells) c->AssignItem(glove->WristImg());
            break;
        case 3:
            cells = FillStrip(dataSO->stickItems, {.cellScale = 0.8f});
            for (ItemDecorScroll* c : cells) c->AssignItem(glove->MainImg());
            if (DataManager* data = DataManager::instance.Get())
                ApplyLocks(cells, data->DataStoragee.glovesData.decorItems, "GlovesMode");
            break;
        default: return;
    }
    if (cells.empty()) return;
    curItem = cells.front();
    cells.front()->OnChooseItem();
    // Shape 0 and crayon 0 take effect without a tap. In step 1 this passes the repeat check
    // because OnNextSession set lastIdx to -1; were it still 0, the glove would start without a
    // colour layer.
    if (applyFirst) GetChangeItem(0);
}

void GlovesMode::GetChangeItem(int idx) {
    if (!dataSO || !ballDecor) return;
    // This must run while lastIdx still names the previous cell, since that is the cell whose
    // scale gets restored.
    StopHighlight();
    PlayClick();
    BallDecor* glove = ballDecor.Get();
    switch (countSession) {
        case 0: {
            auto shape = SpriteAt(dataSO->sockItems, idx, "Glove shapes");
            if (!shape) return;
            glove->OnChangeBall(shape);
            // The card takes the same picture as the body, so that the colouring step works on the
            // chosen shape.
            if (cardManager) cardManager->SetSurfacePicture(shape);
            curIdxSockType = idx;
            break;
        }
        case 1: {
            // Choosing the current crayon again must not lay a second copy of its layer.
            if (idx == lastIdx) return;
            // The lists are nested by crayon, then by shape: crayon 2 on shape 1 reads
            // colorItems[2].sprites[1].
            const auto* colour = At(dataSO->colorItems, idx, "Glove crayons");
            auto layer = colour ? SpriteAt(colour->sprites, curIdxSockType, "Glove colour layers") : nullptr;
            if (!layer) return;
            Highlight(idx);
            LayColourLayer(layer);
            break;
        }
        case 2:
            if (auto cuff = SpriteAt(dataSO->wristItems, idx, "Glove cuffs")) glove->ChangeWrist(cuff);
            break;
        case 3:
            if (auto sticker = SpriteAt(dataSO->stickItems, idx, "Glove stickers"))
                glove->ChangeSticker(sticker, kStickerTapScale, true);
            break;
        default: return;
    }
    // A missing shape or layer returns earlier, so lastIdx then keeps the previous choice.
    lastIdx = idx;
}

void GlovesMode::GetDragSuccess(Engine::GameObject* _gameObject, float distance) {
    // Drops in the other steps place no copy. A distance of exactly 3 still counts as a hit.
    if (countSession != 3 || distance > kDropReach) return;
    PlaceDroppedCopy(_gameObject);
}

void GlovesMode::OnNextSession() {
    if (Finished()) return;
    lastIdx = -1;
    SlideOut([this] {
        // The counter moves once the strip is out, so until then choices are still read as the old
        // step's. Leaving step 3 gives ended = 3 = kSteps - 1, which finishes the mode.
        int ended = countSession++;
        if (ended >= kSteps - 1) {
            Finish(itemZone.Get());
            return;
        }
        // SlideIn and FillStrip work on the current strip, so the new one has to exist first. The
        // first step gets its strip from BeginDecorMode instead.
        MakeStrip();
        GetNextSession();
    });
}
