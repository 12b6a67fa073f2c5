// The three enemies of the snowball fight, played through real taps on a fight of their own.

#include <gtest/gtest.h>

#include "SnowballWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/characters/CharacterAnimation.h"
#include "game/modes/snowball/BossEnemy.h"
#include "game/modes/snowball/Enemy.h"
#include "game/modes/snowball/Snow.h"
#include "game/modes/snowball/SpecialEnemy.h"
#include "game/shell/EventManager.h"

namespace {

using EnemiesTest = SnowballTest::SnowballWorld;

TEST_F(EnemiesTest, AnOrdinaryEnemyStopsAndGetsMuddyAndTurnsIntoASnowmanWhenTheFifthBallLands) {
    MakeMode();
    // Hiding the button, rather than tapping it as StartPlay does, skips the demonstration and
    // countdown. Ordinary enemies can be hit without them.
    mode->tutorialBtn->GetGameObject()->SetActive(false);
    ASSERT_EQ(mode->Enemys().size(), mode->listHideTrans.size());
    Enemy* enemy = mode->Enemys()[0].Get();
    ASSERT_TRUE(enemy->TweenMove().IsActive()) << "walking about";
    Engine::GameObject* figure = enemy->Character()->GetGameObject();
    for (int i = 0; i < 4; ++i) TapObject(enemy->GetGameObject());
    // Lets the last ball fly and splash, with a little to spare. Four hits leave the enemy one
    // short of turning into a snowman.
    Seconds(Snow::kDuration + 1.1f);
    EXPECT_TRUE(enemy->isStop);
    EXPECT_FALSE(enemy->TweenMove().IsActive());
    EXPECT_TRUE(enemy->isMuddy);
    EXPECT_TRUE(enemy->Character()->MuddyImg()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(enemy->isFreezy);

    TapObject(enemy->GetGameObject());
    // The tap is counted at once but takes effect on landing, so for the length of the flight
    // countClick is 5 while isFreezy is still false.
    EXPECT_EQ(enemy->countClick, 5);
    EXPECT_FALSE(enemy->isFreezy) << "not at the tap";
    EXPECT_TRUE(figure->ActiveSelf());
    Seconds(Snow::kDuration + 1.1f);
    EXPECT_TRUE(enemy->isFreezy) << "when its ball has landed";
    EXPECT_FALSE(figure->ActiveSelf());
    EXPECT_TRUE(enemy->snowmanImg->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(enemy->Character()->MuddyImg()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// Plays until the special enemy is up and can be hit.
SpecialEnemy* RisenSpecial(SnowingMode* mode) {
    // Only looks and lets no time pass, so callers run about 2.9 s of play first. Empty refs are
    // skipped, and null means none is active. An active enemy may still be rising and not yet open
    // to hits.
    for (const auto& s : mode->SpecialEnemys())
        if (s && s->GetGameObject()->ActiveSelf()) return s.Get();
    return nullptr;
}

TEST_F(EnemiesTest, SteadyTappingKeepsTheSpecialEnemyFromThrowing) {
    MakeMode();
    StartPlay();
    Seconds(2.9f);
    SpecialEnemy* special = RisenSpecial(mode);
    ASSERT_NE(special, nullptr) << "risen about 2.8 s into play";
    // Covers the rise of 1 s, after which canClick turns true.
    Seconds(1.05f);
    ASSERT_TRUE(special->canClick);
    for (int i = 0; i < 4; ++i) {
        // Each hit puts off the next throw, so four gaps of 1.5 s, 6 s in all, pass without one.
        Seconds(1.5f);
        TapObject(special->GetGameObject());
    }
    EXPECT_EQ(special->countClick, 4);
    EXPECT_EQ(throwsToPlayer, 0);
    // Four of ten hits are taken, which leaves 6/10 of the bar.
    EXPECT_NEAR(special->HealthBarFill()->FillAmount(), 0.6f, 1e-4);
    Seconds(EnemyBase::kFightingWait + Snow::kDuration + 1.2f);
    EXPECT_EQ(throwsToPlayer, 1) << "left alone, it throws";
}

TEST_F(EnemiesTest, TheSpecialEnemyTakesHitsOnlyWhenUpDucksAtFiveAndIsOutForGoodAtTen) {
    MakeMode();
    StartPlay();
    Seconds(2.9f);
    SpecialEnemy* special = RisenSpecial(mode);
    ASSERT_NE(special, nullptr);
    // A tap during the rise is dropped, not saved up: the count is still 0 afterwards.
    TapObject(special->GetGameObject());
    EXPECT_EQ(special->countClick, 0) << "rising";
    Seconds(1.05f);
    for (int i = 0; i < 5; ++i) TapObject(special->GetGameObject());
    EXPECT_EQ(special->countClick, 5);
    EXPECT_FALSE(special->canClick) << "ducking";
    Seconds(1.5f);
    TapObject(special->GetGameObject());
    EXPECT_EQ(special->countClick, 5) << "ducked";
    // With the 1.5 s before, this makes 3.1 s, just past the full 3 s of ducking, pausing and
    // rising.
    Seconds(1.6f);
    ASSERT_TRUE(special->canClick) << "back up after 1 s down, 1 s pause, 1 s up";
    // One tap more than needed: five bring the count from 5 to 10, and the sixth must neither
    // count nor raise a second OnKillSpecial.
    for (int i = 0; i < 6; ++i) TapObject(special->GetGameObject());
    EXPECT_EQ(special->countClick, 10);
    EXPECT_EQ(killSpecials, 1);
    int thrown = throwsToPlayer;
    Seconds(1.1f);
    EXPECT_FALSE(special->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(special->KnockedOut());
    // Longer than the 3 s cycle after the fifth hit, so an enemy that wrongly came back would be
    // seen here.
    Seconds(4);
    EXPECT_FALSE(special->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(special->FightingTween().IsActive());
    EXPECT_LE(throwsToPlayer, thrown + 1) << "at most a ball already in flight";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(EnemiesTest, OnlyOneBossComesAndAfterThreeHitsItLeavesAndReturnsWithFullHealth) {
    // Listing the same character twice yields two bosses. MakeMode applies the change before the
    // mode wakes, in time for the bosses to be made from it.
    MakeMode([](SnowingMode& m) { m.bossCharacters = {m.bossCharacters[0], m.bossCharacters[0]}; });
    mode->tutorialBtn->GetGameObject()->SetActive(false);
    ASSERT_EQ(mode->BossEnemys().size(), 2u);
    // Raising the event directly saves beating a special enemy first.
    EventManager::OnKillSpecial.Invoke();
    int waiting = 0;
    // Each active wait adds 1, so the sum is the number of bosses on their way.
    for (const auto& b : mode->BossEnemys()) waiting += b->WaitTween().IsActive();
    EXPECT_EQ(waiting, 1);
    BossEnemy* boss =
        mode->BossEnemys()[0]->WaitTween().IsActive() ? mode->BossEnemys()[0].Get() : mode->BossEnemys()[1].Get();
    BossEnemy* other = boss == mode->BossEnemys()[0].Get() ? mode->BossEnemys()[1].Get() : mode->BossEnemys()[0].Get();
    // Kept for comparison after the boss has run in and left again.
    Engine::Vec3 hidden = boss->hidePos;
    Seconds(BossEnemy::kWaitSeconds + 0.1f);
    EXPECT_TRUE(boss->MoveTween().IsActive()) << "running in";
    Seconds(3);
    EXPECT_FALSE(boss->MoveTween().IsActive());
    EXPECT_NEAR(boss->GetGameObject()->Position().x, 0, 1e-3) << "in the middle";
    for (int i = 0; i < 3; ++i) TapObject(boss->GetGameObject());
    EXPECT_EQ(boss->countClick, 3);
    EXPECT_FALSE(boss->canClick);
    EXPECT_NEAR(boss->HealthBarFill()->FillAmount(), 0, 1e-4);
    // Leaves time for the whole retreat; on its return to hiding, the click count, the health bar
    // and canClick are reset and a new wait begins.
    Seconds(6);
    EXPECT_NEAR(boss->GetGameObject()->Position().x, hidden.x, 1e-3) << "back at its hidden place";
    EXPECT_EQ(boss->countClick, 0);
    EXPECT_TRUE(boss->canClick);
    EXPECT_NEAR(boss->HealthBarFill()->FillAmount(), 1, 1e-4);
    EXPECT_TRUE(boss->WaitTween().IsActive()) << "and coming again";
    Seconds(BossEnemy::kWaitSeconds + 3);
    EXPECT_NEAR(boss->GetGameObject()->Position().x, 0, 1e-3);
    EXPECT_NEAR(other->GetGameObject()->Position().x, other->hidePos.x, 1e-4) << "the other boss never came";
}

TEST_F(EnemiesTest, ThePoolOfTwentyBallsIsUsedInTurnAndNothingIsMadeDuringPlay) {
    MakeMode();
    mode->tutorialBtn->GetGameObject()->SetActive(false);
    ASSERT_EQ(mode->Snows().size(), 20u);
    Engine::GameObject* zone = mode->snowZone.Get();
    // The 21st throw wraps round to ball 0. At two frames a tap it comes about 0.67 s after the
    // first, before that ball's flight and splash are over, so the pool must reuse a busy ball
    // rather than make another.
    for (int k = 0; k < 21; ++k) {
        Tap({960, 200});
        Snow* thrown = mode->Snows()[static_cast<size_t>(k % 20)].Get();
        EXPECT_TRUE(thrown->GetGameObject()->ActiveSelf()) << k;
        EXPECT_EQ(mode->CurIdx(), (k + 1) % 20);
    }
    // Still twenty children, so no throw has created a ball.
    EXPECT_EQ(zone->ChildCount(), 20u);
    Seconds(2);
    for (const auto& s : mode->Snows()) EXPECT_FALSE(s->GetGameObject()->ActiveSelf());
}

}  // namespace
