/*
 * Switches a skeleton between two clips and remembers in animState which one was asked for last,
 * so that a repeated request does not restart it. A run is ended by a delayed call set to the
 * clip's length, which goes back to idle and then tells the caller.
 */
#include "game/modes/cooking/CreamAnimation.h"

#include "engine/anim/Animation.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AnimationHelper.h"

ENGINE_REGISTER_TYPE(CreamAnimation)

void CreamAnimation::Reflect(Engine::TypeBuilder<CreamAnimation>& b) {
    b.Field("skeletonAnim", &CreamAnimation::skeletonAnim)
        .Field("idleAnim", &CreamAnimation::idleAnim)
        .Field("runAnim", &CreamAnimation::runAnim);
}

void CreamAnimation::PlayIdle() {
    if (animState == AnimState::Idle) return;
    animState = AnimState::Idle;
    Engine::SkeletonGraphic* graphic = skeletonAnim.Get();
    AnimationHelper::PlayAnimation(graphic ? &graphic->GetAnimationState() : nullptr, idleAnim, true, 0);
}

void CreamAnimation::PlayRun(std::function<void()> onComplete) {
    if (animState == AnimState::Run) return;
    animState = AnimState::Run;
    Engine::SkeletonGraphic* graphic = skeletonAnim.Get();
    AnimationHelper::PlayAnimation(graphic ? &graphic->GetAnimationState() : nullptr, runAnim, false, 0);
    Engine::Ref<CreamAnimation> self = this;
    Engine::Tweens::DelayedCall(
        GetTimeAnimation(AnimState::Run),
        [self, onComplete] {
            // Idle comes first, so that onComplete may start the next run: PlayRun would ignore it
            // while animState is still Run.
            if (CreamAnimation* anim = self.Get()) anim->PlayIdle();
            if (onComplete) onComplete();
        },
        this);
}

float CreamAnimation::GetTimeAnimation(AnimState state) const {
    Engine::SkeletonGraphic* graphic = skeletonAnim.Get();
    Engine::SkeletonData* data = graphic ? graphic->GetSkeletonData() : nullptr;
    // With no skeleton data or clip the length is 0, so PlayRun still schedules its end and the
    // caller's onComplete is not lost.
    if (!data) return 0;
    const Engine::Animation* clip = data->FindAnimation(state == AnimState::Run ? runAnim : idleAnim);
    return clip ? clip->Duration() : 0;
}
