#pragma once
// The gift box of the gift panel: a skeletal animation with one skin per box colour, driven like
// the characters: named animations, a state guard, and delays as long as the clips.
//
// Set in the template: skeletonAnim (the box's skeleton graphic), the animation names idleAnim
// (looping), openIdleAnim (looping, the lid off and floating), openAnim (once, the box shakes and
// the lid flies away), closeAnim (once, the lid comes down) and skinList (the skin names, one per
// colour). Delays run on real time and die with the box. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

class GiftAnimation : public Engine::Component {
public:
    enum class AnimState { None = 0, Idle = 1, Open = 2, Close = 3, OpenIdle = 4 };

    // Seconds before the end of the open clip at which PlayOpenAnim calls its action, and after
    // which the box is put away.
    static constexpr float kRevealLead = 0.5f;
    // Seconds after the close clip's time (GetTimeAnimation(Close)) before the put-away is done:
    // a short look at the closed box, not a wait that feels like the game is stuck.
    static constexpr float kCloseWait = 0.5f;

    std::string idleAnim;
    std::string openIdleAnim;
    std::string openAnim;
    std::string closeAnim;
    std::vector<std::string> skinList;

    // Guarded plays: nothing happens while the box is already in that state.
    void PlayIdle();
    void PlayOpenIdle();
    void PlayOpen();

    // A skin drawn uniformly from skinList, with the slots back in their setup pose (the lid
    // shown again after a fly-away). Nothing when skinList is empty.
    void ChangeSkin();

    // Activates the box and opens it; after the open clip's length minus kRevealLead seconds it
    // plays the lighting sound and calls action (may be empty); kRevealLead seconds after that it
    // puts the box in Idle and hides it.
    void PlayOpenAnim(std::function<void()> action);

    // The put-away: moves obj (a scene object) beside the box, in front of it, and shrinks it to
    // nothing over 1.5 s while it jumps (height 5, one jump) to the world point (0, -1, 0). When
    // it lands it goes under the GUI manager's current mode and, unless the box is already in
    // Close, the box plays its close clip once and onComplete (may be empty) runs
    // GetTimeAnimation(Close) + kCloseWait seconds later.
    void PlayPutItemIntoGift(Engine::GameObject* obj, std::function<void()> onComplete);

    // Seconds of the clip of a state: idle for Idle, open for Open, open-idle for OpenIdle, and
    // idle for every other state, Close included. 0 when the clip or the skeleton is missing.
    float GetTimeAnimation(AnimState state) const;

    AnimState GetAnimState() const { return animState; }
    Engine::SkeletonGraphic* SkeletonAnim() const { return skeletonAnim.Get(); }
    void SetSkeletonAnim(Engine::SkeletonGraphic* graphic) { skeletonAnim = graphic; }

    static void Reflect(Engine::TypeBuilder<GiftAnimation>& b);

private:
    // Enters `state` and plays `animName` on track 0, unless already in it; false when it was.
    bool Enter(AnimState state, const std::string& animName, bool loop);
    void Close(std::function<void()> onComplete);

    Engine::Ref<Engine::SkeletonGraphic> skeletonAnim;
    AnimState animState = AnimState::None;
};
