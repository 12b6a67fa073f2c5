// The shell as a child meets it: the home room's arrows and opening tour, the home gift while
// the friends stroll, the gift prompt and the settings on every screen shape, and the end of a
// decoration finished after a celebration.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "game/characters/TutorialManager.h"
#include "game/menus/SettingPanel.h"
#include "support/WholeGame.h"

namespace {

// Checks the home room, its prompts and the ending of a decoration on screens of very different
// shape. The helpers turn objects into screen rectangles and centres, so a test can tell whether a
// child could see and reach a button before tapping it. Room movement is read from one x
// coordinate and compared with the two resting ends. Most waits are built from the panels' own
// timing constants, so they follow when those change. PlayToHome leaves the room at rest at its
// end position, and the tests that measure slides rely on that.
class ShellWholeTest : public WholeGame::WholeGameTest {
protected:
    HomePanel* Home() const { return gui->homePanel.Get(); }
    // The room rests at endTrans after the tour. The next arrow lowers this x towards startTrans,
    // the prev arrow raises it again.
    float RoomX() const { return Home()->backMoveTrans->Position().x; }
    Engine::Rect OnScreen(const Engine::GameObject* go) const {
        return Engine::ObjectBounds::Screen(*go, Engine::ScreenMapping::Of(*world));
    }
    // The whole rectangle must fit, with half a pixel of slack for rounding: on a screen 1080 wide
    // a right edge at 1080.4 passes and one at 1080.6 fails.
    bool Inside(const Engine::GameObject* go) const {
        Engine::Rect r = OnScreen(go);
        return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= GetParam().width + 0.5f &&
               r.y + r.height <= GetParam().height + 0.5f;
    }
    // Weaker than Inside: an object partly cut off still counts as long as its middle, where a tap
    // lands, is on the screen.
    bool CentreOnScreen(const Engine::GameObject* go) const {
        Engine::Vec2 c = CentreOf(go);
        return c.x > 0 && c.x < GetParam().width && c.y > 0 && c.y < GetParam().height;
    }
    // Fails with the button's name when its centre is off the screen. A failed ASSERT leaves only
    // this helper, so the calling test runs on with the failure recorded.
    void TapButton(const Engine::Ref<Engine::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(CentreOnScreen(button->GetGameObject())) << button->GetGameObject()->Name();
        Tap(button->GetGameObject());
    }
};

TEST_P(ShellWholeTest, TheArrowsSlideTheRoomOneTableAtATimeWithAClick) {
    StartGame();
    PlayToHome();
    float spacing = Home()->TableSpacing();
    // Also keeps the division by spacing below away from zero.
    ASSERT_GT(spacing, 5);
    float start = Home()->startTrans->Position().x, end = Home()->endTrans->Position().x;
    ASSERT_NEAR(RoomX(), end, 1e-3);
    // The way to the home panel has already clicked, so only the increase from here is compared.
    int clicks = Started("sfx_click");

    TapButton(Home()->nextBtn);
    // Caught early in the slide, the room must lie strictly between its old and new place; a jump
    // would fail one of the two checks.
    RunSeconds(0.05);
    EXPECT_GT(RoomX(), end - spacing) << "the room eases along";
    EXPECT_LT(RoomX(), end);
    RunSeconds(HomePanel::kSlideSeconds);
    EXPECT_NEAR(RoomX(), end - spacing, 1e-3);
    EXPECT_EQ(Started("sfx_click"), clicks + 1);

    // Counts the tap already made above. The limit of 20 ends the loop if the next arrow never
    // hides.
    int taps = 1;
    while (Shown(Home()->nextBtn.Get()) && taps < 20) {
        TapButton(Home()->nextBtn);
        RunSeconds(HomePanel::kSlideSeconds + 0.05);
        ++taps;
    }
    EXPECT_NEAR(RoomX(), start, 1e-3);
    // The last slide may be shorter than a full spacing, hence the rounding up: a distance of 24
    // with spacing 10 gives 2.4 and so 3 taps. The small subtraction keeps a ratio such as 2.0001
    // at 2 instead of 3.
    EXPECT_EQ(taps, static_cast<int>(std::ceil((end - start) / spacing - 1e-3))) << "one end to the other";
    EXPECT_TRUE(Shown(Home()->prevBtn.Get()));
    TapButton(Home()->prevBtn);
    RunSeconds(HomePanel::kSlideSeconds + 0.05);
    EXPECT_NEAR(RoomX(), start + spacing, 1e-3);
    EXPECT_TRUE(Shown(Home()->nextBtn.Get()));
}

TEST_P(ShellWholeTest, TableTapsDuringTheOpeningTourStartNothingAndEndTheTour) {
    StartGame();
    // Goes home step by step instead of through PlayToHome, which would return with the room
    // already at rest and the tour over.
    Tap(gui->introPanel->playBtn->GetGameObject());
    RunSeconds(0.5 + gui->loadingPanel->timeLoading + 0.1 + 1);
    ASSERT_TRUE(Shown(Home()));
    ASSERT_TRUE(Home()->Touring());
    Engine::GameObject* passing = nullptr;
    // Which tables are in view depends on the screen shape and the moment, so the target is looked
    // up; with several in view the last one found is tapped.
    for (const auto& item : Home()->ModeItems())
        if (CentreOnScreen(item->GetGameObject())) passing = item->GetGameObject();
    ASSERT_NE(passing, nullptr) << "some table is passing by";
    Tap(passing);
    EXPECT_FALSE(Home()->Touring());
    // Long enough for the room to settle and for a full loading time to pass, so a game started by
    // the tap would show in the checks below.
    RunSeconds(HomePanel::kSettleSeconds + 0.5 + gui->loadingPanel->timeLoading);
    EXPECT_NEAR(RoomX(), Home()->endTrans->Position().x, 1e-3) << "the room eased to its resting place";
    EXPECT_FALSE(Shown(gui->loadingPanel.Get()));
    EXPECT_EQ(world->FindObjectOfType<ModeBase>(), nullptr);
    for (const auto& event : Events()) EXPECT_NE(event.rfind("Bat_dau_choi_", 0), 0u) << event;
    EXPECT_TRUE(Shown(Home()));

    Engine::GameObject* mode = StartTable(TableIds().front());
    EXPECT_NE(mode, nullptr) << "after the tour a table starts its game";
}

TEST_P(ShellWholeTest, TheHomeGiftAnswersEveryTapWhileTheFriendsStroll) {
    StartGame();
    PlayToHome();
    Engine::GameObject* gift = Home()->katBtn->GetGameObject();
    // On some screen shapes the gift may lie outside the resting view; one step of the room must
    // then bring it in.
    if (!CentreOnScreen(gift)) {
        TapButton(Home()->nextBtn);
        RunSeconds(HomePanel::kSlideSeconds + 0.05);
    }
    ASSERT_TRUE(CentreOnScreen(gift));
    // The 40 rounds wait 0.75 seconds each, so the taps are spread over at least 30 seconds of
    // strolling.
    int answered = 0, samples = 0;
    for (; samples < 40; ++samples) {
        Tap(gift);
        RunSeconds(0.5);
        if (Shown(gui->adsPanel.Get())) {
            ++answered;
            TapButton(gui->adsPanel->cancelBtn);
        }
        RunSeconds(0.25);
        // The prompt must be closed before the next round, or an old one would be counted as a new
        // answer.
        ASSERT_FALSE(Shown(gui->adsPanel.Get()));
        ASSERT_EQ(world->FindObjectOfType<ModeBase>(), nullptr) << "no tap fell through to a table";
    }
    EXPECT_EQ(answered, samples);
}

TEST_P(ShellWholeTest, TheGiftPromptTheStickerGiftAndTheSettingsCanBeUsedOnEveryScreen) {
    StartGame();
    PlayToHome();
    for (const auto& button : {Home()->backBtn, Home()->settingBtn, Home()->giftBtn})
        EXPECT_TRUE(Inside(button->GetGameObject())) << button->GetGameObject()->Name();

    TapButton(Home()->giftBtn);
    RunSeconds(0.7);
    AdsPanel* prompt = gui->adsPanel.Get();
    ASSERT_TRUE(Shown(prompt));
    EXPECT_TRUE(Inside(prompt->background->GetGameObject()));
    for (const auto& button : {prompt->cancelBtn, prompt->confirmBtn, prompt->backBtn})
        EXPECT_TRUE(Inside(button->GetGameObject())) << button->GetGameObject()->Name();
    Tap(prompt->picture->GetGameObject());  // the big picture does what the tick does
    RunSeconds(0.2);
    EXPECT_FALSE(Shown(prompt));
    GiftPanel* gift = gui->giftPanel.Get();
    ASSERT_TRUE(Shown(gift));
    Tap(CentreOf(gift->GetGameObject()));
    RunSeconds(GiftAnimation::kRevealLead + GiftPanel::kRevealSeconds + 2);
    Tap(CentreOf(gift->GetGameObject()));
    RunSeconds(0.2);
    EXPECT_FALSE(Shown(gift));

    TapButton(Home()->settingBtn);
    RunSeconds(0.7);
    SettingPanel* settings = gui->settingPanel.Get();
    ASSERT_TRUE(Shown(settings));
    for (const auto& button : {settings->musicBtn, settings->soundBtn, settings->backBtn})
        EXPECT_TRUE(Inside(button->GetGameObject())) << button->GetGameObject()->Name();
    TapButton(settings->backBtn);
    RunSeconds(0.2);
    EXPECT_FALSE(Shown(settings));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_P(ShellWholeTest, ADecorationFinishedAfterACelebrationDimsAsAuthoredAndTheHandShowsTheTap) {
    StartGame();
    PlayToHome();
    // Read before the celebration, which leaves the black panel at kDimAlpha; the second ending
    // must bring this value back.
    float authored = gui->FinishedDimAlpha();
    Engine::Ref<Engine::GameObject> fight = StartTable(4);
    ASSERT_TRUE(fight);
    // Ends the fight without playing it. Finish without an object leads to the celebration, while
    // the later call that passes a finished work leads to the gift box.
    fight->GetComponent<ModeBase>()->Finish();
    RunSeconds(GUIManager::kCelebrationSeconds + GUIManager::kBlendHomeSeconds + 0.2);
    ASSERT_FALSE(fight);
    ASSERT_TRUE(Shown(Home()));
    EXPECT_NEAR(gui->blackPanel->GetAlpha(), GUIManager::kDimAlpha, 1e-3);

    Engine::Ref<Engine::GameObject> sock = StartTable(0);
    ASSERT_TRUE(sock);
    // A plain picture of 500 by 600 serves as the finished work, so no decoration steps have to be
    // played.
    Engine::GameObject* work = world->CreateObject("FinishedWork", sock.Get(), true);
    work->SetSizeDelta({500, 600});
    work->AddComponent<Engine::Image>()->SetSprite(Engine::Sprite::Load("home/icon_decoration"));
    sock->GetComponent<ModeBase>()->Finish(work);
    RunSeconds(0.5);
    EXPECT_NEAR(gui->blackPanel->GetAlpha(), authored, 1e-4);
    Engine::GameObject* hand = Brix::Tutorial::TutorialManager::Instance()->PointerTrans();
    // The hand is expected only after noReactTime without a touch, so no tap may be added between
    // Finish and this check.
    RunSeconds(Brix::Tutorial::TutorialManager::Instance()->noReactTime);
    EXPECT_TRUE(hand->ActiveInHierarchy()) << "the hand shows the tap the dim screen waits for";

    Tap(Engine::Vec2{GetParam().width * 0.5f, GetParam().height * 0.8f});
    RunSeconds(GiftPanel::kShrinkSeconds + 1.5 + 2 + GiftAnimation::kCloseWait);
    EXPECT_FALSE(sock);
    EXPECT_TRUE(Shown(Home()));
    EXPECT_FALSE(hand->ActiveInHierarchy());
}

// Lists its own shapes: 16:9, 4:3 and 21:9 in landscape, and 9:16 in portrait, where the width is
// scarcest.
INSTANTIATE_TEST_SUITE_P(Screens, ShellWholeTest,
                         ::testing::Values(WholeGame::Screen{1920, 1080}, WholeGame::Screen{1440, 1080},
                                           WholeGame::Screen{2520, 1080}, WholeGame::Screen{1080, 1920}),
                         WholeGame::ScreenName);

}  // namespace
