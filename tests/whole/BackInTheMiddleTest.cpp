// A child may press back at any moment of any game. Every table's game is left at a few moments
// of its first seconds, and the game then goes on to be played to its end.

#include <gtest/gtest.h>

#include "game/modes/snowball/SnowingMode.h"
#include "game/modes/standin/StandInMode.h"
#include "support/SnowballFight.h"
#include "support/WholeGame.h"

namespace {

class BackInTheMiddleTest : public WholeGame::WholeGameTest {};

TEST_P(BackInTheMiddleTest, EveryTableCanBeLeftAtAnyMomentAndTheGameGoesOn) {
    StartGame();
    PlayToHome();
    std::vector<int> ids = TableIds();
    ASSERT_FALSE(ids.empty());
    for (double moment : {0.0, 0.4, 1.7}) {
        for (int id : ids) {
            SCOPED_TRACE("table " + std::to_string(id) + " after " + std::to_string(moment) + " s");
            Engine::GameObject* mode = StartTable(id);
            ASSERT_NE(mode, nullptr);
            RunSeconds(moment);
            PressBackAndExpectHome(mode, 0.5);
        }
    }
    // Played on: the snowball fight is still won to the celebration.
    Engine::Ref<Engine::GameObject> mode = StartTable(4);
    ASSERT_TRUE(mode);
    ASSERT_TRUE(SnowballFight::PlayToWin(
        mode->GetComponent<SnowingMode>(), [this](const Engine::GameObject* go) { Tap(go); },
        [this](double seconds) { RunSeconds(seconds); }));
    RunSeconds(5.5);
    EXPECT_FALSE(mode);
    EXPECT_TRUE(Shown(gui->homePanel.Get()));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, BackInTheMiddleTest, WholeGame::Screens(), WholeGame::ScreenName);

}  // namespace
