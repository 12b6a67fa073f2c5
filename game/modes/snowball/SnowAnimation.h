#pragma once
// A snow figure's two animations (idle and run) over its skeleton graphic. Playing the state it
// is already in restarts nothing. Main thread only.
//
// Set in the template: skeletonAnim, idleAnim, runAnim.

#include <string>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

class SnowAnimation : public Engine::Component {
public:
    enum class AnimState { None = 0, Idle = 1, Run = 2 };

    Engine::Ref<Engine::SkeletonGraphic> skeletonAnim;
    std::string idleAnim;
    std::string runAnim;

    // Loops idleAnim on track 0, unless already idle.
    void PlayIdle();
    // Plays runAnim once on track 0, unless already running.
    void PlayRun();
    // Seconds of runAnim for Run, else of idleAnim; 0 when the clip or the skeleton is missing.
    float GetTimeAnimation(AnimState state) const;

    AnimState GetAnimState() const { return animState; }
    Engine::SkeletonGraphic* SkeletonAnim() const { return skeletonAnim.Get(); }

    static void Reflect(Engine::TypeBuilder<SnowAnimation>& b);

private:
    void Enter(AnimState state, const std::string& name, bool loop);

    AnimState animState = AnimState::None;
};
