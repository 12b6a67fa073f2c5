#pragma once
// The named animations of one character (the hero and his friends, the snowball fight's
// enemies, the cooking guests) over its skeleton graphic: a small state machine of looping
// animations (idle, run, walk, holding a snowball) and one-shot ones after which the character
// returns to idle by itself. A one-shot is timed by the length of its clip in the skeleton data:
// the return to idle is a delayed call on real time of that length. Some one-shots say a voice
// line through the sound manager: in the character's own voice when its template gives it
// `voiceLines` (one clip per SfxPomkoType), otherwise in the hero's or Mirra's voice after
// `sexType`.
//
// Every play operation except StopMove does nothing while the character is already in its
// state, so calling one again does not restart the animation. The pending return of a one-shot
// still fires after another operation replaced it (and then switches to idle); only the laugh's
// is ever cancelled. Main thread only. The characters' art faces left.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

enum class SfxPomkoType;

class CharacterAnimation : public Engine::Component {
public:
    enum class AnimState {
        None = 0,
        Idle = 1,
        Run = 2,
        Jump = 3,
        Happy = 4,
        Sad = 5,
        Special = 6,
        WaveHand = 7,
        HandUp = 8,
        Throwing = 9,
        HoldHand = 10,
        Laugh = 11,
        Walk = 12,
        Eat = 13,
        Disagree = 14,
    };
    // Whose voice lines the character says: Boy the hero's, Girl Mirra's.
    enum class SexType { Boy = 0, Girl = 1 };

    // Looping animations.
    void PlayIdle();
    void PlayMove();  // the run
    void PlayWalk();
    // One-shots that return to idle after their clip's length, saying the line in brackets:
    void PlayWaveHand();  // Hello
    void PlaySpecial();   // Hoow
    void PlayEat();       // Laugh
    // Sad; returns to idle after GetTimeAnimation(Disagree) - 1 s, that is the happy clip's
    // length less one second.
    void PlayDisagree();
    // Laugh. Schedules the return to idle after the laugh's length, except when the return of
    // an earlier laugh is still pending: then that one is cancelled and none is scheduled.
    void PlayLaugh();
    // PlayIdle, then PlayLaugh (always, whatever the state).
    void StopMove();

    // Raises the hand once; after the hand-up clip, unless already holding, loops hold-hand and,
    // after the hold-hand clip, shows the snowball and calls onHoldHand (may be empty).
    void PlayWaitToThrow(std::function<void()> onHoldHand);
    // Throws once: hides the snowball and calls onBeginThrowing at once; after the throw clip
    // shows the snowball and PlayWaitToThrow(onCompleteThrow). Callbacks may be empty.
    void PlayThrowing(std::function<void()> onBeginThrowing, std::function<void()> onCompleteThrow);
    // As PlayThrowing, but after the throw clip shows the snowball and, unless already in
    // HandUp, loops the hand-up clip; onCompleteThrow is never called.
    void PlayBossThrowing(std::function<void()> onBeginThrowing, std::function<void()> onCompleteThrow);

    // Facing only (the caller plays the walk itself). isRight: turned 180 degrees about the
    // vertical axis; otherwise no rotation.
    void PlayWalk(bool isRight);
    // rdX < 0: turned a further 180 degrees about the vertical axis from where it faces now.
    void PlayWalk(float rdX);

    // Shows the bubble after timeDelay seconds of real time.
    void TurnOnBubble(float timeDelay);
    // Cancels a pending TurnOnBubble and hides the bubble.
    void TurnOffBubble();

    // Length in seconds of the clip that belongs to `state` in the skeleton data, for Sad,
    // Special, WaveHand, HandUp, Throwing, HoldHand, Laugh, Walk and Eat; of the happy clip for
    // every other state (Disagree included). 0 when the clip or the skeleton is missing.
    float GetTimeAnimation(AnimState state) const;

    AnimState GetAnimState() const { return animState; }
    SexType GetSexType() const { return sexType; }
    void SetSexType(SexType type) { sexType = type; }
    // The character's own voice lines, indexed by SfxPomkoType; empty: the hero's or Mirra's.
    const std::vector<std::shared_ptr<Engine::AudioClip>>& VoiceLines() const { return voiceLines; }

    Engine::SkeletonGraphic* SkeletonAnim() const;
    void SetSkeletonAnim(Engine::SkeletonGraphic* graphic);
    // The snowball in the hand (snowball fight); null on characters without one.
    Engine::Image* SnowBall() const;
    // The snow splash on a hit enemy; null on characters without one.
    Engine::Image* MuddyImg() const;
    void SetMuddyImg(Engine::Image* image);
    // The wish bubble of a guest (its first child shows the wish); hidden when created.
    Engine::Image* BubbleImg() const;
    void SetBubbleImg(Engine::Image* image);

    static void Reflect(Engine::TypeBuilder<CharacterAnimation>& b);

protected:
    void Awake() override;

private:
    // The animation name of a state ("" for None).
    const std::string& AnimName(AnimState state) const;
    // Enters `state` and plays its animation on track 0, unless already in it; false when it was.
    bool Enter(AnimState state, bool loop);
    void Say(SfxPomkoType line);
    // A delayed call on real time that does nothing once this character is gone.
    Engine::Tween After(float seconds, std::function<void(CharacterAnimation&)> action);
    void ShowImage(const Engine::Ref<Engine::Image>& image, bool visible);
    void AfterThrow(std::function<void()> onCompleteThrow, bool boss);

    Engine::Ref<Engine::SkeletonGraphic> skeletonAnim;
    SexType sexType = SexType::Boy;
    std::vector<std::shared_ptr<Engine::AudioClip>> voiceLines;
    std::string idleAnim, runAnim, walkAnim, laughAnim, jumpAnim, happyAnim, sadAnim, specialAnim, wavehandAnim;
    std::string HandUpAnim, HoldHandAnim, ThrowingAnim, EatAnim, DisagreeAnim;
    Engine::Ref<Engine::Image> snowBall;
    Engine::Ref<Engine::Image> muddyImg;
    Engine::Ref<Engine::Image> bubbleImg;

    AnimState animState = AnimState::None;
    Engine::Tween timeTween;
    Engine::Tween tweenDelay;
};
