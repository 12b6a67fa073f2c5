/*
 * Runs the sock game as a loop over countSession, which picks the branch in BuildStep,
 * GetChangeItem and GetDragSuccess. GetNextSession slides the strip in with BuildStep as its
 * callback, BuildStep fills the strip and applies item 0, and later picks arrive in GetChangeItem.
 * OnNextSession slides the strip out, advances countSession and enters GetNextSession again, or
 * finishes. The shape chosen in the first step is carried in curIdxSockType to the crayon step.
 */
#include "game/modes/decoration/SockMode.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScratchMask.h"
#include "game/analytics/FirebaseManager.h"
#include "game/characters/TutorialManager.h"
#include "game/modes/common/ItemDecorScroll.h"
#include "game/modes/common/NextBtn.h"
#include "game/modes/decoration/SockDecor.h"
#include "game/save/DataManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(SockMode)

void SockMode::Reflect(Engine::TypeBuilder<SockMode>& b) {
    b.Inherit<DecorModeBase>()
        .Field("endTransScrollLeft", &SockMode::endTrans)
        .Field("startTransScrollLeft", &SockMode::startTrans)
        .Field("endTransScrollRight", &SockMode::endTransScrollRight)
        .Field("startTransScrollRight", &SockMode::startTransScrollRight)
        .Field("ballDecor", &SockMode::ballDecor)
        .Field("curIdxSockType", &SockMode::curIdxSockType);
}

void SockMode::Awake() {
    BeginDecorMode();
    // Without the asset the mode still starts, but BuildStep and GetChangeItem return early on a
    // null dataSO, so the steps stay empty.
    if (GameManager* game = LoadModeData(DataSOType::SockMode)) dataSO = game->DataSockSO();
    if (!dataSO) Engine::Log::Error("SockMode: no \"Sock Data\"");
    lastIdx = 0;
    GetNextSession();
    FillCardSoon();
}

void SockMode::GetNextSession() {
    SetCurrentStep(countSession);
    if (FirebaseManager* analytics = FirebaseManager::instance.Get())
        analytics->LogSessionSock(std::to_string(countSession));
    SlideIn([this] { BuildStep(); });
}

void SockMode::BuildStep() {
    if (!dataSO || !ballDecor) return;
    SockDecor* sock = ballDecor.Get();
    NextBtn* sign = nextBtn.Get();
    std::vector<ItemDecorScroll*> cells;
    switch (countSession) {
        case 0:
            cells = FillStrip(dataSO->sockItems, {.cellScale = 1, .pictureScale = 0.5f});
            HintTapFollowing(scrollRect.Get());
            break;
        case 1:
            cells = FillStrip(dataSO->crayzonItems, {.cellScale = 0.5f, .pictureScale = 1, .turn = 180});
            HintTapAt(sock->GetGameObject()->Position());
            break;
        case 2:
            HideCard();
            cells = FillStrip(dataSO->wristItems, {.cellScale = 0.7f});
            // From the cuff step on, each cell is told which image of the sock it belongs to; the
            // hint drags from the strip's shown place to that same image.
            for (ItemDecorScroll* c : cells) c->AssignItem(sock->WristImg());
            if (endTrans && sock->WristImg())
                HintDrag(endTrans->Position(), sock->WristImg()->GetGameObject()->Position());
            break;
        case 3: {
            cells = FillStrip(dataSO->stickItems, {.cellScale = 0.8f});
            for (ItemDecorScroll* c : cells) c->AssignItem(sock->MainImg());
            if (DataManager* data = DataManager::instance.Get())
                ApplyLocks(cells, data->DataStoragee.sockData.decorItems, "SockMode");
            // Until this call RefusesTapAt answers false for every tap, so the zone has no effect
            // on the shape, crayon and cuff steps.
            sock->AssignItem(kStickerZone);
            HintTapAt(sock->GetGameObject()->Position());
            break;
        }
        case 4:
            cells = FillStrip(dataSO->slingItems, {.cellScale = 0.8f});
            for (ItemDecorScroll* c : cells) c->AssignItem(sock->SlingImg());
            if (endTrans && sock->SlingImg())
                HintDrag(endTrans->Position(), sock->SlingImg()->GetGameObject()->Position());
            break;
        default: return;
    }
    // An empty strip skips this block: nothing is applied and curItem keeps its old value, but the
    // sign below is still set.
    if (!cells.empty()) {
        curItem = cells.front();
        cells.front()->OnChooseItem();
        GetChangeItem(0);
    }
    if (sign) {
        // The cuff and sling steps begin with the sign down, and GetDragSuccess stands it up after
        // a drag. The other steps can be left at once.
        if (countSession == 2 || countSession == 4) sign->Down();
        else sign->StandUp();
    }
}

// Applies item idx according to countSession. In the shape and crayon steps a missing picture
// returns before lastIdx is written, so the last applied index stays; the later steps record idx
// even when no picture was found.
void SockMode::GetChangeItem(int idx) {
    if (!dataSO || !ballDecor) return;
    StopHighlight();
    SockDecor* sock = ballDecor.Get();
    switch (countSession) {
        case 0: {
            auto shape = SpriteAt(dataSO->sockItems, idx, "Sock shapes");
            if (!shape) return;
            MoveFxTo(sock->GetGameObject()->Position());
            PlayFx();
            curIdxSockType = idx;
            sock->OnChangeBall(shape);
            if (cardManager) cardManager->SetSurfacePicture(shape);
            break;
        }
        case 1: {
            // Choosing the crayon already in use must not lay its colour layer a second time.
            if (idx == lastIdx) return;
            const auto* colour = At(dataSO->colorItems, idx, "Sock crayons");
            // The layer depends on both choices: the crayon picks the row and the shape picks the
            // picture in it. Crayon 4 on shape 2 uses colorItems[4].sprites[2].
            auto layer = colour ? SpriteAt(colour->sprites, curIdxSockType, "Sock colour layers") : nullptr;
            if (!layer) return;
            Highlight(idx);
            LayColourLayer(layer);
            break;
        }
        case 2:
            if (auto cuff = SpriteAt(dataSO->wristItems, idx, "Sock cuffs")) sock->ChangeWrist(cuff);
            break;
        case 3:
            if (auto sticker = SpriteAt(dataSO->stickItems, idx, "Sock stickers"))
                sock->ChangeSticker(sticker, kStickerTapScale, true);
            break;
        case 4:
            if (auto sling = SpriteAt(dataSO->slingItems, idx, "Sock slings")) sock->ChangeSling(sling);
            break;
        default: return;
    }
    lastIdx = idx;
}

// The sign stands up whatever the distance. The distance decides only whether a sticker is copied,
// and a drop at exactly kDropReach still counts; the cuff and sling steps just move the effect to
// their image.
void SockMode::GetDragSuccess(Engine::GameObject* _gameObject, float distance) {
    if (nextBtn) nextBtn->StandUp();
    SockDecor* sock = ballDecor.Get();
    if (!sock) return;
    if (countSession == 4 && sock->SlingImg()) MoveFxTo(sock->SlingImg()->GetGameObject()->Position());
    if (countSession == 3 && distance <= kDropReach) PlaceDroppedCopy(_gameObject);
    if (countSession == 2 && sock->WristImg()) MoveFxTo(sock->WristImg()->GetGameObject()->Position());
}

void SockMode::OnNextSession() {
    if (Finished()) return;
    PlayFx();
    // No item has index -1, so the automatic GetChangeItem(0) of the crayon step passes its idx ==
    // lastIdx test. A leftover 0 from the shape step would leave the first crayon without a layer.
    lastIdx = -1;
    SlideOut([this] {
        // Leaving the stickers gives ended 3 and countSession 4, so the sling step follows.
        // Leaving the sling gives ended 4, which equals kSteps - 1, and the game finishes.
        int ended = countSession++;
        if (ended >= kSteps - 1) {
            Finish(itemZone.Get());
            return;
        }
        MakeStrip();
        GetNextSession();
    });
}
