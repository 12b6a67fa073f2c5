// The snowball fight from the home table: the countdown, a fight won to the celebration, a fight
// lost to the lose panel, and the back button in the middle of its waits and throws.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/menus/LosePanel.h"
#include "game/modes/snowball/BossEnemy.h"
#include "game/modes/snowball/ReadyPanel.h"
#include "game/modes/snowball/Snow.h"
#include "game/modes/snowball/SnowingMode.h"
#include "game/modes/snowball/SpecialEnemy.h"
#include "support/SnowballFight.h"
#include "support/WholeGame.h"

namespace {

// Plays the snowball fight inside the running game, by taps and simulated time, once for each
// screen of the suite. The tests share one route: start the game, reach home, open the fight, tap
// through the tutorial, then run the clock to the moment under test. The waits are added up from
// the fight's own timings, so a change to those timings moves what the checks see. The helpers
// find the risen enemy and knock it out, and results are read from the fight, the panels, the
// event list and the log.
class SnowballWholeTest : public WholeGame::WholeGameTest {
protected:
    SnowingMode* StartFight() {
        Engine::GameObject* mode = StartTable(4);
        // A table that does not open is passed on as null, so the calling test stops at its own
        // assert.
        return mode ? mode->GetComponent<SnowingMode>() : nullptr;
    }
    SnowballFight::TapFn Taps() {
        return [this](const Engine::GameObject* go) { Tap(go); };
    }
    SnowballFight::RunFn Clock() {
        return [this](double s) { RunSeconds(s); };
    }
    static SpecialEnemy* Risen(SnowingMode& fight) {
        // Empty references are skipped and the first active enemy wins; null means that none has
        // risen yet.
        for (const auto& s : fight.SpecialEnemys())
            if (s && s->GetGameObject()->ActiveSelf()) return s.Get();
        return nullptr;
    }
    // Taps the risen special enemy until it is knocked out (it ducks on the way).
    void KnockOutSpecial(SnowingMode& fight) {
        SpecialEnemy* special = Risen(fight);
        ASSERT_NE(special, nullptr);
        // Sixty rounds of 0.2 s allow 12 s for the ten hits. A round in which the enemy cannot be
        // clicked only lets time pass.
        for (int i = 0; i < 60 && special->countClick < 10; ++i) {
            if (special->canClick) Tap(special->GetGameObject());
            RunSeconds(0.2);
        }
        ASSERT_EQ(special->countClick, 10);
    }
};

TEST_P(SnowballWholeTest, AFightDefendedToTheEndOfTheSceneryEndsInTheCelebrationAndGoesHome) {
    StartGame();
    PlayToHome();
    // Held as a Ref because the test outlives the fight: the reference turns false once the fight
    // is destroyed, which is checked at the end.
    Engine::Ref<SnowingMode> fight = StartFight();
    ASSERT_TRUE(fight);
    Engine::Text* count = fight->readyPanel->countText.Get();

    SnowballFight::TapTutorial(*fight, Taps());
    // The extra 0.05 s puts the first reading just after a label change. Stepping by whole ticks
    // keeps that distance for all four labels.
    RunSeconds(0.3 + 1 + 1 + 0.05);
    for (const char* shown : {"3", "2", "1", "start"}) {
        EXPECT_EQ(count->GetText(), shown);
        EXPECT_TRUE(Shown(fight->readyPanel.Get()));
        EXPECT_FALSE(fight->IsPlaying());
        RunSeconds(ReadyPanel::kTickSeconds);
    }
    EXPECT_TRUE(fight->IsPlaying());
    EXPECT_FALSE(Shown(fight->readyPanel.Get()));
    // The two waits bracket the rise at about 2.8 s: nothing may be up after 2.6 s, and an enemy
    // must be up after 3.0 s.
    RunSeconds(2.6);
    EXPECT_EQ(Risen(*fight), nullptr);
    RunSeconds(0.4);
    ASSERT_NE(Risen(*fight), nullptr) << "the special enemy rises about 2.8 s into play";
    RunSeconds(1);
    KnockOutSpecial(*fight);
    int coming = 0;
    // Each active wait adds one, so the sum also catches two bosses being called at once.
    for (const auto& boss : fight->BossEnemys()) coming += boss->WaitTween().IsActive();
    EXPECT_EQ(coming, 1) << "beating it calls the boss";

    // The reference is tested before it is used, as the fight could vanish during a step. With no
    // target to tap, the step only runs the clock.
    for (double t = 0; t < 60 && fight && !fight->IsEndgame(); t += 0.2) {
        if (Engine::GameObject* target = SnowballFight::Target(*fight)) Tap(target);
        RunSeconds(0.2);
    }
    ASSERT_TRUE(fight);
    EXPECT_TRUE(fight->IsEndgame());
    EXPECT_GT(fight->TotalHeart(), 0);
    EXPECT_FALSE(Shown(gui->losePanel.Get()));
    EXPECT_EQ(GameEvents().back(), "Hoan_Thanh_Mode_SnowingMode_");
    EXPECT_GT(Started("sfx_ball_throwing"), 0);
    // The loop notices the win up to 0.2 s late, so this wait ends 4.8 to 5.0 s after it. The next
    // 0.4 s goes past the 5 s mark in either case.
    RunSeconds(4.8);
    EXPECT_TRUE(fight);
    RunSeconds(0.4);
    EXPECT_FALSE(fight) << "home 5 s after the win";
    EXPECT_TRUE(Shown(gui->homePanel.Get()));
    // Comparing the whole list also fails on a repeated, extra or misplaced event.
    EXPECT_EQ(GameEvents(), (std::vector<std::string>{"Mo_Popup_Home", "Bat_dau_choi_SnowingMode_",
                                                      "Hoan_Thanh_Mode_SnowingMode_", "Mo_Popup_Home"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(SnowballWholeTest, ThreeEnemyBallsLoseOnceAndTheLosePanelGoesHome) {
    StartGame();
    PlayToHome();
    Engine::Ref<SnowingMode> fight = StartFight();
    ASSERT_TRUE(fight);
    SnowballFight::TapTutorial(*fight, Taps());
    RunSeconds(SnowballFight::kTutorialAndCountdown + 0.1);
    ASSERT_TRUE(fight->IsPlaying());
    Engine::Vec3 start = fight->background->Position();
    // Left alone, the special enemy throws every 3.3 s from about 3.8 s into play.
    int before = 3;
    // The limit is 20 s. With throws at about 3.8, 7.1 and 10.4 s, three hits fit well inside it.
    for (int i = 0; i < 200 && fight->TotalHeart() > 0; ++i) {
        RunSeconds(0.1);
        if (fight->TotalHeart() < before) {
            before = fight->TotalHeart();
            // The new heart count is the index of the icon just lost: going from 3 to 2 must
            // switch off scores[2].
            EXPECT_FALSE(fight->scores[static_cast<size_t>(before)]->GetGameObject()->ActiveSelf());
        }
    }
    ASSERT_EQ(fight->TotalHeart(), 0);
    EXPECT_TRUE(fight->IsEndgame());
    EXPECT_TRUE(Shown(gui->losePanel.Get()));
    Engine::Vec3 stopped = fight->background->Position();
    EXPECT_LT(stopped.x, start.x);
    // Longer than the 3.3 s between throws, so a further ball would have had time to come.
    RunSeconds(4);
    EXPECT_EQ(fight->TotalHeart(), 0) << "a fourth ball changes nothing";
    EXPECT_NEAR(fight->background->Position().x, stopped.x, 1e-4) << "the scenery stops where it is";
    EXPECT_TRUE(Shown(gui->losePanel.Get()));

    Tap({GetParam().width * 0.5f, GetParam().height * 0.5f});
    RunSeconds(0.2);
    EXPECT_FALSE(fight);
    EXPECT_FALSE(Shown(gui->losePanel.Get()));
    EXPECT_TRUE(Shown(gui->homePanel.Get()));
    auto events = GameEvents();
    // A lost fight must not be reported as completed.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Hoan_Thanh_Mode_SnowingMode_"), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(SnowballWholeTest, BackDuringTheCountdownTheThrowsAndTheBossesWalkGoesStraightHome) {
    StartGame();
    PlayToHome();

    SnowingMode* fight = StartFight();
    ASSERT_NE(fight, nullptr);
    SnowballFight::TapTutorial(*fight, Taps());
    // The first 2.3 s lead up to the countdown, and 1.5 s more lands inside it, while the panel's
    // loop is still active.
    RunSeconds(0.3 + 1 + 1 + 1.5);
    ASSERT_TRUE(fight->readyPanel->LoopTween().IsActive()) << "counting down";
    PressBackAndExpectHome(fight->GetGameObject(), 6);

    // The pointer is fetched again after each return home, since every round plays a new fight.
    fight = StartFight();
    ASSERT_NE(fight, nullptr);
    SnowballFight::TapTutorial(*fight, Taps());
    // Six seconds into play the enemy, up since about 2.8 s, has risen for certain.
    RunSeconds(SnowballFight::kTutorialAndCountdown + 6);
    ASSERT_NE(Risen(*fight), nullptr);
    Tap({GetParam().width * 0.5f, GetParam().height * 0.3f});
    Tap(Risen(*fight)->GetGameObject());
    ASSERT_TRUE(fight->Snows()[0]->GetGameObject()->ActiveSelf()) << "balls in flight";
    PressBackAndExpectHome(fight->GetGameObject(), 6);

    fight = StartFight();
    ASSERT_NE(fight, nullptr);
    SnowballFight::TapTutorial(*fight, Taps());
    RunSeconds(SnowballFight::kTutorialAndCountdown + 4);
    KnockOutSpecial(*fight);
    // Half a second past the boss's wait, so the walk has begun but is not over.
    RunSeconds(BossEnemy::kWaitSeconds + 0.5);
    bool walking = false;
    for (const auto& boss : fight->BossEnemys()) walking = walking || boss->MoveTween().IsActive();
    ASSERT_TRUE(walking) << "the boss walks in";
    PressBackAndExpectHome(fight->GetGameObject(), 8);

    // And the game goes on: a new fight starts with its tutorial and countdown.
    fight = StartFight();
    ASSERT_NE(fight, nullptr);
    SnowballFight::TapTutorial(*fight, Taps());
    RunSeconds(SnowballFight::kTutorialAndCountdown + 0.1);
    EXPECT_TRUE(fight->IsPlaying());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, SnowballWholeTest, WholeGame::Screens(), WholeGame::ScreenName);

}  // namespace
