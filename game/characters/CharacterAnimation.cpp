/*
 * Drives one character's skeleton as a small state machine. The Play methods go through Enter,
 * which records the state and starts its clip on track 0, and timed follow-ups go through After,
 * using the clip lengths from GetTimeAnimation. One-shot poses return to idle that way, while
 * throwing runs through hand-up and hold-hand and shows or hides the snowball on the way. Voice
 * lines, the speech bubble and the facing direction are handled alongside and do not change
 * animState.
 */
#include "game/characters/CharacterAnimation.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/characters/AnimationHelper.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(CharacterAnimation)

void CharacterAnimation::Reflect(Engine::TypeBuilder<CharacterAnimation>& b) {
    b.Field("skeletonAnim", &CharacterAnimation::skeletonAnim).Field("sexType", &CharacterAnimation::sexType);
    b.Field("idleAnim", &CharacterAnimation::idleAnim).Field("runAnim", &CharacterAnimation::runAnim);
    b.Field("walkAnim", &CharacterAnimation::walkAnim).Field("laughAnim", &CharacterAnimation::laughAnim);
    b.Field("jumpAnim", &CharacterAnimation::jumpAnim).Field("happyAnim", &CharacterAnimation::happyAnim);
    b.Field("sadAnim", &CharacterAnimation::sadAnim).Field("specialAnim", &CharacterAnimation::specialAnim);
    b.Field("wavehandAnim", &CharacterAnimation::wavehandAnim).Field("HandUpAnim", &CharacterAnimation::HandUpAnim);
    b.Field("HoldHandAnim", &CharacterAnimation::HoldHandAnim);
    b.Field("ThrowingAnim", &CharacterAnimation::ThrowingAnim).Field("EatAnim", &CharacterAnimation::EatAnim);
    b.Field("DisagreeAnim", &CharacterAnimation::DisagreeAnim);
    b.Field("snowBall", &CharacterAnimation::snowBall).Field("muddyImg", &CharacterAnimation::muddyImg);
    b.Field("bubbleImg", &CharacterAnimation::bubbleImg).Field("voiceLines", &CharacterAnimation::voiceLines);
}

// The bubble starts hidden whatever the template says, and appears once TurnOnBubble's delay has
// run out.
void CharacterAnimation::Awake() { ShowImage(bubbleImg, false); }

void CharacterAnimation::PlayIdle() { Enter(AnimState::Idle, true); }

void CharacterAnimation::PlayMove() { Enter(AnimState::Run, true); }

void CharacterAnimation::PlayWalk() { Enter(AnimState::Walk, true); }

void CharacterAnimation::PlayWaveHand() {
    // A repeated call while the pose is held does nothing, so the voice line is not said twice and
    // no second return to idle is scheduled. The other one-shot poses guard themselves in the same
    // way.
    if (animState == AnimState::WaveHand) return;
    Say(SfxPomkoType::Hello);
    Enter(AnimState::WaveHand, false);
    // The return is timed by the clip's own length, so replacing the clip needs no change here. A
    // missing clip gives a delay of 0.
    After(GetTimeAnimation(AnimState::WaveHand), [](CharacterAnimation& c) { c.PlayIdle(); });
}

void CharacterAnimation::PlaySpecial() {
    if (animState == AnimState::Special) return;
    Say(SfxPomkoType::Hoow);
    Enter(AnimState::Special, false);
    After(GetTimeAnimation(AnimState::Special), [](CharacterAnimation& c) { c.PlayIdle(); });
}

void CharacterAnimation::PlayEat() {
    if (animState == AnimState::Eat) return;
    Say(SfxPomkoType::Laugh);
    Enter(AnimState::Eat, false);
    After(GetTimeAnimation(AnimState::Eat), [](CharacterAnimation& c) { c.PlayIdle(); });
}

void CharacterAnimation::PlayDisagree() {
    if (animState == AnimState::Disagree) return;
    Say(SfxPomkoType::Sad);
    Enter(AnimState::Disagree, false);
    // GetTimeAnimation(Disagree) is the happy clip's length.
    After(GetTimeAnimation(AnimState::Disagree) - 1, [](CharacterAnimation& c) { c.PlayIdle(); });
}

void CharacterAnimation::PlayLaugh() {
    if (animState == AnimState::Laugh) return;
    Say(SfxPomkoType::Laugh);
    Enter(AnimState::Laugh, false);
    // A laugh that comes while an earlier laugh's return is pending cancels that return and
    // schedules none: the character keeps its laugh pose until the next play operation.
    if (timeTween.IsActive()) {
        timeTween.Kill();
        return;
    }
    // The handle is kept, unlike in the other poses, because the check above needs to know whether
    // a return is still pending.
    timeTween = After(GetTimeAnimation(AnimState::Laugh), [](CharacterAnimation& c) { c.PlayIdle(); });
}

// Passing through idle first clears a Laugh state, so PlayLaugh's own guard lets the laugh start
// again even when the character was already laughing.
void CharacterAnimation::StopMove() {
    PlayIdle();
    PlayLaugh();
}

// Raises the hand once, then loops the hold. The ball and the callback come after one length of
// the hold clip: with a hand-up of 0.5 seconds and a hold of 1 second, both arrive 1.5 seconds
// after the call.
void CharacterAnimation::PlayWaitToThrow(std::function<void()> onHoldHand) {
    if (animState == AnimState::HandUp) return;
    Enter(AnimState::HandUp, false);
    After(GetTimeAnimation(AnimState::HandUp), [onHoldHand](CharacterAnimation& c) {
        // Enter returns false if the character is already in HoldHand; the chain then stops, so
        // this path does not schedule a second callback.
        if (!c.Enter(AnimState::HoldHand, true)) return;
        c.After(c.GetTimeAnimation(AnimState::HoldHand), [onHoldHand](CharacterAnimation& held) {
            held.ShowImage(held.snowBall, true);
            if (onHoldHand) onHoldHand();
        });
    });
}

void CharacterAnimation::PlayThrowing(std::function<void()> onBeginThrowing, std::function<void()> onCompleteThrow) {
    if (animState == AnimState::Throwing) return;
    Enter(AnimState::Throwing, false);
    // Hidden before onBeginThrowing runs, so the callback already finds the hand empty.
    ShowImage(snowBall, false);
    if (onBeginThrowing) onBeginThrowing();
    AfterThrow(std::move(onCompleteThrow), false);
}

void CharacterAnimation::PlayBossThrowing(std::function<void()> onBeginThrowing,
                                          std::function<void()> onCompleteThrow) {
    if (animState == AnimState::Throwing) return;
    Enter(AnimState::Throwing, false);
    ShowImage(snowBall, false);
    if (onBeginThrowing) onBeginThrowing();
    AfterThrow(std::move(onCompleteThrow), true);
}

// Shared ending of both throws: the ball reappears when the throwing clip's length is over, and a
// boss then loops the hand-up pose. Otherwise onCompleteThrow is handed on as the hold callback,
// so it runs after the next hand-up and hold, not when the throw ends. With clips of 1, 0.5 and 1
// seconds that is 2.5 seconds after the throw began.
void CharacterAnimation::AfterThrow(std::function<void()> onCompleteThrow, bool boss) {
    After(GetTimeAnimation(AnimState::Throwing), [onCompleteThrow, boss](CharacterAnimation& c) {
        c.ShowImage(c.snowBall, true);
        if (boss) c.Enter(AnimState::HandUp, true);
        else c.PlayWaitToThrow(onCompleteThrow);
    });
}

// Despite sharing a name with PlayWalk(), this overload and the next only turn the object and
// start no clip. This one sets an absolute angle, so repeating it with the same argument changes
// nothing.
void CharacterAnimation::PlayWalk(bool isRight) {
    GetGameObject()->SetEulerAngles(isRight ? Engine::Vec3{0, 180, 0} : Engine::Vec3{0, 0, 0});
}

void CharacterAnimation::PlayWalk(float rdX) {
    if (rdX >= 0) return;
    Engine::GameObject* go = GetGameObject();
    // Relative to the current rotation, so each negative rdX adds another half turn and two such
    // calls in a row cancel out. Zero and positive values leave the facing as it is.
    go->SetLocalRotation(go->LocalRotation() * Engine::Quat::AngleAxis(180, {0, 1, 0}));
}

void CharacterAnimation::TurnOnBubble(float timeDelay) {
    // The handle is stored so that TurnOffBubble can cancel a bubble that has not appeared yet.
    tweenDelay = After(timeDelay, [](CharacterAnimation& c) { c.ShowImage(c.bubbleImg, true); });
}

void CharacterAnimation::TurnOffBubble() {
    // Killed as well as hidden, or a call still pending would bring the bubble back afterwards.
    tweenDelay.Kill();
    ShowImage(bubbleImg, false);
}

float CharacterAnimation::GetTimeAnimation(AnimState state) const {
    // The happy clip is the fallback for states not listed in the switch, such as Idle, Run, Jump
    // and Disagree. A new state gets its own length only if it is added to the list.
    const std::string* name = &happyAnim;
    switch (state) {
        case AnimState::Sad:
        case AnimState::Special:
        case AnimState::WaveHand:
        case AnimState::HandUp:
        case AnimState::Throwing:
        case AnimState::HoldHand:
        case AnimState::Laugh:
        case AnimState::Walk:
        case AnimState::Eat: name = &AnimName(state); break;
        default: break;
    }
    const Engine::SkeletonData* data = skeletonAnim ? skeletonAnim->GetSkeletonData() : nullptr;
    const Engine::Animation* animation = data ? data->FindAnimation(*name) : nullptr;
    // No skeleton, no skeleton data or an unknown clip name all end here as 0, so timed follow-ups
    // are still scheduled, with no delay from the clip.
    return animation ? animation->Duration() : 0;
}

const std::string& CharacterAnimation::AnimName(AnimState state) const {
    // Static because the function returns a reference, and a local string would be gone by the
    // time the caller read it.
    static const std::string none;
    switch (state) {
        case AnimState::Idle: return idleAnim;
        case AnimState::Run: return runAnim;
        case AnimState::Jump: return jumpAnim;
        case AnimState::Happy: return happyAnim;
        case AnimState::Sad: return sadAnim;
        case AnimState::Special: return specialAnim;
        case AnimState::WaveHand: return wavehandAnim;
        case AnimState::HandUp: return HandUpAnim;
        case AnimState::Throwing: return ThrowingAnim;
        case AnimState::HoldHand: return HoldHandAnim;
        case AnimState::Laugh: return laughAnim;
        case AnimState::Walk: return walkAnim;
        case AnimState::Eat: return EatAnim;
        case AnimState::Disagree: return DisagreeAnim;
        case AnimState::None: break;
    }
    return none;
}

bool CharacterAnimation::Enter(AnimState state, bool loop) {
    // Re-entering the current state changes nothing, not even the loop flag: asking for a looping
    // HandUp during a one-shot HandUp leaves the one-shot playing.
    if (animState == state) return false;
    // Recorded even when there is no skeleton or clip to play, so the guards and timed chains
    // behave the same for an incomplete character.
    animState = state;
    Engine::AnimationState* tracks = skeletonAnim ? &skeletonAnim->GetAnimationState() : nullptr;
    // Everything plays on track 0, so a new pose replaces the previous one. PlayAnimation accepts
    // the null state and the empty name that can arrive here.
    AnimationHelper::PlayAnimation(tracks, AnimName(state), loop, 0);
    return true;
}

void CharacterAnimation::Say(SfxPomkoType line) {
    // A character can be on screen without the main scene's sound manager (tools, tests).
    SoundManager* sound = SoundManager::instance.Get();
    if (!sound) return;
    // A character with its own voiceLines uses them; the rest share the standard lines, picked by
    // sexType.
    if (voiceLines.empty()) sound->PlayPomkoSfx(line, sexType);
    else sound->PlayVoiceSfx(voiceLines, line);
}

Engine::Tween CharacterAnimation::After(float seconds, std::function<void(CharacterAnimation&)> action) {
    // The action receives the character as its argument, so callers' lambdas need to capture only
    // their own callbacks.
    return Engine::Tweens::DelayedCall(
        seconds, [this, action] { action(*this); }, this);
}

void CharacterAnimation::ShowImage(const Engine::Ref<Engine::Image>& image, bool visible) {
    // The pictures are optional in the template, so an unset one is skipped here and callers need
    // no check.
    if (image) image->GetGameObject()->SetActive(visible);
}

// Accessors of the template's pictures and skeleton.
Engine::SkeletonGraphic* CharacterAnimation::SkeletonAnim() const { return skeletonAnim.Get(); }
void CharacterAnimation::SetSkeletonAnim(Engine::SkeletonGraphic* graphic) { skeletonAnim = graphic; }
Engine::Image* CharacterAnimation::SnowBall() const { return snowBall.Get(); }
Engine::Image* CharacterAnimation::MuddyImg() const { return muddyImg.Get(); }
void CharacterAnimation::SetMuddyImg(Engine::Image* image) { muddyImg = image; }
Engine::Image* CharacterAnimation::BubbleImg() const { return bubbleImg.Get(); }
void CharacterAnimation::SetBubbleImg(Engine::Image* image) { bubbleImg = image; }
