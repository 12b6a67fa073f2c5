/*
 * Runs the reward screen as a chain of taps, tweens and callbacks guarded by canClick, countOpen
 * and isPutItem. In the reveal, AssignItem prepares picture and box, the first tap goes through
 * GetGiftClick to Reveal and Dance, and the second tap closes the panel. In the put-away,
 * AssignToPutGift sets its state before it opens the panel, Update waits for a press, and PutAway
 * passes the work to the box and ends in FinishPutAway. OnEnable resets the tap state for both
 * uses, and OnDisable ends the put-away.
 */
#include "game/menus/GiftPanel.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/characters/TutorialManager.h"
#include "game/menus/ClickSound.h"
#include "game/menus/GiftAnimation.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "game/shell/SoundManager.h"
#include "game/shell/StickerDataSO.h"
#include "game/toolkit/Master.h"

ENGINE_REGISTER_TYPE(GiftPanel)

namespace {

// How far the picture is lifted when the panel is created, local units.
constexpr float kPictureLift = 3;
constexpr const char* kStickerData = "Sticker Data";

using Brix::Common::ObjectOf;
using Brix::Common::SetShown;

// Shows an effect and starts it from the beginning.
void ShowEffect(Engine::ParticleSystem* effect) {
    if (!effect) return;
    effect->GetGameObject()->SetActive(true);
    effect->PlayWithChildren();
}

bool PointerWentDown(const Engine::Input& input) {
    if (input.GetMouseButtonDown(0)) return true;
    // Of the touches only the first in the list is looked at, so a second finger landing beside a
    // held one is no new press.
    return input.TouchCount() > 0 && input.GetTouch(0).phase == Engine::TouchPhase::Began;
}

void PlaySfx(SfxOtherType type) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(type);
}

}  // namespace

void GiftPanel::Reflect(Engine::TypeBuilder<GiftPanel>& b) {
    b.Field("giftAnim", &GiftPanel::giftAnim).Field("picture", &GiftPanel::picture);
    b.Field("background", &GiftPanel::background).Field("rainbowFx", &GiftPanel::rainbowFx);
    b.Field("starExploreFx", &GiftPanel::starExploreFx).Field("starUpFx1", &GiftPanel::starUpFx1);
    b.Field("starUpFx2", &GiftPanel::starUpFx2);
}

void GiftPanel::Awake() {
    Engine::GameObject* pic = ObjectOf(picture);
    if (!pic) return;
    // The authored scale has to be read before it is zeroed: Reveal grows the picture back to
    // startScale.
    startScale = pic->LocalScale();
    pic->SetLocalScale({0, 0, 0});
    pic->SetLocalPosition(pic->LocalPosition() + Engine::Vec3{0, kPictureLift, 0});
}

void GiftPanel::Start() { LoadStickerData(); }

void GiftPanel::LoadStickerData() {
    // Called from Start and from AssignItem, so a sticker can be drawn even before Start has run;
    // once loaded, the asset is kept.
    if (!stickerData) stickerData = GetWorld().GetResources().Load<StickerDataSO>(kStickerData);
}

void GiftPanel::OnEnable() {
    // isPutItem is left alone here: AssignToPutGift sets it before opening the panel, and clearing
    // it would turn the put-away into a reveal.
    countOpen = 0;
    canClick = true;
    if (Engine::GameObject* pic = ObjectOf(picture)) pic->SetLocalScale({0, 0, 0});
    if (giftAnim) giftAnim->ChangeSkin();
}

void GiftPanel::OnDisable() {
    if (giftAnim) giftAnim->PlayIdle();
    isPutItem = false;
}

void GiftPanel::AssignItem(std::shared_ptr<Engine::Sprite> sprite, bool, int) {
    if (picture) {
        picture->SetSprite(std::move(sprite));
        // Replaces the size left by the previous reward before the new one is fitted.
        picture->SetNativeSize();
        if (GUIManager* gui = GUIManager::instance.Get()) gui->ScaleImage(picture.Get(), kPictureBox, kPictureBox);
    }
    if (giftAnim) {
        giftAnim->PlayIdle();
        giftAnim->GetGameObject()->SetActive(true);
    }
}

void GiftPanel::AssignItem() {
    LoadStickerData();
    std::shared_ptr<Engine::Sprite> sticker;
    if (stickerData && !stickerData->pictures.empty()) {
        // The upper bound is exclusive: 5 pictures give an index from 0 to 4. Without pictures the
        // sprite stays null and the box is still shown.
        int pick = GetWorld().GetRandom().Range(0, static_cast<int>(stickerData->pictures.size()));
        sticker = stickerData->pictures[static_cast<size_t>(pick)];
    }
    AssignItem(sticker, false, -1);
}

void GiftPanel::OnPointerClick(Engine::PointerEventData&) {
    if (!canClick || isPutItem) return;
    // Stays shut until Reveal has grown the picture or, after the closing tap, until the next
    // OnEnable.
    canClick = false;
    PlayClickSound();
    if (countOpen == 0) {
        countOpen = 1;
        GetGiftClick();
        return;
    }
    // The dance loops without end, so the closing tap has to stop it.
    scaleTween.Kill();
    SetShown(ObjectOf(rainbowFx), false);
    GetGameObject()->SetActive(false);
    EventManager::OnCompleteOpenGift.Invoke(false);
}

void GiftPanel::GetGiftClick() {
    // The box calls back only near the end of its open clip; the Ref lets the callback do nothing
    // if the panel is gone by then.
    Engine::Ref<GiftPanel> self = this;
    if (!giftAnim) {
        Reveal();
        return;
    }
    giftAnim->PlayOpenAnim([self] {
        if (self) self->Reveal();
    });
}

// With an open clip of 2 s this runs 1.5 s after the tap, the firework follows at 2.5 s, and the
// picture is grown and taps count again at 3.5 s.
void GiftPanel::Reveal() {
    ShowEffect(starExploreFx.Get());
    Engine::Tweens::DelayedCall(
        kFireworkDelay,
        [this] {
            PlaySfx(SfxOtherType::Firework);
            if (starUpFx1) starUpFx1->PlayWithChildren();
            if (starUpFx2) starUpFx2->PlayWithChildren();
            ShowEffect(rainbowFx.Get());
        },
        this);
    Engine::GameObject* pic = ObjectOf(picture);
    if (!pic) {
        canClick = true;
        return;
    }
    // The target is the picture's own position, so it hops up and lands where it started while it
    // grows.
    Engine::Tweens::Jump(pic, pic->Position(), kRevealJump, 1, kRevealSeconds);
    Engine::Tweens::Scale(pic, startScale, kRevealSeconds).SetLink(this).OnComplete([this] {
        if (giftAnim) giftAnim->PlayIdle();
        Dance();
        canClick = true;
    });
}

void GiftPanel::Dance() {
    Engine::GameObject* pic = ObjectOf(picture);
    Engine::Vec3 grown = pic->LocalScale();
    // From a grown scale of (1, 1) the picture swings to (0.9, 1.1) and back, stretching as it
    // narrows.
    scaleTween = Engine::Tweens::Scale(pic, {grown.x - kDance, grown.y + kDance, grown.z}, kDanceSeconds)
                     .SetLoops(-1, Engine::LoopType::Yoyo);
}

void GiftPanel::AssignToPutGift(Engine::GameObject* _curItem) {
    if (!_curItem) return;
    isPutItem = true;
    Engine::Vec3 at = _curItem->Position();
    // Only the depth changes: the work takes the panel's z and keeps its x and y.
    _curItem->SetPosition({at.x, at.y, GetGameObject()->Position().z});
    ShowEffect(rainbowFx.Get());
    SetShown(ObjectOf(background), false);
    SetShown(ObjectOf(giftAnim), false);
    // The box waits hidden with its lid off, ready to receive the work when PutAway shows it
    // again.
    if (giftAnim) giftAnim->PlayOpenIdle();
    _curItem->SetParent(GetGameObject(), true);
    curItem = _curItem;
    putFrame = GetWorld().GetTime().frameCount;
    if (GUIManager* gui = GUIManager::instance.Get()) gui->OpenPanel(PanelType::Gift);
    if (starUpFx1) starUpFx1->PlayWithChildren();
    if (starUpFx2) starUpFx2->PlayWithChildren();
    StartRoutine(HintTapRoutine());
}

Engine::Routine GiftPanel::HintTapRoutine() {
    co_await Engine::EndOfFrame();
    co_await Engine::NextFrame();
    // The state is checked again after the waits, because a press may have started the put-away or
    // the panel may have closed meanwhile.
    if (!isPutItem || !canClick || !curItem) co_return;
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Instance()) tutorial->StartPointer(curItem.Get(), true);
}

void GiftPanel::Update() {
    // The press that finished the mode may fall in this same frame; only a later one counts.
    if (!canClick || !isPutItem || GetWorld().GetTime().frameCount <= putFrame) return;
    if (PointerWentDown(GetWorld().System<Engine::Input>())) PutAway();
}

void GiftPanel::PutAway() {
    // Keeps Update from starting a second put-away while the work shrinks and the box closes.
    canClick = false;
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Existing()) tutorial->Stop();
    Engine::GameObject* item = curItem.Get();
    if (!item) return;
    // The pulse writes the item's scale every frame; it ends here so that the shrink holds.
    if (GUIManager* gui = GUIManager::instance.Get()) gui->PunchTween().Kill(true);
    Engine::Vec3 s = item->LocalScale();
    // The item is the finished mode's, not the panel's: the shrink is linked to the panel too.
    Engine::Tweens::Scale(item, {s.x - kShrink, s.y - kShrink, s.z - kShrink}, kShrinkSeconds)
        .SetLink(this)
        .OnComplete([this, item] {
            SetShown(ObjectOf(background), true);
            SetShown(ObjectOf(giftAnim), true);
            Engine::Ref<GiftPanel> self = this;
            auto done = [self] {
                if (self) self->FinishPutAway();
            };
            // Without a box there is no clip to wait for, so the put-away finishes at once.
            if (giftAnim) giftAnim->PlayPutItemIntoGift(item, done);
            else done();
        });
}

void GiftPanel::FinishPutAway() {
    GUIManager* gui = GUIManager::instance.Get();
    // The box has moved the landed work under the current mode, so it is destroyed together with
    // the mode.
    if (gui && gui->CurMode()) GetWorld().Destroy(gui->CurMode());
    GetGameObject()->SetActive(false);
    if (gui) gui->OpenPanel(PanelType::Home);
}
