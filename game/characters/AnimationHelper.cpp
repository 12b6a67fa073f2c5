/*
 * Guards the engine's SetAnimation call, so that callers can pass unset skeletons and clip names
 * without checking.
 */
#include "game/characters/AnimationHelper.h"

#include "engine/anim/AnimationState.h"

void AnimationHelper::PlayAnimation(Engine::AnimationState* state, const std::string& animName, bool isLoop,
                                    int track) {
    if (!state || track < 0 || animName.empty()) return;
    state->SetAnimation(track, animName, isLoop);
}
