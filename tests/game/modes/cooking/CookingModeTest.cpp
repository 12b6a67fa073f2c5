/*
 * Checks how the cooking mode leads through its four sessions: it shows one at a time, moves on
 * when OnEndSession is raised, and raises OnEndgame at the fourth end. The tests raise those ends
 * themselves instead of playing the sessions. The back button is tapped by pointer and must hand
 * over the mode's root.
 */
#include <gtest/gtest.h>

#include "CookingWorld.h"
#include "game/modes/cooking/CookingMode.h"

namespace {

using CookingTest::Raises;

// Adds nothing, but gives the suite its own name, which the base fixture puts into the name of its
// data directory.
class CookingModeTest : public CookingTest::CookingWorldTest {};

TEST_F(CookingModeTest, BuildsTheFourSessionsShowsOnlyTheFirstAndKeepsTheBackButtonOnTop) {
    Engine::GameObject* root = world->Instantiate("CookingMode", canvas);
    Frames(1);
    auto* mode = root->GetComponent<CookingMode>();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->Sessions().size(), 4u);
    std::vector<bool> shown;
    // A missing session counts as not shown, so it fails the comparison below instead of crashing
    // the test.
    for (const auto& s : mode->Sessions()) shown.push_back(s && s->ActiveSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(mode->backBtn->GetGameObject()->SiblingIndex(), static_cast<int>(root->ChildCount()) - 1);
    EXPECT_EQ(game->IdxCakeItems(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(CookingModeTest, EachEndShowsTheNextSessionAndEndsOfSessionsBeyondTheLastAreIgnored) {
    Engine::GameObject* root = world->Instantiate("CookingMode", canvas);
    Frames(1);
    auto* mode = root->GetComponent<CookingMode>();
    Raises endings(EventManager::OnEndgame);
    for (int n = 1; n <= 3; ++n) {
        // End n hides session n - 1 and shows session n: the first end hides 0 and shows 1.
        EventManager::OnEndSession.Invoke();
        EXPECT_EQ(mode->countEndMode, n);
        EXPECT_FALSE(mode->Sessions()[static_cast<size_t>(n - 1)]->ActiveSelf());
        EXPECT_TRUE(mode->Sessions()[static_cast<size_t>(n)]->ActiveSelf());
    }
    EXPECT_EQ(endings.Count(), 0u);
    // The last end, then a double raise and a late one.
    for (int i = 0; i < 3; ++i) EventManager::OnEndSession.Invoke();
    EXPECT_EQ(mode->countEndMode, 4);
    ASSERT_EQ(endings.Count(), 1u);
    EXPECT_EQ(std::get<0>(endings.calls[0]), root);
    EXPECT_EQ(std::get<2>(endings.calls[0]), nullptr);
    Frames(2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(CookingModeTest, ItsBackButtonIsBigEnoughAndAskedToLeaveWithTheModesRoot) {
    Engine::GameObject* root = world->Instantiate("CookingMode", canvas);
    Frames(1);
    auto* mode = root->GetComponent<CookingMode>();
    Engine::GameObject* back = mode->backBtn->GetGameObject();
    EXPECT_GE(back->Size().x, 150);
    EXPECT_GE(back->Size().y, 150);
    Raises backs(EventManager::OnBackPanel);
    Tap(ScreenOf(back));
    ASSERT_EQ(backs.Count(), 1u);
    EXPECT_EQ(std::get<0>(backs.calls[0]), root);
}

}  // namespace
