/*
 * Gives decoration modes their shared parts: a strip of item cells that slides in and out, the
 * pulse on a highlighted cell, lock states, the scratch card's colour layer and pointer hints.
 * BeginDecorMode comes first, since it makes the strip and subscribes to the item events; then
 * AddCell fills the strip and SlideIn brings it on. Cells are looked up afresh through scrollRect
 * on each call, so without a strip the lookups come back empty. Delayed card work holds Refs and
 * checks them before use.
 */
#include "game/modes/decoration/DecorModeBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScratchMask.h"
#include "engine/ui/ScrollView.h"
#include "game/characters/TutorialManager.h"
#include "game/modes/common/ItemDecorScroll.h"
#include "game/modes/common/NextBtn.h"
#include "game/modes/decoration/DecorObject.h"
#include "game/shell/EventManager.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(DecorModeBase)

void DecorModeBase::Reflect(Engine::TypeBuilder<DecorModeBase>& b) {
    b.Inherit<ModeBase>()
        .Field("cardManager", &DecorModeBase::cardManager)
        .Field("parent", &DecorModeBase::parent)
        .Field("scrollRectPb", &DecorModeBase::scrollRectPb)
        .Field("itemDecorPb", &DecorModeBase::itemDecorPb)
        .Field("nextBtn", &DecorModeBase::nextBtn)
        .Field("startFx", &DecorModeBase::startFx)
        .Field("itemZone", &DecorModeBase::itemZone)
        .Field("countSession", &DecorModeBase::countSession)
        .Field("lastIdx", &DecorModeBase::lastIdx);
}

void DecorModeBase::OnDestroy() {
    // The pulse from Highlight loops without end, so it is stopped here and not left running on a
    // cell.
    scaleTween.Kill();
    ModeBase::OnDestroy();
}

Engine::GameObject* DecorModeBase::Content() const {
    if (!scrollRect) return nullptr;
    auto* view = scrollRect->GetComponentInChildren<Engine::ScrollView>(true);
    return view ? view->content.Get() : nullptr;
}

// Looks only at direct children of the content and skips those without an ItemDecorScroll. Use the
// pointers at once and do not keep them: nothing here updates the list when a cell goes away.
std::vector<ItemDecorScroll*> DecorModeBase::Cells() const {
    std::vector<ItemDecorScroll*> cells;
    if (Engine::GameObject* content = Content())
        for (const auto& child : content->Children())
            if (auto* cell = child->GetComponent<ItemDecorScroll>()) cells.push_back(cell);
    return cells;
}

ItemDecorScroll* DecorModeBase::CellWithId(int id) const {
    // Matched by id, not by position in the strip; with duplicate ids the first child wins.
    for (ItemDecorScroll* cell : Cells())
        if (cell->id == id) return cell;
    return nullptr;
}

DecorObject* DecorModeBase::Decor() const {
    return itemZone ? itemZone->GetComponentInChildren<DecorObject>(true) : nullptr;
}

void DecorModeBase::BeginDecorMode() {
    MakeStrip();
    forLifetime.Listen(EventManager::OnChangeItem, this, [this](int idx) { GetChangeItem(idx); });
    forLifetime.Listen(EventManager::OnNextSession, this, [this] { OnNextSession(); });
    forLifetime.Listen(EventManager::OnDragSuccessItem, this,
                       [this](Engine::GameObject* go, float d) { GetDragSuccess(go, d); });
    if (nextBtn) nextBtn->Init(true, 2);
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Instance()) tutorial->moveTime = 0.5f;
}

void DecorModeBase::MakeStrip() {
    Engine::GameObject* proto = scrollRectPb.Get();
    if (!proto) {
        Engine::Log::Error(TypeName() + ": no strip template \"" + scrollRectPb.name + "\"");
        return;
    }
    Engine::GameObject* strip = GetWorld().Instantiate(*proto, GetGameObject());
    if (!strip) return;
    // Above the object and its card, below the sign and the back button.
    if (nextBtn) strip->SetSiblingIndex(nextBtn->GetGameObject()->SiblingIndex());
    float x = startTrans ? startTrans->Position().x : 0.0f;
    strip->SetPosition({x, 0, 0});
    scrollRect = strip;
}

void DecorModeBase::SlideIn(std::function<void()> onStart, std::function<void()> onComplete) {
    if (!scrollRect) {
        // With no strip the callbacks still run, at once and in the same order, so a mode that
        // waits on them moves on.
        if (onStart) onStart();
        if (onComplete) onComplete();
        return;
    }
    float x = endTrans ? endTrans->Position().x : 0.0f;
    Engine::Tween t = Engine::Tweens::MoveX(scrollRect.Get(), x, kSlideSeconds);
    if (onStart) t.OnStart(std::move(onStart));
    if (onComplete) t.OnComplete(std::move(onComplete));
}

void DecorModeBase::SlideOut(std::function<void()> onComplete) {
    if (!scrollRect) {
        if (onComplete) onComplete();
        return;
    }
    // A strip on its way out, and parked after, takes no more taps: its ids belong to the step
    // that is ending, and the next step would read them as its own.
    Engine::GameObject* leaving = scrollRect.Get();
    auto* group = leaving->GetComponent<Engine::CanvasGroup>();
    if (!group) group = leaving->AddComponent<Engine::CanvasGroup>();
    // SlideIn does not turn this back on: for the next step make a new strip with MakeStrip
    // instead of sliding this one in again.
    group->blocksRaycasts = false;
    float x = startTrans ? startTrans->Position().x : 0.0f;
    Engine::Tweens::MoveX(leaving, x, kSlideSeconds).OnComplete(std::move(onComplete));
}

ItemDecorScroll* DecorModeBase::AddCell(int i, const std::shared_ptr<Engine::Sprite>& sprite, const CellLook& look) {
    Engine::GameObject* content = Content();
    Engine::GameObject* proto = itemDecorPb.Get();
    if (!content || !proto) {
        Engine::Log::Error(TypeName() + ": no strip content or cell template \"" + itemDecorPb.name + "\"");
        return nullptr;
    }
    Engine::GameObject* go = GetWorld().Instantiate(*proto, content);
    auto* cell = go ? go->GetComponent<ItemDecorScroll>() : nullptr;
    if (!cell) return nullptr;
    go->SetLocalScale({look.cellScale, look.cellScale, 1});
    go->SetLocalEulerAngles({0, 0, look.turn});
    cell->AssignItem(i, sprite);
    if (Engine::Image* pic = cell->ItemImg()) {
        Engine::Vec2 size = pic->GetGameObject()->Size();
        // Scales the picture so that its longer side fits the box; pictureScale can only make it
        // smaller. Were the box 150, a 300 by 100 picture would have fit 0.5: pictureScale 0.8
        // yields 0.5, 0.3 yields 0.3, and 0 or less takes the fit alone, which also enlarges small
        // pictures. The floor of 1 avoids dividing by zero when the size is empty.
        float longest = std::max({size.x, size.y, 1.0f});
        float fit = kCellPictureBox / longest;
        float s = look.pictureScale > 0 ? std::min(look.pictureScale, fit) : fit;
        pic->GetGameObject()->SetLocalScale({s, s, 1});
    }
    return cell;
}

void DecorModeBase::ApplyLocks(const std::vector<ItemDecorScroll*>& cells, const std::vector<bool>& saved,
                               const char* list) {
    for (ItemDecorScroll* cell : cells) {
        // The id indexes the record: with saved = {true, false}, cell 0 is unlocked, cell 1 locked
        // and cell 2 free with a warning. A negative id becomes a huge index and is treated as
        // free too.
        size_t i = static_cast<size_t>(cell->id);
        if (i >= saved.size()) {
            // An older or shorter record: the item is free; the record itself stays as it is.
            Engine::Log::Warningf("{}: sticker {} has no saved flag (the record has {}); it is free", list, cell->id,
                                  saved.size());
            cell->UnlockItem();
        } else if (saved[i]) {
            cell->UnlockItem();
        } else {
            cell->LockItem();
        }
    }
}

// Starts an endless pulse on the cell with this id; an unknown id changes nothing. StopHighlight
// finds the cell through lastIdx, which is not set here, so call StopHighlight before changing
// lastIdx or highlighting another cell. Otherwise the old tween's handle and startScale are
// overwritten.
void DecorModeBase::Highlight(int idx) {
    ItemDecorScroll* cell = CellWithId(idx);
    if (!cell) return;
    Engine::GameObject* go = cell->GetGameObject();
    startScale = go->LocalScale();
    scaleTween = Engine::Tweens::PunchScale(go, {0.1f, 0.1f, 0.1f}, 1, 1, 1).SetLoops(-1);
}

void DecorModeBase::StopHighlight() {
    if (!scaleTween.IsActive()) return;
    scaleTween.Kill();
    // The pulse can be cut off in mid-swing, so the cell gets back the scale Highlight saved. With
    // no active pulse that value may be unset or old, hence the early return above.
    if (lastIdx >= 0)
        if (ItemDecorScroll* cell = CellWithId(lastIdx)) cell->GetGameObject()->SetLocalScale(startScale);
}

void DecorModeBase::HideCard() {
    if (cardManager) cardManager->GetGameObject()->SetActive(false);
}

void DecorModeBase::FillCardSoon() {
    Engine::Ref<Engine::ScratchMask> card = cardManager;
    Engine::Tweens::DelayedCall(
        kFillDelay,
        [card] {
            if (card) card->Fill();
        },
        this);
}

// Copies the body under parent as a transparent layer, makes it the card's surface, and reveals
// both after kLayerDelay. The card is hidden first, so it is not seen while its surface is being
// exchanged. If the card, body, parent or sprite is absent, it logs an error and leaves the card
// as it was.
void DecorModeBase::LayColourLayer(const std::shared_ptr<Engine::Sprite>& sprite, bool enableInput) {
    Engine::ScratchMask* card = cardManager.Get();
    DecorObject* decor = Decor();
    Engine::Image* body = decor ? decor->MainImg() : nullptr;
    if (!card || !body || !parent || !sprite) {
        Engine::Log::Error(TypeName() + ": a colour layer needs the card, the body, the layer parent and a picture");
        return;
    }
    card->GetGameObject()->SetActive(false);
    Engine::GameObject* layerObject = GetWorld().Instantiate(*body->GetGameObject(), parent.Get());
    auto* layer = layerObject ? layerObject->GetComponent<Engine::Image>() : nullptr;
    if (!layer) return;
    layerObject->SetActive(true);
    // The copy may carry the body's silhouette tint (a shape not dropped yet); the layer shows its
    // own colours.
    layer->SetColor({1, 1, 1, 0});
    // The layer only shows colour and must not take pointer events from what lies beneath it.
    layer->raycastTarget = false;
    card->SetSurfaceImage(layer);
    layer->SetSprite(sprite);
    layer->SetNativeSize();
    // Passing false does not switch input off; it leaves the card's setting as it was.
    if (enableInput) card->SetInputEnabled(true);
    card->ApplyMaterial(layer, card->NewMaterial());
    card->Reinit();
    card->SetRestoreMode(true);
    Engine::Ref<Engine::ScratchMask> cardRef = card;
    Engine::Ref<Engine::Image> layerRef = layer;
    Engine::Tweens::DelayedCall(
        kLayerDelay,
        [cardRef, layerRef] {
            if (layerRef) layerRef->SetAlpha(1);
            if (!cardRef) return;
            // Filled before it is activated, so the card does not appear ahead of its fill.
            cardRef->Fill();
            cardRef->GetGameObject()->SetActive(true);
        },
        this);
}

Engine::Vec3 DecorModeBase::PointerWorld() const {
    auto& input = GetWorld().System<Engine::Input>();
    // The first touch wins over the mouse; the point is taken at this object's depth.
    Engine::Vec2 screen = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
    return Engine::ScreenMapping::Of(GetWorld()).ScreenToWorld(screen, GetGameObject()->Position().z);
}

// Expects the dropped object to be a strip cell and does nothing otherwise. The effect is only
// moved to the spot here; PlayFx starts it.
void DecorModeBase::PlaceDroppedCopy(Engine::GameObject* cellObject) {
    auto* cell = cellObject ? cellObject->GetComponent<ItemDecorScroll>() : nullptr;
    DecorObject* decor = Decor();
    if (!cell || !decor) return;
    Engine::Vec3 p = PointerWorld();
    MoveFxTo(p);
    cell->MakePlainCopy(decor->GetGameObject(), {p.x, p.y, GetGameObject()->Position().z});
}

void DecorModeBase::MoveFxTo(Engine::Vec3 p) {
    if (startFx) startFx->GetGameObject()->SetPosition(p);
}

void DecorModeBase::PlayFx() {
    if (startFx) startFx->Play();
}

void DecorModeBase::PlayClick() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(SfxOtherType::Click);
}

void DecorModeBase::HintTapFollowing(Engine::GameObject* target) {
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Instance()) tutorial->StartPointer(target, true);
}

// Unlike HintTapFollowing, which passes on the object itself, this takes a point fixed at the time
// of the call.
void DecorModeBase::HintTapAt(Engine::Vec3 p) {
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Instance()) tutorial->StartPointer(p, true);
}

void DecorModeBase::HintDrag(Engine::Vec3 from, Engine::Vec3 to) {
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Instance()) tutorial->StartPointer(from, to, true);
}
