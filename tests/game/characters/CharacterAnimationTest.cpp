/*
 * Drives the characters' animation state machine frame by frame and checks the state, the clip on
 * track 0 and the voice clips that were started. Characters come from the real templates, but Make
 * swaps in a skeleton with known clip lengths, so each timed return can be checked just before and
 * just after it is due. The tests cover one-shots that fall back to idle, pending returns that
 * outlive or cancel each other, facing, the throw sequence and the delayed bubble.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/characters/AnimationHelper.h"
#include "game/characters/CharacterAnimation.h"
#include "game/shell/SoundManager.h"

namespace {

using State = CharacterAnimation::AnimState;

// The game's character templates and sound manager, with the characters' skeleton swapped for
// the CharTest fixture, whose clips have known lengths: idle 1.0, walk 0.8, laugh 1.5, happy 2.0,
// sad 1.1, special 1.2, wave 0.9, hand_up 0.6, hold_hand 0.4, throwing 0.3, eat 1.3, disagree 2.5.
class CharacterAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        world =
            std::make_unique<Engine::World>(Engine::WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .logToFile = false});
        // Sound is opened silently, yet started clips are still recorded, which is what Said
        // counts.
        world->System<Engine::AudioSystem>().OpenSilent();
        ASSERT_NE(world->Instantiate("SoundManager"), nullptr);
        std::ifstream file(std::string(POMKO_TEST_ASSETS_DIR) + "/skeletons/CharTest.json");
        std::string error;
        fixture = Engine::SkeletonJson::Read(nlohmann::json::parse(file), "CharTest", error);
        ASSERT_NE(fixture, nullptr) << error;
    }

    // Instantiates a template and replaces its skeleton data with the shared fixture, then runs a
    // frame before handing the character over, so a test's own timing starts after the swap. The
    // world owns the object; the returned pointer is valid until it is destroyed. Null is returned
    // if the template cannot be made.
    CharacterAnimation* Make(const std::string& templateName) {
        Engine::GameObject* go = world->Instantiate(templateName);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        auto* character = go->GetComponent<CharacterAnimation>();
        character->SkeletonAnim()->skeletonData = fixture;
        Frame();
        return character;
    }

    void Frame() { world->Frame(1.0 / 60); }
    void RunFor(double seconds) {
        // Rounding matters: a product such as seconds * 60 can land just under a whole number, and
        // truncation would then lose a frame.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) Frame();
    }
    // Counts starts since the world was made, not sounds still playing, and leaves out clips
    // started on sources other than "Sfx".
    int Said(const std::string& clip) const {
        int n = 0;
        for (const auto& started : world->System<Engine::AudioSystem>().StartedClips())
            n += started.clip == clip && started.source == "Sfx";
        return n;
    }
    static const Engine::TrackEntry* Track(CharacterAnimation* c) {
        return c->SkeletonAnim()->GetAnimationState().GetCurrent(0);
    }
    // +1 when the character's art (drawn facing left) faces left on screen, -1 when it is mirrored.
    static float FacingLeft(CharacterAnimation* c) {
        // A half turn about the vertical axis sends the unit x vector to -1. Rounding removes the
        // small error of the rotation, so tests can compare with exact values.
        return std::round(c->GetGameObject()->Rotation().Rotate({1, 0, 0}).x);
    }

    std::unique_ptr<Engine::World> world;
    std::shared_ptr<Engine::SkeletonData> fixture;
};

TEST_F(CharacterAnimationTest, TemplatesCarryTheirVoiceAndAnimations) {
    struct Case {
        const char* name;
        CharacterAnimation::SexType sex;
    };
    for (Case c : {Case{"Pomko", CharacterAnimation::SexType::Boy}, Case{"Mirra", CharacterAnimation::SexType::Girl},
                   Case{"Bruno", CharacterAnimation::SexType::Boy}, Case{"Lumi", CharacterAnimation::SexType::Girl},
                   Case{"Teacher", CharacterAnimation::SexType::Girl}}) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each template, opened before it is instantiated, ties any warning or
        // error to that template.
        Engine::LogCapture log;
        Engine::GameObject* go = world->Instantiate(c.name);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0);
        auto* character = go->GetComponent<CharacterAnimation>();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->GetSexType(), c.sex);
        ASSERT_NE(character->SkeletonAnim(), nullptr);
        // Disagree reports the length of the happy clip, not of its own. The timing of its return
        // rests on this.
        EXPECT_FLOAT_EQ(character->GetTimeAnimation(State::Disagree),
                        character->SkeletonAnim()->GetSkeletonData()->FindAnimation("happy")->Duration());
        EXPECT_GT(character->GetTimeAnimation(State::HoldHand), 0);
        ASSERT_NE(character->BubbleImg(), nullptr);
        EXPECT_FALSE(character->BubbleImg()->GetGameObject()->ActiveSelf());
        ASSERT_NE(character->SnowBall(), nullptr);
        EXPECT_FALSE(character->SnowBall()->GetGameObject()->ActiveSelf());
    }
}

TEST_F(CharacterAnimationTest, PlaySpecialTwiceSaysHoowOnceAndDoesNotRestart) {
    auto* c = Make("Pomko");
    c->PlaySpecial();
    RunFor(0.5);
    // The second call comes 0.5 s into the 1.2 s clip and must be ignored. The track time above
    // 0.45 shows the clip was not restarted, and the return stays due 1.2 s after the first call:
    // still special at 1.15 s, idle at 1.25 s.
    c->PlaySpecial();
    EXPECT_EQ(Said("voice_pomko_hoow"), 1);
    ASSERT_NE(Track(c), nullptr);
    EXPECT_EQ(Track(c)->Name(), "special");
    EXPECT_GT(Track(c)->time, 0.45f);
    RunFor(0.65);
    EXPECT_EQ(c->GetAnimState(), State::Special);
    RunFor(0.1);
    EXPECT_EQ(c->GetAnimState(), State::Idle);
    EXPECT_EQ(Track(c)->Name(), "idle");
    EXPECT_TRUE(Track(c)->loop);
}

TEST_F(CharacterAnimationTest, AServedGuestLaughsInItsOwnVoiceAndReturnsAfterTheEatClipOnRealTime) {
    auto* c = Make("Mirra");
    // With game time frozen, the return to idle can come only from a timer on real time. The eat
    // clip lasts 1.3 s, so the checks fall at 1.25 s and 1.35 s.
    world->GetTime().timeScale = 0;
    c->PlayEat();
    EXPECT_EQ(Said("voice_mirra_laugh"), 1);
    EXPECT_EQ(Said("voice_pomko_laugh"), 0);
    RunFor(1.25);
    EXPECT_EQ(c->GetAnimState(), State::Eat);
    RunFor(0.1);
    EXPECT_EQ(c->GetAnimState(), State::Idle);
}

TEST_F(CharacterAnimationTest, DisagreeReturnsOneSecondBeforeTheHappyClipEnds) {
    auto* c = Make("Pomko");
    c->PlayDisagree();
    EXPECT_EQ(Said("voice_pomko_sad"), 1);
    EXPECT_EQ(Track(c)->Name(), "disagree");
    // The happy clip lasts 2.0 s, so the return is due at 2.0 - 1 = 1.0 s, between the checks at
    // 0.95 s and 1.05 s. The disagree clip itself, 2.5 s long, is cut short.
    RunFor(0.95);
    EXPECT_EQ(c->GetAnimState(), State::Disagree);
    RunFor(0.1);
    EXPECT_EQ(c->GetAnimState(), State::Idle);
}

TEST_F(CharacterAnimationTest, StopMoveIdlesThenLaughsAndReturnsAfterTheLaughClip) {
    auto* c = Make("Pomko");
    c->PlayWalk();
    Frame();
    // Stopping ends in a laugh, not in idle: the state seen right after the call is already Laugh,
    // played once, with idle following after its 1.5 s.
    c->StopMove();
    EXPECT_EQ(c->GetAnimState(), State::Laugh);
    EXPECT_EQ(Track(c)->Name(), "laugh");
    EXPECT_FALSE(Track(c)->loop);
    EXPECT_EQ(Said("voice_pomko_laugh"), 1);
    RunFor(1.45);
    EXPECT_EQ(c->GetAnimState(), State::Laugh);
    RunFor(0.1);
    EXPECT_EQ(c->GetAnimState(), State::Idle);
}

TEST_F(CharacterAnimationTest, ALaughWhileAnEarlierLaughsReturnIsPendingCancelsIt) {
    auto* c = Make("Pomko");
    c->PlayLaugh();
    RunFor(0.5);
    c->PlayIdle();
    // This laugh cancels the return left by the first one and schedules none of its own, so the
    // character is still laughing 3 s later, twice the clip's length. Callers that laugh again
    // within the pending time have to end it themselves, as PlayIdle does below.
    c->PlayLaugh();
    RunFor(3);
    EXPECT_EQ(c->GetAnimState(), State::Laugh);

    // With nothing pending, the next laugh schedules its return again.
    c->PlayIdle();
    c->PlayLaugh();
    RunFor(1.6);
    EXPECT_EQ(c->GetAnimState(), State::Idle);
}

TEST_F(CharacterAnimationTest, AReplacedOneShotsReturnStillFires) {
    auto* c = Make("Pomko");
    c->PlaySpecial();
    RunFor(0.3);
    // Moving does not cancel the return scheduled by PlaySpecial. It fires 1.2 s after the special
    // began, and so by 1.3 s the run has been replaced by idle.
    c->PlayMove();
    EXPECT_EQ(c->GetAnimState(), State::Run);
    RunFor(1.0);
    EXPECT_EQ(c->GetAnimState(), State::Idle);
}

TEST_F(CharacterAnimationTest, WalkFacing) {
    auto* c = Make("Pomko");
    ASSERT_EQ(FacingLeft(c), 1);
    // Asking twice for the same direction must not flip the character back, so the facing is set
    // and not toggled.
    c->PlayWalk(true);
    c->PlayWalk(true);
    EXPECT_EQ(FacingLeft(c), -1);
    c->PlayWalk(-1.0f);
    EXPECT_EQ(FacingLeft(c), 1);
    c->PlayWalk(-1.0f);
    c->PlayWalk(-1.0f);
    EXPECT_EQ(FacingLeft(c), 1);
    // A positive number leaves a left-facing character as it is; here it was PlayWalk(true) that
    // mirrored it.
    c->PlayWalk(2.0f);
    EXPECT_EQ(FacingLeft(c), 1);
    c->PlayWalk(false);
    EXPECT_EQ(FacingLeft(c), 1);
    // None of these walk calls records a state, so code that reads GetAnimState cannot tell from
    // it that the character is walking.
    EXPECT_EQ(c->GetAnimState(), State::None);
}

TEST_F(CharacterAnimationTest, ThrowingHidesTheBallThenHoldsANewOne) {
    auto* c = Make("Bruno");
    Engine::GameObject* ball = c->SnowBall()->GetGameObject();
    ball->SetActive(true);
    int begun = 0, completed = 0;
    // The begin callback runs inside the call, and the held ball disappears at once. The clips
    // then follow one another: throwing until 0.3 s, hand up until 0.9 s, hold hand until 1.3 s.
    // The checks sit at 0.35 s, 0.95 s and 1.4 s.
    c->PlayThrowing([&] { ++begun; }, [&] { ++completed; });
    EXPECT_EQ(begun, 1);
    EXPECT_FALSE(ball->ActiveSelf());
    RunFor(0.35);
    EXPECT_TRUE(ball->ActiveSelf());
    EXPECT_EQ(c->GetAnimState(), State::HandUp);
    RunFor(0.6);
    EXPECT_EQ(c->GetAnimState(), State::HoldHand);
    EXPECT_TRUE(Track(c)->loop);
    EXPECT_EQ(completed, 0);
    RunFor(0.45);
    // The hold clip keeps looping, but completion is reported once, after its first pass.
    EXPECT_EQ(completed, 1);
}

TEST_F(CharacterAnimationTest, ABossThrowEndsWithTheHandUpLoopingAndNoCompletion) {
    auto* c = Make("Bruno");
    int completed = 0;
    // A null begin callback is accepted. Unlike the normal throw, this one stays in the looping
    // hand-up and its completion callback is not run, so nothing may wait for it.
    c->PlayBossThrowing(nullptr, [&] { ++completed; });
    RunFor(0.35);
    EXPECT_EQ(c->GetAnimState(), State::HandUp);
    EXPECT_EQ(Track(c)->Name(), "hand_up");
    EXPECT_TRUE(Track(c)->loop);
    RunFor(2);
    EXPECT_EQ(c->GetAnimState(), State::HandUp);
    EXPECT_EQ(completed, 0);
}

TEST_F(CharacterAnimationTest, TheBubbleShowsAfterItsDelayUnlessTurnedOff) {
    auto* c = Make("Teacher");
    Engine::GameObject* bubble = c->BubbleImg()->GetGameObject();
    c->TurnOnBubble(2);
    RunFor(1.9);
    EXPECT_FALSE(bubble->ActiveSelf());
    RunFor(0.2);
    EXPECT_TRUE(bubble->ActiveSelf());

    c->TurnOffBubble();
    EXPECT_FALSE(bubble->ActiveSelf());
    c->TurnOnBubble(1);
    RunFor(0.5);
    // Turned off halfway through the 1 s delay: the pending show must be cancelled too, or the
    // bubble would appear during the following second.
    c->TurnOffBubble();
    RunFor(1);
    EXPECT_FALSE(bubble->ActiveSelf());
}

TEST_F(CharacterAnimationTest, APendingReturnDiesWithItsCharacter) {
    auto* c = Make("Pomko");
    c->PlaySpecial();
    world->Destroy(c->GetGameObject());
    // Runs past the 1.2 s at which the return was due. Reaching the end without touching the
    // destroyed character is the whole check.
    RunFor(1.5);
    SUCCEED();
}

TEST_F(CharacterAnimationTest, PlayAnimationSkipsWhatIsMissing) {
    Engine::AnimationState tracks(fixture);
    // An empty clip name, a negative track and a null animation state are each ignored, leaving
    // track 0 empty. The valid call afterwards uses track 1 and passes its loop flag through.
    AnimationHelper::PlayAnimation(&tracks, "", true, 0);
    AnimationHelper::PlayAnimation(&tracks, "walk", true, -1);
    AnimationHelper::PlayAnimation(nullptr, "walk", true, 0);
    EXPECT_EQ(tracks.GetCurrent(0), nullptr);
    AnimationHelper::PlayAnimation(&tracks, "walk", false, 1);
    ASSERT_NE(tracks.GetCurrent(1), nullptr);
    EXPECT_EQ(tracks.GetCurrent(1)->Name(), "walk");
    EXPECT_FALSE(tracks.GetCurrent(1)->loop);
}

}  // namespace
