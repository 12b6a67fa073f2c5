// The snowball fight's own course: tutorial, countdown, play, hearts, win and loss, and leaving
// at any moment.

#include <gtest/gtest.h>

#include "SnowballWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/modes/snowball/ReadyPanel.h"
#include "game/modes/snowball/Snow.h"
#include "game/modes/snowball/SpecialEnemy.h"
#include "game/shell/EventManager.h"

namespace {

using SnowingModeTest = SnowballTest::SnowballWorld;

// Empty slots are skipped, and ActiveSelf reads the object's own flag, so a special enemy that is
// in the list but switched off does not count.
bool AnySpecialUp(const SnowingMode* mode) {
    for (const auto& s : mode->SpecialEnemys())
        if (s && s->GetGameObject()->ActiveSelf()) return true;
    return false;
}

TEST_F(SnowingModeTest, TheTutorialThrowsBallZeroThenTheCountdownShowsThreeTwoOneStartAndPlayBegins) {
    MakeMode();
    ReadyPanel* ready = mode->readyPanel.Get();
    Engine::Text* text = ready->countText.Get();
    Engine::GameObject* tutorial = mode->tutorialBtn->GetGameObject();
    // This is the last child of the tutorial's second child, found by position. A change in the
    // order of the tutorial's children makes the test look at another object.
    Engine::GameObject* go = tutorial->Child(1)->Child(tutorial->Child(1)->ChildCount() - 1);
    TapObject(tutorial);
    EXPECT_TRUE(mode->Snows()[0]->GetGameObject()->ActiveSelf()) << "the demonstration ball is ball 0";
    EXPECT_EQ(mode->CurIdx(), 0) << "and the first real throw uses it again";
    EXPECT_FALSE(mode->tutorialBtn->IsInteractable());
    // The wait covers the ball's flight and one second more. The extra 0.05 s is three frames,
    // which puts this and the later checks just after a change instead of on its edge.
    Seconds(Snow::kDuration + 1 + 0.05f);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_TRUE(tutorial->ActiveSelf());
    Seconds(1);
    EXPECT_FALSE(tutorial->ActiveSelf());
    const char* shown[] = {"3", "2", "1", "start"};
    // Each label is read just after it appears, then one tick passes. Play must still be off while
    // "start" shows, and only the fourth wait brings it on.
    for (const char* expected : shown) {
        EXPECT_EQ(text->GetText(), expected);
        EXPECT_FALSE(mode->IsPlaying());
        Seconds(ReadyPanel::kTickSeconds);
    }
    EXPECT_TRUE(mode->IsPlaying());
    EXPECT_FALSE(ready->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(ready->LoopTween().IsActive());
    EXPECT_TRUE(mode->BackMoveTween().IsActive());
    EXPECT_FALSE(AnySpecialUp(mode));
    Seconds(2.9f);
    EXPECT_TRUE(AnySpecialUp(mode)) << "about 2.8 s into play";
}

TEST_F(SnowingModeTest, EachEnemyBallCostsOneHeartAndTheLastOneLosesOnceWithNoHeartBelowTheFirst) {
    struct Case {
        const char* name;
        int hearts;
    };
    // With three hearts the hits leave 2, 1, 0 and 0. With none, the single hit leaves 0 and must
    // not count as a loss.
    const Case cases[] = {{"three hearts", 3}, {"no hearts at all", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeMode([&](SnowingMode& m) { m.scores.resize(static_cast<size_t>(c.hearts)); });
        // Cleared after the mode is made, so the error count below covers only this case's play.
        log.Clear();
        StartPlay();
        // One hit more than there are hearts, to show that the count stays at zero and the loss is
        // not reported a second time.
        for (int hit = 1; hit <= c.hearts + 1; ++hit) {
            EventManager::OnThrowToPlayer.Invoke();
            int left = std::max(c.hearts - hit, 0);
            EXPECT_EQ(mode->TotalHeart(), left) << "hit " << hit;
            for (size_t i = 0; i < mode->scores.size(); ++i)
                EXPECT_EQ(mode->scores[i]->GetGameObject()->ActiveSelf(), static_cast<int>(i) < left);
        }
        // The loss comes from using up the last heart, not from having none, so the heartless game
        // goes on and its scenery still moves.
        EXPECT_EQ(mode->IsEndgame(), c.hearts > 0);
        EXPECT_EQ(mode->BackMoveTween().IsActive(), c.hearts == 0);
        // Lost: the scenery stops where it is and the win never comes.
        if (c.hearts > 0) {
            // Longer than the whole trip of the scenery, so a win that was still pending would
            // have arrived by now.
            Seconds(mode->timeToPlay + 1);
            EXPECT_TRUE(endgames.empty());
            // Without the main scene there is no lose panel to open; that is the one error.
            EXPECT_EQ(log.Count(Engine::LogLevel::Error, "lose panel"), 1);
        }
        // The old mode has to be gone before the next case, or it would go on hearing the same
        // throw events.
        world->Destroy(mode->GetGameObject()->Parent());
        Frames(1);
    }
}

TEST_F(SnowingModeTest, ReachingTheEndOfTheSceneryWinsOnceAndLaterBallsCostNothing) {
    MakeMode([](SnowingMode& m) { m.timeToPlay = 6; });
    StartPlay();
    Engine::GameObject* back = mode->background.Get();
    // 366 frames, six past the end of the six-second trip.
    Seconds(6.1f);
    EXPECT_NEAR(back->Position().x, mode->endBackTrans->Position().x, 1e-3);
    ASSERT_EQ(endgames.size(), 1u);
    EXPECT_EQ(endgames[0], mode->GetGameObject());
    // Four hits are more than the three hearts, so a fight that still counted them would be lost
    // here.
    for (int i = 0; i < 4; ++i) EventManager::OnThrowToPlayer.Invoke();
    EXPECT_EQ(mode->TotalHeart(), 3);
    Tap({960, 200});
    EXPECT_TRUE(mode->Snows()[0]->GetGameObject()->ActiveSelf()) << "taps still throw after the end";
    Seconds(1);
    EXPECT_EQ(endgames.size(), 1u);
}

TEST_F(SnowingModeTest, AShortGameSendsTheSpecialEnemyOnlyOncePlayHasBegun) {
    MakeMode([](SnowingMode& m) { m.timeToPlay = 2; });
    TapObject(mode->tutorialBtn->GetGameObject());
    // Stepping by single frames also checks the very frame in which play begins. The limit of 600
    // frames is ten seconds, so a countdown that never ends fails at the assertion below instead
    // of hanging.
    for (int i = 0; i < 600 && !mode->IsPlaying(); ++i) {
        Frames(1);
        EXPECT_FALSE(AnySpecialUp(mode)) << "during the tutorial and the countdown";
    }
    ASSERT_TRUE(mode->IsPlaying());
    // Half of the two-second game is one second, so 1.1 s is past half-time and still before the
    // end.
    Seconds(1.1f);
    EXPECT_TRUE(AnySpecialUp(mode)) << "the half-time window";
}

TEST_F(SnowingModeTest, EmptyListsAreLoggedInsteadOfPickedFrom) {
    struct Case {
        const char* name;
        std::function<void(SnowingMode&)> tune;
        const char* logged;
    };
    const Case cases[] = {
        {"no normal figures", [](SnowingMode& m) { m.normalCharacters.clear(); }, "normal characters"},
        {"no special figures", [](SnowingMode& m) { m.specialCharacters.clear(); }, "special characters"},
        {"no snowman pictures", [](SnowingMode& m) { m.snowmanSprites.clear(); }, "snowman sprites"},
        {"no bosses", [](SnowingMode& m) { m.bossCharacters.clear(); }, "bosses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the mode is made, because a warning may already come while it builds its
        // figures.
        log.Clear();
        MakeMode(c.tune);
        // Raised by hand, since the test throws no ball of its own at a special enemy.
        EventManager::OnKillSpecial.Invoke();
        StartPlay();
        // Long enough to pass the moment, about 2.8 s into play, when a special enemy normally
        // comes up.
        Seconds(4);
        EXPECT_GE(log.Count(Engine::LogLevel::Warning, c.logged), 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
        world->Destroy(mode->GetGameObject()->Parent());
        Frames(1);
    }
}

TEST_F(SnowingModeTest, LeavingAtAnyMomentLeavesNoCallBehind) {
    // Moments after the tutorial tap: demonstration ball in flight, the pause, the countdown,
    // play with the special enemy rising, and with it throwing.
    for (float moment : {0.1f, 1.8f, 3.5f, 7.6f, 12.0f}) {
        SCOPED_TRACE(moment);
        MakeMode();
        TapObject(mode->tutorialBtn->GetGameObject());
        Tap({960, 200});
        Seconds(moment);
        // The reference turns false once the object is destroyed, which a plain pointer could not
        // show.
        Engine::Ref<Engine::GameObject> gone = mode->GetGameObject();
        world->Destroy(mode->GetGameObject()->Parent());
        Frames(1);
        EXPECT_FALSE(gone);
        // Balls may have reached the player before the mode was destroyed, so the count is
        // compared with its value at this point and not with zero.
        int thrown = throwsToPlayer;
        // Time for any delayed call or tween left over from the destroyed mode to fire. It would
        // show as another throw, an endgame or a logged error.
        Seconds(8);
        EXPECT_EQ(throwsToPlayer, thrown);
        EXPECT_TRUE(endgames.empty());
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    }
}

}  // namespace
