/*
 * Drives one cell of a decoration strip, which either answers taps or is carried to a target
 * image, depending on which AssignItem calls it has had. The first overload fills the cell; the
 * second makes it a drag cell and records its home parent and the target's position. Each drag is
 * settled at its start: handedOn sends the gesture to the scroll view, otherwise dragging leads it
 * through OnEndDrag, OnSuccess and ComeBack. The values stored at assignment restore the cell
 * after a drop, so both calls must come before the first drag.
 */
#include "game/modes/common/ItemDecorScroll.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "game/menus/AdsPanel.h"
#include "game/menus/GiftPanel.h"
#include "game/save/DataManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(ItemDecorScroll)

void ItemDecorScroll::Reflect(Engine::TypeBuilder<ItemDecorScroll>& b) {
    b.Field("choosedImg", &ItemDecorScroll::choosedImg)
        .Field("itemImg", &ItemDecorScroll::itemImg)
        .Field("lockBtn", &ItemDecorScroll::lockBtn)
        .Field("id", &ItemDecorScroll::id)
        .Field("canClick", &ItemDecorScroll::canClick)
        .Field("canDrag", &ItemDecorScroll::canDrag)
        .Field("endImg", &ItemDecorScroll::endImg)
        .Field("distance", &ItemDecorScroll::distance)
        .Field("startParent", &ItemDecorScroll::startParent)
        .Field("dragMode", &ItemDecorScroll::dragMode)
        .Field("startScale", &ItemDecorScroll::startScale)
        .Field("endPos", &ItemDecorScroll::endPos);
}

namespace {
void PlaySfx(SfxOtherType type) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(type);
}
void SetShown(Engine::Component* c, bool on) {
    if (c) c->GetGameObject()->SetActive(on);
}
}  // namespace

void ItemDecorScroll::Awake() {
    // These two go into a list that OnDisable empties, while the lock button's hook sits in
    // forLifetime, so hiding the cell during a drop does not cut the button off from its prompt.
    listening.Listen(EventManager::OnChooseOtherItem, this, &ItemDecorScroll::GetChooseOtherItem);
    listening.Listen(EventManager::OnWatchAds, this, &ItemDecorScroll::GetWatchAds);
    if (Engine::Button* lock = lockBtn.Get()) forLifetime.Listen(lock->onClick, [this] { OnOpenAdPanel(); });
}

void ItemDecorScroll::OnDisable() { listening.Clear(); }

void ItemDecorScroll::OnDestroy() {
    listening.Clear();
    forLifetime.Clear();
}

void ItemDecorScroll::SetItemImg(Engine::Image* image) { itemImg = image; }

void ItemDecorScroll::AssignItem(int _id, std::shared_ptr<Engine::Sprite> _sprite) {
    id = _id;
    if (Engine::Image* img = itemImg.Get()) {
        img->SetSprite(std::move(_sprite));
        img->SetNativeSize();
    }
    // ComeBack puts this scale back, so it has to be read while the cell is at rest, not while
    // OnBeginDrag has it enlarged.
    startScale = GetGameObject()->LocalScale();
    SetShown(lockBtn.Get(), false);
    SetShown(choosedImg.Get(), false);
}

void ItemDecorScroll::AssignItem(Engine::Image* _endImg) {
    if (!_endImg) {
        Engine::Log::Warning("A drag cell was given no target image; it stays a tap cell");
        return;
    }
    endImg = _endImg;
    Engine::Vec3 p = _endImg->GetGameObject()->Position();
    endPos = {p.x, p.y};
    // A target on show already (the object's body) keeps its colours: blanking it would leave the
    // object without its body until the first drop. Only a target not shown yet (a cuff, a sling)
    // waits as an invisible silhouette.
    Engine::GameObject* target = _endImg->GetGameObject();
    // Read before SetActive below: afterwards a hidden target with a visible colour could count as
    // shown and would not be blanked.
    targetShown = target->ActiveInHierarchy() && _endImg->IsActiveAndEnabled() && _endImg->GetAlpha() > 0;
    target->SetActive(true);
    if (!targetShown) {
        Engine::Tweens::Kill(_endImg);
        _endImg->SetColor({0, 0, 0, 0});
    }
    startParent = GetGameObject()->Parent();
    canDrag = true;
    dragMode = true;
}

void ItemDecorScroll::OnChooseItem() {
    if (!canClick || !itemImg) return;
    // Held until the punch ends, because its strength is read from the current scale and a second
    // punch would start from a half-punched one. A picture at scale 1 gets a vector of 1.1 on each
    // axis.
    canClick = false;
    Engine::GameObject* pic = itemImg->GetGameObject();
    Engine::Vec3 s = pic->LocalScale();
    Engine::Tweens::PunchScale(pic, {s.x + 0.1f, s.y + 0.1f, s.z + 0.1f}, 0.5f, 3, 1).OnComplete([this] {
        canClick = true;
    });
}

void ItemDecorScroll::LockItem() {
    SetShown(lockBtn.Get(), true);
    canDrag = false;
}

void ItemDecorScroll::UnlockItem() {
    if (itemImg) itemImg->SetColor(Engine::Color::White());
    SetShown(lockBtn.Get(), false);
    // On a tap cell this alone does not start drags: TakesDrags also wants dragMode and a target,
    // so its drags still go to the strip.
    canDrag = true;
}

bool ItemDecorScroll::Locked() const { return lockBtn && lockBtn->GetGameObject()->ActiveSelf(); }

void ItemDecorScroll::OnOpenAdPanel() {
    GUIManager* gui = GUIManager::instance.Get();
    if (!gui || !gui->adsPanel) return;
    gui->adsPanel->AssignItem(id, itemImg ? itemImg->GetSprite() : nullptr, "Do you want to Open this Item?", true);
    gui->OpenPanel(PanelType::Ads);
}

void ItemDecorScroll::GetWatchAds(int idx) {
    if (idx != id) return;
    GUIManager* gui = GUIManager::instance.Get();
    if (gui && gui->giftPanel) {
        gui->giftPanel->AssignItem(itemImg ? itemImg->GetSprite() : nullptr, false, -1);
        gui->OpenPanel(PanelType::Gift);
    }
    if (DataManager* data = DataManager::instance.Get()) data->UpdateData(idx);
    UnlockItem();
}

void ItemDecorScroll::GetChooseOtherItem(int idx) {
    if (idx != id) SetShown(choosedImg.Get(), false);
}

Engine::ScrollView* ItemDecorScroll::Strip() const {
    Engine::GameObject* p = GetGameObject()->Parent();
    return p ? p->GetComponentInParent<Engine::ScrollView>() : nullptr;
}

void ItemDecorScroll::OnPointerClick(Engine::PointerEventData&) {
    if (dragMode) return;
    // Raised even while canClick is false: a tap during a running punch skips the new punch, not
    // the choice or the sound.
    EventManager::OnChangeItem.Invoke(id);
    OnChooseItem();
    PlaySfx(SfxOtherType::Click);
}

void ItemDecorScroll::OnBeginDrag(Engine::PointerEventData& data) {
    // Decided once per drag, so a lock or unlock midway cannot split the gesture, and the scroll
    // view gets its begin, moves and end together.
    handedOn = !TakesDrags();
    if (handedOn) {
        if (Engine::ScrollView* strip = Strip()) strip->OnBeginDrag(data);
        return;
    }
    dragging = true;
    PlaySfx(SfxOtherType::Click);
    EventManager::OnChangeItem.Invoke(id);
    Engine::GameObject* go = GetGameObject();
    // Above the strip's items and outside the viewport's clipping: the scroll view itself.
    Engine::GameObject* up = go->Parent();
    // Starting from the parent, two more steps up; with fewer ancestors the climb stops at the
    // topmost one, and a cell without a parent is not moved.
    for (int i = 0; i < 2 && up && up->Parent(); ++i) up = up->Parent();
    if (up) go->SetParent(up, true);
    go->SetAsLastSibling();
    Engine::Vec3 s = go->LocalScale();
    go->SetLocalScale({s.x + kHeldGrowth, s.y + kHeldGrowth, s.z + kHeldGrowth});
    if (endImg) Engine::Tweens::Fade(endImg.Get(), kHeldAlpha, kFadeSeconds);
}

void ItemDecorScroll::OnDrag(Engine::PointerEventData& data) {
    if (handedOn) {
        if (Engine::ScrollView* strip = Strip()) strip->OnDrag(data);
        return;
    }
    if (!dragging) return;
    if (GameManager* game = GameManager::instance.Get()) game->GetCurrentPosition(GetGameObject());
}

void ItemDecorScroll::OnEndDrag(Engine::PointerEventData& data) {
    if (handedOn) {
        handedOn = false;
        if (Engine::ScrollView* strip = Strip()) strip->OnEndDrag(data);
        return;
    }
    if (!dragging) return;
    dragging = false;
    if (endImg && !targetShown) Engine::Tweens::Fade(endImg.Get(), 0, kFadeSeconds);
    Engine::GameObject* go = GetGameObject();
    Engine::Vec3 s = go->LocalScale();
    go->SetLocalScale({s.x - kHeldGrowth, s.y - kHeldGrowth, s.z - kHeldGrowth});
    Engine::Vec3 p = go->Position();
    // Measured in world x and y against the target's position at AssignItem, so the target has to
    // be assigned where it will stay. A release at (3, 4) with the target at (0, 0) gives 5.
    distance = std::hypot(p.x - endPos.x, p.y - endPos.y);
    OnSuccess();
}

void ItemDecorScroll::OnSuccess() {
    // Raised first, while the cell is still active and at its drop point, so that a handler can
    // read its position or call MakePlainCopy.
    EventManager::OnDragSuccessItem.Invoke(GetGameObject(), distance);
    Engine::Ref<ItemDecorScroll> self = this;
    if (Engine::Image* target = endImg.Get()) {
        Engine::Tweens::Fade(target, 1, kFadeSeconds);
        Engine::Tweens::Color(target, Engine::Color::White(), kFadeSeconds).OnComplete([self] {
            if (self) self->ComeBack();
        });
    }
    GetGameObject()->SetActive(false);
    // With no target there is no tween to bring the cell back, so it returns at once. TakesDrags
    // needs a target at the start, so this covers one lost during the drag.
    if (!endImg) ComeBack();
}

void ItemDecorScroll::ComeBack() {
    PlaySfx(SfxOtherType::Correct);
    Engine::GameObject* go = GetGameObject();
    if (Engine::GameObject* home = startParent.Get()) go->SetParent(home, false);
    go->SetLocalScale(startScale);
    go->SetActive(true);
}

Engine::GameObject* ItemDecorScroll::MakePlainCopy(Engine::GameObject* parent, Engine::Vec3 at) const {
    Engine::Image* pic = itemImg.Get();
    if (!parent || !pic) return nullptr;
    Engine::GameObject* copy = GetWorld().CreateObject("Sticker", parent, true);
    copy->EnsureRect().sizeDelta = pic->GetGameObject()->Size();
    auto* image = copy->AddComponent<Engine::Image>();
    image->SetSprite(pic->GetSprite());
    image->raycastTarget = false;
    Engine::Vec3 seen = pic->GetGameObject()->LossyScale(), under = parent->LossyScale();
    // Local scale is the wanted world scale divided by the parent's: 0.5 seen under a parent at 2
    // needs 0.25. A parent axis of 0 cannot be divided by, so the seen scale is used as it is.
    auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
    copy->SetLocalScale({ratio(seen.x, under.x), ratio(seen.y, under.y), 1});
    copy->SetPosition(at);
    copy->SetActive(true);
    return copy;
}
