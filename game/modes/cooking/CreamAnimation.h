#pragma once
// The piping bag's skeletal animation: a looping idle and a one-shot squeeze ("run") timed by
// the clip's length in the skeleton data. Nothing listens inside the animation.
//
// Set in the template: skeletonAnim, idleAnim, runAnim.

#include <functional>
#include <string>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class CreamAnimation : public Engine::Component {
public:
    enum class AnimState { None = 0, Idle = 1, Run = 2 };

    std::string idleAnim;
    std::string runAnim;

    // Loops idleAnim on track 0 unless already idle.
    void PlayIdle();
    // Plays runAnim once on track 0 and, after its length (real time), goes idle and calls
    // onComplete (may be empty). While already running it does nothing, and onComplete is not
    // called.
    void PlayRun(std::function<void()> onComplete);
    // Seconds of runAnim for Run, of idleAnim otherwise; 0 without the clip.
    float GetTimeAnimation(AnimState state) const;

    AnimState GetAnimState() const { return animState; }
    Engine::SkeletonGraphic* SkeletonAnim() const { return skeletonAnim.Get(); }

    static void Reflect(Engine::TypeBuilder<CreamAnimation>& b);

private:
    Engine::Ref<Engine::SkeletonGraphic> skeletonAnim;
    AnimState animState = AnimState::None;
};
