/*
 * Switches a figure between its two clips; both play calls go through Enter, which remembers the
 * last state so that a repeated call leaves the running clip alone.
 */
#include "game/modes/snowball/SnowAnimation.h"

#include "game/characters/AnimationHelper.h"

ENGINE_REGISTER_TYPE(SnowAnimation)

void SnowAnimation::Reflect(Engine::TypeBuilder<SnowAnimation>& b) {
    b.Field("skeletonAnim", &SnowAnimation::skeletonAnim)
        .Field("idleAnim", &SnowAnimation::idleAnim)
        .Field("runAnim", &SnowAnimation::runAnim);
}

void SnowAnimation::PlayIdle() { Enter(AnimState::Idle, idleAnim, true); }

void SnowAnimation::PlayRun() { Enter(AnimState::Run, runAnim, false); }

void SnowAnimation::Enter(AnimState state, const std::string& name, bool loop) {
    if (animState == state) return;
    // Stored before the skeleton is looked at, so a call made while skeletonAnim is unset still
    // counts as entering the state, and repeating it later plays nothing.
    animState = state;
    Engine::AnimationState* tracks = skeletonAnim ? &skeletonAnim->GetAnimationState() : nullptr;
    AnimationHelper::PlayAnimation(tracks, name, loop, 0);
}

float SnowAnimation::GetTimeAnimation(AnimState state) const {
    const std::string& name = state == AnimState::Run ? runAnim : idleAnim;
    const Engine::SkeletonData* data = skeletonAnim ? skeletonAnim->GetSkeletonData() : nullptr;
    const Engine::Animation* animation = data ? data->FindAnimation(name) : nullptr;
    return animation ? animation->Duration() : 0;
}
