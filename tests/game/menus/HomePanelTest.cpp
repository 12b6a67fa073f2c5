/*
 * Tests the home panel and its table items inside a menu world with a GUI manager, a loading panel
 * and an ad prompt. A table tap travels as an OnClickModeItem event to the home panel, which picks
 * a template, runs the loading panel and ends up with the mode on the canvas and itself hidden.
 * Other tests follow the room's x position through the opening slide, drags and arrow taps. Much
 * depends on elapsed time, so tests wait out the slide or the loading before they look at the
 * result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"  // GiftAnimation.h needs it complete
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/analytics/FirebaseManager.h"
#include "game/characters/CharacterAnimation.h"
#include "game/menus/AdsPanel.h"
#include "game/menus/GiftPanel.h"
#include "game/menus/Guest.h"
#include "game/menus/HomePanel.h"
#include "game/menus/LoadingPanel.h"
#include "game/menus/ModeItem.h"
#include "game/modes/ModeBase.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "support/MenuWorld.h"

namespace {

// The home panel on the canvas with a GUI manager that knows the canvas, the loading panel and
// the ad prompt.
class HomePanelTest : public MenuTest::MenuWorldTest {
protected:
    void SetUp() override {
        MenuWorldTest::SetUp();
        loading = Spawn("LoadingPanel")->GetComponent<LoadingPanel>();
        prompt = Spawn("AdsPanel")->GetComponent<AdsPanel>();
        // The manager's references are filled in by hand. The loading panel and the prompt are in
        // place before the home panel is spawned, and the home panel is registered before the
        // first frame runs.
        gui = world->CreateObject("GUIManager")->AddComponent<GUIManager>();
        gui->canvas = canvas->GetComponent<Engine::Canvas>();
        gui->loadingPanel = loading;
        gui->adsPanel = prompt;
        root = Spawn("HomePanel");
        gui->homePanel = root->GetComponent<HomePanel>();
        home = gui->homePanel.Get();
        ASSERT_NE(home, nullptr);
        Frames(1);
    }
    float RoomX() const { return home->backMoveTrans->Position().x; }
    float EndX() const { return home->endTrans->Position().x; }
    // Reads the button object's own active flag, not whether its parents are active too.
    bool Shown(const Engine::Ref<Engine::Button>& button) const { return button->GetGameObject()->ActiveSelf(); }
    // Builds an event for calling the drag handlers directly, with a position in screen pixels.
    // This lets a test send a drag without its begin, which a simulated finger could not do.
    Engine::PointerEventData At(Engine::Vec2 screen) const {
        Engine::PointerEventData data;
        data.position = screen;
        return data;
    }
    void WaitForTheOpeningSlide() { Seconds(5.1f); }
    // Half a second of fade, then the time the bar needs to fill, then 0.2 s of margin.
    void WaitForTheLoading() { Seconds(0.5f + loading->timeLoading + 0.2f); }
    // The names are those of the spawned copies, so they end in "(Clone)".
    std::vector<std::string> ModesOnTheCanvas() const {
        std::vector<std::string> names;
        for (ModeBase* mode : canvas->GetComponentsInChildren<ModeBase>(true))
            names.push_back(mode->GetGameObject()->Name());
        return names;
    }

    LoadingPanel* loading = nullptr;
    AdsPanel* prompt = nullptr;
    GUIManager* gui = nullptr;
    Engine::GameObject* root = nullptr;
    HomePanel* home = nullptr;
};

TEST_F(HomePanelTest, BuildsOneTablePerPictureInItsSlotAndOneStrollerPerSlot) {
    ASSERT_EQ(home->ModeItems().size(), home->tableSprites.size());
    for (size_t i = 0; i < home->ModeItems().size(); ++i) {
        ModeItem* item = home->ModeItems()[i].Get();
        // The id doubles as the index of the picture and of the slot, so the three lists have to
        // keep the same order.
        EXPECT_EQ(item->id, static_cast<int>(i));
        EXPECT_EQ(item->GetGameObject()->Parent(), home->listTablePos[i].Get());
        EXPECT_EQ(item->tableImg->GetSprite(), home->tableSprites[i]);
    }
    ASSERT_EQ(home->Guests().size(), home->listPos.size());
    for (const auto& guest : home->Guests()) EXPECT_GE(guest->totalPos, 2);
    // There is one template more than there are tables because table 0 chooses between templates 0
    // and 1, which shifts each later table by one.
    EXPECT_EQ(home->modePbs.size(), home->tableSprites.size() + 1);
}

TEST_F(HomePanelTest, DragsAreIgnoredDuringTheOpeningSlide) {
    Seconds(1);
    EXPECT_FALSE(home->CanDrag());
    auto begin = At({960, 540});
    home->OnBeginDrag(begin);
    float x = RoomX();
    auto far = At({0, 540});
    // No time passes between reading x and this call, so the slide itself cannot move the room and
    // a difference could only come from the drag.
    home->OnDrag(far);
    EXPECT_FLOAT_EQ(RoomX(), x);

    WaitForTheOpeningSlide();
    EXPECT_TRUE(home->CanDrag());
    EXPECT_NEAR(RoomX(), EndX(), 1e-3);
    // No new OnBeginDrag comes before this call. The drag still belongs to the one refused during
    // the slide, so being allowed to drag now is not enough to move the room.
    auto stale = At({400, 540});
    home->OnDrag(stale);
    EXPECT_NEAR(RoomX(), EndX(), 1e-3) << "a drag that began during the slide stays ignored";

    // The same begin event at x = 960 is accepted this time. Moving to 660 is 300 pixels to the
    // left, and the room goes left by 300 / 100 = 3 units.
    home->OnBeginDrag(begin);
    auto left = At({660, 540});
    home->OnDrag(left);
    EXPECT_NEAR(RoomX(), EndX() - 3, 1e-3) << "300 pixels of a 1080-pixel screen are 3 world units";
}

TEST_F(HomePanelTest, DraggingBeyondTheEndPinsTheRoomAndHidesPrevUntilItSlidesBack) {
    WaitForTheOpeningSlide();
    EXPECT_FALSE(Shown(home->prevBtn)) << "the slide ends at the end, with nothing more to the left";
    // The finger travels 400 pixels, but the first kDragStart of them do not move the room. The
    // rest converts at 100 pixels to a world unit.
    float moved = (400 - kDragStart) / 100;  // the room follows the finger from where the drag began
    Drag(Screen({0, 300}), Screen({-400, 300}));
    EXPECT_NEAR(RoomX(), EndX() - moved, 1e-3);
    EXPECT_TRUE(Shown(home->prevBtn));
    EXPECT_TRUE(Shown(home->nextBtn));

    // Going back takes (400 - kDragStart) / 100 units and this drag asks for (800 - kDragStart) /
    // 100, which is 4 units too many. The surplus must be cut off at the end position.
    Drag(Screen({0, 300}), Screen({800, 300}));
    EXPECT_NEAR(RoomX(), EndX(), 1e-3);
    EXPECT_FALSE(Shown(home->prevBtn));
    EXPECT_TRUE(Shown(home->nextBtn));

    home->OnNext();
    Seconds(HomePanel::kSlideSeconds + 0.05f);
    EXPECT_NEAR(RoomX(), EndX() - home->TableSpacing(), 1e-3);
    EXPECT_TRUE(Shown(home->prevBtn));
    EXPECT_TRUE(Shown(home->nextBtn));
    float startX = home->startTrans->Position().x;
    // The cap of 20 steps makes a room that never reaches the start fail the check below instead
    // of looping forever. The last step may be shorter than a table spacing, since the room has to
    // stop exactly at the start.
    for (int i = 0; i < 20 && RoomX() > startX; ++i) {
        home->OnNext();
        Seconds(HomePanel::kSlideSeconds + 0.05f);
    }
    EXPECT_FLOAT_EQ(RoomX(), startX);
    EXPECT_FALSE(Shown(home->nextBtn));
}

TEST_F(HomePanelTest, AnArrowSlidesTheRoomByATableSpacingWithAnEaseAndQuickTapsAddUp) {
    WaitForTheOpeningSlide();
    float spacing = home->listTablePos[1]->Position().x - home->listTablePos[0]->Position().x;
    // The spacing must be clearly above zero, or the comparisons with half of it and twice it
    // would prove little.
    ASSERT_GT(spacing, 1);
    EXPECT_FLOAT_EQ(home->TableSpacing(), spacing);
    home->OnNext();
    Frames(2);
    float early = EndX() - RoomX();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, spacing * 0.5f) << "the room eases away, it does not jump";
    // This tap arrives while the first slide is still running. The room must end two full spacings
    // away, so the step counts from the pending target and not from where the room happens to be.
    home->OnNext();
    Seconds(HomePanel::kSlideSeconds + 0.05f);
    EXPECT_NEAR(RoomX(), EndX() - 2 * spacing, 1e-3);
    // Three steps back from two spacings away would overshoot the end by one spacing, so the last
    // one has to be clipped.
    home->OnPrev();
    home->OnPrev();
    home->OnPrev();
    Seconds(HomePanel::kSlideSeconds + 0.05f);
    EXPECT_NEAR(RoomX(), EndX(), 1e-3) << "the limit holds";
    EXPECT_FALSE(Shown(home->prevBtn));
}

TEST_F(HomePanelTest, DuringTheOpeningTourATableTapStartsNothingAndTheTouchEasesTheRoomHome) {
    Seconds(1);
    ASSERT_TRUE(home->Touring());
    float during = RoomX();
    // The room must be well away from its end here, or easing it home would show nothing.
    ASSERT_GT(std::abs(during - EndX()), 1);
    Engine::GameObject* passing = nullptr;
    // Picks the table whose screen x is nearest to 960, the middle of the screen, so that the tap
    // lands on a table that is in view at this point of the tour.
    for (const auto& item : home->ModeItems())
        if (!passing || std::abs(ScreenOf(item->GetGameObject()).x - 960) < std::abs(ScreenOf(passing).x - 960))
            passing = item->GetGameObject();
    Tap(ScreenOf(passing) + Engine::Vec2{0, -60});
    // The touch is used up by ending the tour: no mode is started and the loading panel stays
    // hidden.
    EXPECT_FALSE(home->Touring());
    EXPECT_FALSE(home->IsSpawned());
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
    Seconds(HomePanel::kSettleSeconds + 0.05f);
    EXPECT_NEAR(RoomX(), EndX(), 1e-3);
    EXPECT_TRUE(home->CanDrag());
    // Long enough for a tour that was merely paused to show itself by moving the room again.
    Seconds(5);
    EXPECT_NEAR(RoomX(), EndX(), 1e-3) << "the tour does not come back";

    Tap(ScreenOf(home->ModeItems()[0]->GetGameObject()));
    EXPECT_TRUE(home->IsSpawned()) << "after the tour a table tap starts its mode";
}

TEST_F(HomePanelTest, TheTeacherLaughsAndWavesInTurnWhenTapped) {
    WaitForTheOpeningSlide();
    CharacterAnimation* teacher = home->teacherCharacter.Get();
    ASSERT_NE(teacher, nullptr);
    // A full wave's length passes first, so a wave still playing after the slide cannot get in the
    // way of the tap.
    Seconds(teacher->GetTimeAnimation(CharacterAnimation::AnimState::WaveHand) + 0.1f);
    Tap(ScreenOf(teacher->GetGameObject()) + Engine::Vec2{0, -150});
    EXPECT_EQ(teacher->GetAnimState(), CharacterAnimation::AnimState::Laugh);
    Seconds(teacher->GetTimeAnimation(CharacterAnimation::AnimState::Laugh) + 0.1f);
    Tap(ScreenOf(teacher->GetGameObject()) + Engine::Vec2{0, -150});
    EXPECT_EQ(teacher->GetAnimState(), CharacterAnimation::AnimState::WaveHand);
}

TEST_F(HomePanelTest, TappingTwoTablesQuicklyStartsOnlyTheFirstMode) {
    WaitForTheOpeningSlide();
    Tap(ScreenOf(home->ModeItems()[0]->GetGameObject()));
    // The second request is raised as an event instead of a tap, so it reaches the home panel
    // whatever the loading panel covers. Table 1 would bring HangMockMode; finding a single mode
    // from table 0 shows that the request was dropped.
    EventManager::OnClickModeItem.Invoke(1);
    EXPECT_TRUE(loading->GetGameObject()->ActiveSelf());
    WaitForTheLoading();
    std::vector<std::string> modes = ModesOnTheCanvas();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_TRUE(modes[0] == "SockMode(Clone)" || modes[0] == "GlovesMode(Clone)") << modes[0];
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
}

TEST_F(HomePanelTest, TableZeroStartsEitherOfTheFirstTwoTemplatesAndTableIStartsTemplateIPlusOne) {
    std::set<int> picks;
    // The pick is random, so several seeds are tried and the results gathered in a set. Both 0 and
    // 1 must turn up and no other index may.
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        world->GetRandom().Seed(seed);
        picks.insert(home->PickTemplate(0));
    }
    EXPECT_EQ(picks, (std::set<int>{0, 1}));

    // The analytics manager without its services: it keeps the name of the event it sends.
    Engine::GameObject* analyticsHost = world->CreateObject("FirebaseManager");
    // The host is switched off before the component is added, so the manager is never attached to
    // an active object.
    analyticsHost->SetActive(false);
    FirebaseManager::instance = analyticsHost->AddComponent<FirebaseManager>();
    struct Case {
        int table;
        const char* mode;
        const char* event;
    };
    // Table 1 uses template 2, table 3 template 4 and table 5 template 6. The expected event
    // contains the mode's name without the "(Clone)" ending.
    for (Case c : {Case{1, "HangMockMode(Clone)", "Bat_dau_choi_HangMockMode_"},
                   Case{3, "WreathMode(Clone)", "Bat_dau_choi_WreathMode_"},
                   Case{5, "CookingMode(Clone)", "Bat_dau_choi_CookingMode_"}}) {
        // Starting a mode hides the home panel, so it has to be shown again for the next case.
        root->SetActive(true);
        home->GetClickModeItem(c.table);
        WaitForTheLoading();
        EXPECT_EQ(ModesOnTheCanvas(), std::vector<std::string>{c.mode}) << "table " << c.table;
        EXPECT_EQ(FirebaseManager::instance->logString, c.event);
        EXPECT_EQ(canvas->Find(c.mode)->Parent(), canvas);
        // The mode of this case must be gone before the next one, since ModesOnTheCanvas is
        // expected to return a single name.
        world->Destroy(canvas->Find(c.mode));
        Frames(1);
    }
}

TEST_F(HomePanelTest, ATableWithoutATemplateKeepsHomeShownAndTheNextTapStillWorks) {
    // Templates 0 to 4 remain. Table 5 asks for index 6, which is past the end, while table 2 asks
    // for index 3 and still gets its mode. The failed start must also release the block against
    // double taps, or the second request would be ignored.
    home->modePbs.resize(5);  // tables 4 and 5 have lost their templates
    home->GetClickModeItem(5);
    WaitForTheLoading();
    EXPECT_TRUE(ModesOnTheCanvas().empty());
    EXPECT_TRUE(root->ActiveSelf());
    home->GetClickModeItem(2);
    WaitForTheLoading();
    EXPECT_EQ(ModesOnTheCanvas(), std::vector<std::string>{"BearMode(Clone)"});
}

TEST_F(HomePanelTest, TheGiftPromptOpensAStickerGiftOnlyWhileHomeIsShown) {
    Engine::GameObject* giftRoot = world->CreateObject("GiftPanel", canvas, true);
    giftRoot->SetActive(false);
    auto* gift = giftRoot->AddComponent<GiftPanel>();
    gift->picture = world->CreateObject("Picture", giftRoot, true)->AddComponent<Engine::Image>();
    gui->giftPanel = gift;
    WaitForTheOpeningSlide();

    Tap(ScreenOf(home->giftBtn->GetGameObject()));
    EXPECT_TRUE(prompt->GetGameObject()->ActiveSelf());
    // The id -1 marks the gift, unlike the table ids that start at 0. Confirming sends it back
    // through OnWatchAds, and the home panel answers by opening the gift panel.
    EXPECT_EQ(prompt->CurIdx(), -1);
    EXPECT_EQ(prompt->picture->GetSprite(), home->giftSprite);
    EXPECT_EQ(prompt->picture->GetColor(), Engine::Color::White());
    prompt->confirmBtn->onClick.Invoke();
    EXPECT_TRUE(giftRoot->ActiveSelf());
    EXPECT_NE(gift->picture->GetSprite(), nullptr) << "a sticker";

    giftRoot->SetActive(false);
    root->SetActive(false);
    // The event is raised directly because the prompt is already closed. With the home panel
    // inactive, nothing may open the gift.
    EventManager::OnWatchAds.Invoke(-1);
    EXPECT_FALSE(giftRoot->ActiveSelf()) << "a hidden home panel does not hear the prompt";
}

class ModeItemTest : public MenuTest::MenuWorldTest {};

TEST_F(ModeItemTest, ShowsItsPicturesAtNativeSizeBobsTheIconAndReportsItsIdWhenTapped) {
    Engine::GameObject* table = Spawn("ModeItem");
    auto* item = table->GetComponent<ModeItem>();
    ASSERT_NE(item, nullptr);
    auto tableSprite = Engine::Sprite::Load("home/table_bear");
    item->AssignItem(4, tableSprite, Engine::Sprite::Load("home/icon_bear"));
    EXPECT_EQ(item->tableImg->GetGameObject()->Size(), tableSprite->NativeSize());
    EXPECT_EQ(item->iconImg->GetGameObject()->Size(), Engine::Vec2(360, 310));
    Engine::GameObject* icon = item->iconImg->GetGameObject();
    // The resting height is read before time advances. The icon is 100 units higher after one
    // second and back after two, so a full bob takes two seconds.
    float restY = icon->LocalPosition().y;
    Seconds(1);
    EXPECT_NEAR(icon->LocalPosition().y, restY + 100, 1);
    Seconds(1);
    EXPECT_NEAR(icon->LocalPosition().y, restY, 1);

    std::vector<int> tapped;
    EventManager::OnClickModeItem.Add(this, [&tapped](int id) { tapped.push_back(id); });
    Tap(ScreenOf(item->tableImg->GetGameObject()));
    EventManager::OnClickModeItem.Remove(this);
    EXPECT_EQ(tapped, std::vector<int>{4});
}

}  // namespace
