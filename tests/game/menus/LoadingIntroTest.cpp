/*
 * Tests the loading panel's timed sequence and the title screen that uses it. Open fades the
 * backdrop in, runs a first action, fills the bar, runs a second action and then hides and resets
 * the panel. The title test presses play and checks that the two actions hide the title and open
 * the home panel at those moments. Waits are chosen to fall just before or just after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/characters/CharacterAnimation.h"
#include "game/menus/HomePanel.h"
#include "game/menus/IntroPanel.h"
#include "game/menus/LoadingPanel.h"
#include "game/shell/GUIManager.h"
#include "support/MenuWorld.h"

namespace {

class LoadingPanelTest : public MenuTest::MenuWorldTest {
protected:
    void SetUp() override {
        MenuWorldTest::SetUp();
        root = Spawn("LoadingPanel");
        // This panel is created after the loading panel and so lies in front of it. Without it the
        // check for the last sibling index would pass even if Open did not move the panel.
        world->CreateObject("AnotherPanel", canvas, true);
        Frames(1);
        loading = root->GetComponent<LoadingPanel>();
        ASSERT_NE(loading, nullptr);
    }
    // What the panel shows at this moment, for the log.
    std::string State(const char* what) const {
        // The casts cut off decimals, so an alpha of 0.999 would be logged as 99. An expected 100
        // thus means that the fade or the bar has really finished.
        return std::string(what) + (root->ActiveSelf() ? " shown" : " hidden") +
               " alpha=" + std::to_string(static_cast<int>(loading->backgroundImg->GetAlpha() * 100)) +
               " fill=" + std::to_string(static_cast<int>(loading->loadingImg->FillAmount() * 100));
    }

    Engine::GameObject* root = nullptr;
    LoadingPanel* loading = nullptr;
};

TEST_F(LoadingPanelTest, RunsAction1AfterTheFadeAndAction2BeforeItHidesItself) {
    EXPECT_FALSE(root->ActiveSelf()) << "hidden when created";
    Engine::Vec2 start = loading->StartPos();
    std::vector<std::string> log;
    loading->Open([&] { log.push_back(State("action1")); }, [&] { log.push_back(State("action2")); });
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(root->SiblingIndex(), static_cast<int>(canvas->ChildCount()) - 1) << "in front of every panel";

    // The two waits enclose the end of the half-second fade: nothing has run at 0.4 s, and the
    // first action has run by 0.6 s. It logs the state from inside the call, which proves that the
    // bar was still empty then.
    Seconds(0.4f);
    EXPECT_TRUE(log.empty());
    Seconds(0.2f);
    EXPECT_EQ(log, std::vector<std::string>{"action1 shown alpha=100 fill=0"});
    Seconds(loading->timeLoading / 2);
    EXPECT_GT(loading->pomkoImg->Position().x, start.x) << "the hero travels with the bar";
    // In total timeLoading + 0.7 s have passed, 0.2 s more than fade and bar need. The second
    // action must have seen the panel still shown and full, and the reset must have followed it.
    Seconds(loading->timeLoading / 2 + 0.1f);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "action2 shown alpha=100 fill=100");
    EXPECT_EQ(State("after"), "after hidden alpha=0 fill=0");
    EXPECT_EQ(loading->pomkoImg->Position().XY(), start);
}

TEST_F(LoadingPanelTest, IsReadyForTheNextPassOnceItHasHiddenItself) {
    int done = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // A null first action is allowed and is simply skipped. The second pass opens the panel
        // without any preparation, so the first one has to leave it fully reset.
        loading->Open(nullptr, [&] { ++done; });
        Seconds(0.5f + loading->timeLoading + 0.1f);
        EXPECT_EQ(done, pass + 1);
        EXPECT_FALSE(root->ActiveSelf());
    }
}

class IntroPanelTest : public MenuTest::MenuWorldTest {};

TEST_F(IntroPanelTest, ShowingItAgainRunsHeroAndLogoInWithoutASecondWobble) {
    Engine::GameObject* root = Spawn("IntroPanel");
    auto* intro = root->GetComponent<IntroPanel>();
    ASSERT_NE(intro, nullptr);
    Engine::GameObject* hero = intro->pomko->GetGameObject();
    Engine::GameObject* logo = intro->logoImg->GetGameObject();
    float heroStart = intro->startTrans->Position().x, heroEnd = intro->endTrans->Position().x;
    float logoStart = intro->startLogoTrans->Position().y, logoEnd = intro->endLogoTrans->Position().y;
    EXPECT_FLOAT_EQ(hero->Position().x, heroStart);
    EXPECT_FLOAT_EQ(logo->Position().y, logoStart);

    Seconds(1.1f);
    // The run-in is over within 1.1 s, and the hero's end lies to the left of its start, as the
    // checks halfway through the second run show.
    EXPECT_NEAR(hero->Position().x, heroEnd, 1e-3);
    EXPECT_NEAR(logo->Position().y, logoEnd, 1e-3);
    EXPECT_EQ(intro->pomko->GetAnimState(), CharacterAnimation::AnimState::Special);
    EXPECT_EQ(intro->WobbleStarts(), 1);
    EXPECT_TRUE(intro->ScaleTween().IsActive());

    // Hiding puts hero and logo back at once, with no frame in between, so the panel cannot flash
    // its end pose when it is shown again.
    root->SetActive(false);
    EXPECT_FLOAT_EQ(hero->Position().x, heroStart);
    EXPECT_FLOAT_EQ(logo->Position().y, logoStart);
    Seconds(1);
    root->SetActive(true);
    Seconds(0.5f);
    EXPECT_LT(hero->Position().x, heroStart);
    EXPECT_GT(hero->Position().x, heroEnd);
    Seconds(0.6f);
    EXPECT_NEAR(hero->Position().x, heroEnd, 1e-3);
    EXPECT_NEAR(logo->Position().y, logoEnd, 1e-3);
    // Keeps the handle of the current cycle for comparison. The start count alone would also stay
    // at 1 if the wobble had died; a different handle later shows that it went on to another
    // cycle.
    Engine::Tween cycle = intro->ScaleTween();
    Seconds(2.6f);
    EXPECT_EQ(intro->WobbleStarts(), 1);
    EXPECT_NE(intro->ScaleTween(), cycle) << "the first wobble goes on with its next cycle";
}

TEST_F(IntroPanelTest, PlayFadesTheLoadingInOverTheTitleThenHidesItAndOpensHomeWhenTheBarIsFull) {
    Engine::GameObject* root = Spawn("IntroPanel");
    auto* loading = Spawn("LoadingPanel")->GetComponent<LoadingPanel>();
    Engine::GameObject* homeRoot = world->CreateObject("HomePanel", canvas, true);
    // The home object is inactive before it gets its component, and it has no contents, because
    // the test looks only at whether it is switched on.
    homeRoot->SetActive(false);
    auto* gui = world->CreateObject("GUIManager")->AddComponent<GUIManager>();
    gui->loadingPanel = loading;
    gui->homePanel = homeRoot->AddComponent<HomePanel>();
    Frames(1);

    root->GetComponent<IntroPanel>()->playBtn->onClick.Invoke();
    EXPECT_TRUE(root->ActiveSelf()) << "the title stays under the loading backdrop while it fades in";
    EXPECT_TRUE(loading->GetGameObject()->ActiveSelf());
    EXPECT_GT(loading->GetGameObject()->SiblingIndex(), root->SiblingIndex());
    Seconds(0.55f);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_NEAR(loading->backgroundImg->GetAlpha(), 1, 1e-4f);
    // Brings the time since the tap to timeLoading + 0.4 s, which is 0.1 s before the bar is full.
    // The next wait ends 0.1 s after it, so home has to open between the two.
    Seconds(loading->timeLoading - 0.15f);
    EXPECT_FALSE(homeRoot->ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(homeRoot->ActiveSelf());
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
}

}  // namespace
