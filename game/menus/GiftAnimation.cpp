/*
 * Plays a gift box's animations and times other effects around them with delayed calls.
 * PlayOpenAnim opens the box, runs the caller's action shortly before the clip ends and then hides
 * the box, while PlayPutItemIntoGift flies an object to the box and then closes it. Both go
 * through Enter, which refuses a state that is already current, so the box has to leave a state
 * before it can replay it.
 */
#include "game/menus/GiftAnimation.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AnimationHelper.h"
#include "game/shell/GUIManager.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(GiftAnimation)

namespace {

constexpr float kPutAwaySeconds = 1.5f;
constexpr float kPutAwayJumpHeight = 5;
const Engine::Vec3 kPutAwayPoint{0, -1, 0};

}  // namespace

void GiftAnimation::Reflect(Engine::TypeBuilder<GiftAnimation>& b) {
    b.Field("skeletonAnim", &GiftAnimation::skeletonAnim)
        .Field("idleAnim", &GiftAnimation::idleAnim)
        .Field("openIdleAnim", &GiftAnimation::openIdleAnim)
        .Field("openAnim", &GiftAnimation::openAnim)
        .Field("closeAnim", &GiftAnimation::closeAnim)
        .Field("skinList", &GiftAnimation::skinList);
}

void GiftAnimation::PlayIdle() { Enter(AnimState::Idle, idleAnim, true); }

void GiftAnimation::PlayOpenIdle() { Enter(AnimState::OpenIdle, openIdleAnim, true); }

void GiftAnimation::PlayOpen() { Enter(AnimState::Open, openAnim, false); }

// Returns true only when the state changed. The state is recorded even without a skeleton, so
// callers' timing and callbacks still go ahead.
bool GiftAnimation::Enter(AnimState state, const std::string& animName, bool loop) {
    if (animState == state) return false;
    animState = state;
    Engine::AnimationState* tracks = skeletonAnim ? &skeletonAnim->GetAnimationState() : nullptr;
    AnimationHelper::PlayAnimation(tracks, animName, loop, 0);
    return true;
}

void GiftAnimation::ChangeSkin() {
    if (skinList.empty() || !skeletonAnim) return;
    // pick is used as an index, so this relies on Range leaving out its upper bound.
    int pick = GetWorld().GetRandom().Range(0, static_cast<int>(skinList.size()));
    Engine::Skeleton& skeleton = skeletonAnim->GetSkeleton();
    skeleton.SetSkin(skinList[static_cast<size_t>(pick)]);
    // Slots can keep showing the former skin's attachments after SetSkin; the reset makes them
    // take up the new one's.
    skeleton.SetSlotsToSetupPose();
}

void GiftAnimation::PlayOpenAnim(std::function<void()> action) {
    GetGameObject()->SetActive(true);
    PlayOpen();
    // For an opening clip of 2 s the action runs at 2 - kRevealLead, and the nested call then
    // hides the box at 2 s, as the clip ends.
    float lead = GetTimeAnimation(AnimState::Open) - kRevealLead;
    Engine::Tweens::DelayedCall(
        lead,
        [this, action = std::move(action)] {
            if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(SfxOtherType::Lighting);
            if (action) action();
            Engine::Tweens::DelayedCall(
                kRevealLead,
                [this] {
                    // Leaves the Open state; otherwise Enter would refuse the next PlayOpen and
                    // the box would reappear without opening.
                    PlayIdle();
                    GetGameObject()->SetActive(false);
                },
                this);
        },
        this);
}

void GiftAnimation::PlayPutItemIntoGift(Engine::GameObject* obj, std::function<void()> onComplete) {
    if (!obj) return;
    obj->SetParent(GetGameObject()->Parent(), true);
    obj->SetAsLastSibling();
    // Shrinks over the same time as the jump below, so the item vanishes just as it lands.
    Engine::Tweens::Scale(obj, 0.0f, kPutAwaySeconds);
    // The tween belongs to the item; the box is checked when it lands.
    Engine::Ref<Engine::GameObject> item = obj;
    Engine::Ref<GiftAnimation> self = this;
    Engine::Tweens::Jump(obj, kPutAwayPoint, kPutAwayJumpHeight, 1, kPutAwaySeconds)
        .OnComplete([self, item, onComplete = std::move(onComplete)]() mutable {
            GUIManager* gui = GUIManager::instance.Get();
            // The item is handed to the current mode's object before the box closes; with no mode
            // it stays beside the box.
            if (item && gui && gui->CurMode()) item->SetParent(gui->CurMode(), true);
            if (self) self->Close(std::move(onComplete));
        });
}

void GiftAnimation::Close(std::function<void()> onComplete) {
    // If the box is already in Close, this call ends here and its onComplete is not run.
    if (!Enter(AnimState::Close, closeAnim, false)) return;
    Engine::Tweens::DelayedCall(
        GetTimeAnimation(AnimState::Close) + kCloseWait,
        [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        },
        this);
}

// Open and OpenIdle are measured by their own clips and any other state, Close included, by the
// idle clip. A missing skeleton or clip gives 0.
float GiftAnimation::GetTimeAnimation(AnimState state) const {
    const std::string* name = &idleAnim;
    if (state == AnimState::Open) name = &openAnim;
    else if (state == AnimState::OpenIdle) name = &openIdleAnim;
    const Engine::SkeletonData* data = skeletonAnim ? skeletonAnim->GetSkeletonData() : nullptr;
    const Engine::Animation* animation = data ? data->FindAnimation(*name) : nullptr;
    return animation ? animation->Duration() : 0;
}
