/*
 * Runs the game's main scene without a display and checks what the shell does when panels open,
 * modes end, the back button is used or the screen is pressed. Events go in through EventManager
 * or simulated presses, frames advance on the test clock, and results are read from object state,
 * tween values, started sounds and the last analytics string. Ending a mode takes one of two
 * paths: without an item it runs the celebration and then goes home, with an item it opens the
 * gift panel. Two smaller fixtures build their own worlds to test character casting and a single
 * balloon.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/script/ObjectBounds.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/analytics/FirebaseManager.h"
#include "game/characters/CharacterAnimation.h"
#include "game/menus/AdsPanel.h"
#include "game/menus/GiftPanel.h"
#include "game/menus/HomePanel.h"
#include "game/menus/IntroPanel.h"
#include "game/menus/LoadingPanel.h"
#include "game/menus/LosePanel.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/Balloon.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "support/GameWorldFixture.h"
#include "support/MainSceneFixture.h"

namespace {

// The real main scene, headless on the test clock.
class GUIManagerTest : public GameTest::MainSceneTest {
protected:
    Engine::GameObject* Canvas() const { return gui->canvas->GetGameObject(); }
    // A mode's scene object on the canvas, as the home panel creates it, with a finished work
    // ("Icon") to hand over. The shell treats every mode alike, so it is not a real mode: those
    // are tested with their own families.
    Engine::GameObject* MakeMode(const std::string& name) {
        // The "(Clone)" suffix matters: the end-of-mode report for "SnowingMode(Clone)" is
        // expected to read "Hoan_Thanh_Mode_SnowingMode_", so a mode without the suffix would not
        // exercise how the report is built from the object name.
        Engine::GameObject* mode = world->CreateObject(name + "(Clone)", Canvas(), true);
        Engine::GameObject* icon = world->CreateObject("Icon", mode, true);
        icon->SetSizeDelta({360, 310});
        icon->AddComponent<Engine::Image>()->SetSprite(Engine::Sprite::Load("home/icon_decoration"));
        Frames(1);
        return mode;
    }
    // Siblings later in the order are drawn over earlier ones, so the front object is the last
    // child: with 12 children that is index 11. An inactive object fails even when it is last,
    // which lets one check cover both opening and ordering.
    static bool InFront(const Engine::GameObject* go) {
        return go->ActiveSelf() && go->SiblingIndex() == static_cast<int>(go->Parent()->ChildCount()) - 1;
    }
    // Sends the local x axis through the world matrix. The artwork faces left as drawn, so a
    // negative world x means it has been turned round and now faces right.
    static bool FacesRight(const Engine::GameObject* go) { return go->WorldMatrix().MultiplyVector({1, 0, 0}).x < 0; }
    // Holds just the most recent report. When one action sends two reports, the earlier one has to
    // be looked up in the captured log instead.
    std::string LastReport() const { return FirebaseManager::instance->logString; }
};

TEST_F(GUIManagerTest, TheMainSceneSetsEveryReferenceAndShowsOnlyTheIntro) {
    // Loading the scene must leave no warnings or errors, so a reference that fails to resolve
    // with a message shows up here as well as in the null checks below.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0);
    EXPECT_TRUE(gui->canvas && gui->blackPanel && gui->confettiFx1 && gui->confettiFx2 && gui->touchConfettiFx);
    EXPECT_TRUE(gui->balloonZone && gui->pomkoZone && gui->balloonPb.Get());
    EXPECT_TRUE(gui->adsPanel && gui->settingPanel && gui->loadingPanel && gui->introPanel && gui->giftPanel &&
                gui->homePanel && gui->losePanel);
    EXPECT_TRUE(gui->introPanel->GetGameObject()->ActiveSelf());
    // Component is the shared base of the panels, the dimming and the particle effects, which lets
    // one loop check them all and name the offender.
    const std::vector<Engine::Component*> hiddenAtStart = {
        gui->homePanel.Get(),    gui->adsPanel.Get(),    gui->settingPanel.Get(),
        gui->loadingPanel.Get(), gui->giftPanel.Get(),   gui->losePanel.Get(),
        gui->blackPanel.Get(),   gui->confettiFx1.Get(), gui->confettiFx2.Get()};
    for (const Engine::Component* hidden : hiddenAtStart)
        EXPECT_FALSE(hidden->GetGameObject()->ActiveSelf()) << hidden->GetGameObject()->Name();
}

TEST_F(GUIManagerTest, OpenPanelReportsEachPanelUnderItsAnalyticsNameAndBringsItToTheFront) {
    const std::pair<PanelType, const char*> panels[] = {{PanelType::Ads, "AD"},
                                                        {PanelType::Gift, "Gift"},
                                                        {PanelType::Setting, "Cai_dat"},
                                                        {PanelType::Intro, "Intro"},
                                                        {PanelType::Home, "Home"}};
    // Matched by index with the panels array above, so a new entry must go into both at the same
    // position.
    const Engine::GameObject* objects[] = {gui->adsPanel->GetGameObject(), gui->giftPanel->GetGameObject(),
                                           gui->settingPanel->GetGameObject(), gui->introPanel->GetGameObject(),
                                           gui->homePanel->GetGameObject()};
    for (size_t i = 0; i < std::size(panels); ++i) {
        SCOPED_TRACE(panels[i].second);
        gui->OpenPanel(panels[i].first);
        EXPECT_EQ(LastReport(), std::string("Mo_Popup_") + panels[i].second);
        EXPECT_TRUE(InFront(objects[i]));
    }
}

TEST_F(GUIManagerTest, TheLosePanelOpensInFrontWithoutAReportAndOtherTypesDoNothing) {
    // Opening the settings first leaves a known report behind. If the lose panel sent one of its
    // own, the string compared below would change.
    gui->OpenPanel(PanelType::Setting);
    gui->OpenPanel(PanelType::Lose);
    EXPECT_EQ(LastReport(), "Mo_Popup_Cai_dat");
    EXPECT_TRUE(InFront(gui->losePanel->GetGameObject()));

    // The lose panel is last at this point, so any other panel brought to the front would push its
    // index down by one and fail the comparison.
    int before = gui->losePanel->GetGameObject()->SiblingIndex();
    // The value 3 is expected to select no panel: no report, no reordering.
    gui->OpenPanel(static_cast<PanelType>(3));
    EXPECT_EQ(LastReport(), "Mo_Popup_Cai_dat");
    EXPECT_EQ(gui->losePanel->GetGameObject()->SiblingIndex(), before);
}

TEST_F(GUIManagerTest, StartSpeedsUpKeepsTheScreenAwakeAndBuildsTheBalloonsAndCharactersOnce) {
    EXPECT_EQ(world->App().targetFrameRate, 120);
    EXPECT_EQ(world->App().sleepTimeout, Engine::SleepTimeout::NeverSleep);

    ASSERT_EQ(gui->Balloons().size(), 20u);
    Engine::GameObject* zone = gui->balloonZone.Get();
    Engine::Rect area = zone->LocalRect();
    for (const auto& balloon : gui->Balloons()) {
        Engine::GameObject* go = balloon->GetGameObject();
        EXPECT_EQ(go->Parent(), zone);
        EXPECT_FALSE(go->ActiveSelf());
        // A balloon centred at x reaches half its width to either side, so it stays inside the
        // zone while |x| is at most half the difference of the widths. In a zone 1000 wide, a
        // balloon 200 wide may sit up to 400 from the middle.
        EXPECT_LE(std::abs(go->LocalPosition().x), (area.width - go->Size().x) / 2 + 1e-3f);
        // Balloons wait on the lower edge of the zone, the y of its local rectangle.
        EXPECT_FLOAT_EQ(go->LocalPosition().y, area.y);
    }

    // The zone's children are used by position: child 0 is where the characters wait, and child 1
    // holds one mark for each character. Reordering them in the scene breaks this.
    Engine::GameObject* start = gui->pomkoZone->Child(0);
    ASSERT_EQ(gui->CurCharacters().size(), gui->pomkoZone->Child(1)->ChildCount());
    // The set drops duplicates, so equal sizes at the end prove that no template was used twice.
    std::set<std::string> names;
    for (const auto& character : gui->CurCharacters()) {
        EXPECT_EQ(character->GetGameObject()->Parent(), gui->pomkoZone.Get());
        EXPECT_NEAR(character->GetGameObject()->Position().x, start->Position().x, 1e-4f);
        EXPECT_FALSE(character->GetGameObject()->ActiveSelf()) << "hidden until the celebration calls";
        names.insert(character->GetGameObject()->Name());
    }
    EXPECT_EQ(names.size(), gui->CurCharacters().size()) << "as many templates as marks: each once";
}

TEST_F(GUIManagerTest, EndingTheSnowballFightPlaysTheCelebrationAndFiveSecondsLaterGoesHome) {
    Engine::GameObject* mode = MakeMode("SnowingMode");
    // The mode is destroyed during this test. The Ref turns false when that happens, whereas the
    // raw pointer would dangle, so later checks go through the Ref.
    Engine::Ref<Engine::GameObject> modeRef = mode;
    // A null item selects the celebration; passing an item would lead to the gift panel.
    EventManager::OnEndgame.Invoke(mode, true, nullptr);

    EXPECT_EQ(LastReport(), "Hoan_Thanh_Mode_SnowingMode_");
    EXPECT_EQ(gui->CurMode(), mode);
    EXPECT_EQ(Started("voice_pomko_hooray"), 1);
    EXPECT_EQ(Started("sfx_firework"), 0);
    Engine::GameObject* dim = gui->blackPanel->GetGameObject();
    EXPECT_TRUE(dim->ActiveSelf());
    // The dimming has to lie over the mode but is not required to be the frontmost object, since
    // the celebration plays above it.
    EXPECT_GT(dim->SiblingIndex(), mode->SiblingIndex());
    for (auto* fx : {gui->confettiFx1.Get(), gui->confettiFx2.Get()}) {
        EXPECT_TRUE(fx->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(fx->IsEmitting());
    }

    // Half a second in, the fade of the dimming has finished, the balloons are up and the
    // characters are still running towards their marks.
    RunSeconds(0.5);
    EXPECT_NEAR(gui->blackPanel->GetAlpha(), 0.3f, 1e-3f);
    for (const auto& balloon : gui->Balloons()) EXPECT_TRUE(balloon->GetGameObject()->ActiveSelf());
    for (const auto& character : gui->CurCharacters()) {
        EXPECT_TRUE(FacesRight(character->GetGameObject()));
        EXPECT_EQ(character->GetAnimState(), CharacterAnimation::AnimState::Run);
    }

    // Now 2.1 seconds in: each character has reached the mark with its own index and switched from
    // running to its special animation, while the mode still exists behind the dimming.
    RunSeconds(1.6);
    Engine::GameObject* marks = gui->pomkoZone->Child(1);
    for (size_t i = 0; i < gui->CurCharacters().size(); ++i) {
        EXPECT_NEAR(gui->CurCharacters()[i]->GetGameObject()->Position().x, marks->Child(i)->Position().x, 1e-3f);
        EXPECT_EQ(gui->CurCharacters()[i]->GetAnimState(), CharacterAnimation::AnimState::Special);
    }
    EXPECT_TRUE(modeRef);
    EXPECT_FALSE(gui->homePanel->GetGameObject()->ActiveSelf());

    // This brings the total to 5.1 seconds, just past the five second wait, so the mode is gone
    // and home is open but the blend has barely begun.
    RunSeconds(3.0);
    EXPECT_FALSE(modeRef);
    Engine::GameObject* home = gui->homePanel->GetGameObject();
    EXPECT_TRUE(home->ActiveSelf());
    EXPECT_EQ(LastReport(), "Mo_Popup_Home");
    auto* stage = gui->pomkoZone->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(stage, nullptr);
    EXPECT_GT(gui->pomkoZone->SiblingIndex(), home->SiblingIndex()) << "the celebration fades away over home";
    // The loose range from 0.1 to 0.9 catches the fade part way without tying the test to its
    // exact curve.
    EXPECT_LT(stage->GetAlpha(), 0.9f);
    EXPECT_GT(stage->GetAlpha(), 0.1f);
    EXPECT_TRUE(gui->CurCharacters()[0]->GetGameObject()->ActiveSelf());

    // About a tenth of a second of the blend has already run, so waiting its full length again
    // ends safely after it.
    RunSeconds(GUIManager::kBlendHomeSeconds);
    EXPECT_TRUE(InFront(home));
    // The stage must return to full alpha once its characters are hidden and back at the start;
    // otherwise the next celebration would be played invisibly.
    EXPECT_FLOAT_EQ(stage->GetAlpha(), 1);
    for (const auto& character : gui->CurCharacters()) {
        EXPECT_NEAR(character->GetGameObject()->Position().x, gui->pomkoZone->Child(0)->Position().x, 1e-4f);
        EXPECT_FALSE(character->GetGameObject()->ActiveSelf());
    }
    for (const auto& balloon : gui->Balloons()) EXPECT_FALSE(balloon->GetGameObject()->ActiveSelf());
}

TEST_F(GUIManagerTest, AFinishedItemAfterACelebrationDimsAtTheAuthoredAlphaNotTheCelebrations) {
    // Read before any celebration, because the celebration fades the same panel to another alpha.
    float authored = gui->blackPanel->GetAlpha();
    EXPECT_NEAR(authored, gui->FinishedDimAlpha(), 1e-6f);
    EXPECT_GT(authored, 0.6f);
    EventManager::OnEndgame.Invoke(MakeMode("SnowingMode"), true, nullptr);
    RunSeconds(GUIManager::kCelebrationSeconds + GUIManager::kBlendHomeSeconds + 0.1f);
    // The panel keeps the celebration's alpha afterwards. That leftover value is what the next
    // finished item must not inherit.
    EXPECT_NEAR(gui->blackPanel->GetAlpha(), GUIManager::kDimAlpha, 1e-3f);

    Engine::GameObject* mode = MakeMode("SockMode");
    EventManager::OnEndgame.Invoke(mode, true, mode->Find("Icon"));
    EXPECT_NEAR(gui->blackPanel->GetAlpha(), authored, 1e-6f);
    // Checked again after a second, in case a fade left from the celebration were still changing
    // the alpha.
    RunSeconds(1);
    EXPECT_NEAR(gui->blackPanel->GetAlpha(), authored, 1e-6f);
}

TEST_F(GUIManagerTest, OnAnUprightPhoneTheBalloonsRiseFromBelowTheScreenToAboveIt) {
    world->App().screenWidth = 1080;
    world->App().screenHeight = 1920;
    Frames(1);
    // Taken after the frame that follows the resize, so it reflects the upright screen.
    Engine::ScreenMapping screen = Engine::ScreenMapping::Of(*world);
    gui->OnEndgame({});  // the celebration alone, without the end of a mode that tidies it away
    for (const auto& balloon : gui->Balloons()) {
        Engine::GameObject* go = balloon->GetGameObject();
        // Screen y grows downwards, so a rectangle whose top edge is past 1920 lies wholly below
        // the visible area.
        EXPECT_GT(Engine::ObjectBounds::Screen(*go, screen).y, 1920) << "starts below the screen";
        // The canvas is 2560 units high on this screen against 1080 on the 1920 x 1080 one, so
        // each balloon has to climb a further 1480 units.
        EXPECT_NEAR(balloon->extraRise, 2560 - 1080, 1e-2f);
    }
    Engine::GameObject* first = gui->Balloons()[0]->GetGameObject();
    float lowest = first->Position().y, highest = lowest;
    // The limit of 720 frames, twelve seconds at 60 a second, ends the loop even if the balloon is
    // not deactivated.
    for (int i = 0; i < 60 * 12 && first->ActiveSelf(); ++i) {
        Frames(1);
        highest = std::max(highest, first->Position().y);
    }
    Engine::Rect top = Engine::ObjectBounds::Screen(*first, screen);
    EXPECT_LT(top.y + top.height, 0) << "the rise ends above the screen";
    // One world unit is 100 canvas units, so 25.6 is the full 2560 unit height of the canvas; the
    // rise must exceed it because the balloon starts and ends outside the screen.
    EXPECT_GT(highest - lowest, 25.6f);
}

TEST_F(GUIManagerTest, TheCelebrationWaitsOnRealTimeNotOnTheGamesTimeScale) {
    Engine::GameObject* mode = MakeMode("CookingMode");
    Engine::Ref<Engine::GameObject> modeRef = mode;
    // At time scale zero a wait on game time would not end, so reaching home after 5.1 seconds
    // shows that the wait ignores the scale.
    world->GetTime().timeScale = 0;
    EventManager::OnEndgame.Invoke(mode, true, nullptr);
    RunSeconds(5.1);
    EXPECT_FALSE(modeRef);
    EXPECT_TRUE(gui->homePanel->GetGameObject()->ActiveSelf());
}

TEST_F(GUIManagerTest, EndingADecorationModePulsesTheItemInFrontOfTheDimmingAndHandsItToTheGiftPanel) {
    Engine::GameObject* mode = MakeMode("SockMode");
    Engine::GameObject* item = mode->Find("Icon");
    // Position and scale are saved first because the item is about to get a new parent and a
    // running pulse. It must keep its place on screen through the change of parent.
    Engine::Vec3 where = item->Position();
    Engine::Vec3 scale = item->LocalScale();
    EventManager::OnEndgame.Invoke(mode, true, item);

    // Searched in the log because opening the gift panel sends a second report, which has already
    // replaced this one in LastReport.
    EXPECT_TRUE(log.Contains("Hoan_Thanh_Mode_SockMode_"));
    EXPECT_EQ(LastReport(), "Mo_Popup_Gift");
    EXPECT_EQ(Started("sfx_firework"), 1);
    EXPECT_EQ(Started("voice_pomko_hooray"), 0);
    GiftPanel* gift = gui->giftPanel.Get();
    EXPECT_TRUE(InFront(gift->GetGameObject()));
    EXPECT_TRUE(gift->IsPutItem());
    EXPECT_EQ(gift->CurItem(), item);
    EXPECT_EQ(item->Parent(), gift->GetGameObject());
    EXPECT_NEAR(item->Position().x, where.x, 1e-4f);
    EXPECT_NEAR(item->Position().y, where.y, 1e-4f);
    EXPECT_TRUE(gui->blackPanel->GetGameObject()->ActiveSelf());
    // The order from back to front is mode, dimming, gift panel. The item is now a child of the
    // gift panel, which is what lifts it out of the dimming.
    EXPECT_LT(gui->blackPanel->GetGameObject()->SiblingIndex(), gift->GetGameObject()->SiblingIndex());

    ASSERT_TRUE(gui->PunchTween().IsActive());
    // Samples 120 frames and keeps the greatest growth over the original scale. The pulse must be
    // visible, above 0.02, yet add no more than 0.05.
    float largest = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        largest = std::max(largest, item->LocalScale().x - scale.x);
    }
    EXPECT_GT(largest, 0.02f);
    EXPECT_LE(largest, 0.05f + 1e-4f);
    EXPECT_TRUE(gui->PunchTween().IsActive()) << "the pulse repeats without end";
    for (const auto& balloon : gui->Balloons()) EXPECT_FALSE(balloon->GetGameObject()->ActiveSelf());
    // Characters turn to the right when the celebration sends them running, so facing left shows
    // that none was started.
    for (const auto& character : gui->CurCharacters()) EXPECT_FALSE(FacesRight(character->GetGameObject()));
}

TEST_F(GUIManagerTest, BackClicksDestroysTheModeAndOpensHome) {
    Engine::Ref<Engine::GameObject> mode = MakeMode("WreathMode");
    EventManager::OnBackPanel.Invoke(mode.Get());
    // Destruction has taken effect by the end of the next frame, so the Ref is tested after it.
    Frames(1);
    EXPECT_FALSE(mode);
    EXPECT_EQ(Started("sfx_click"), 1);
    EXPECT_EQ(LastReport(), "Mo_Popup_Home");
    EXPECT_TRUE(InFront(gui->homePanel->GetGameObject()));
}

TEST_F(GUIManagerTest, EveryPressOfThePrimaryPointerPlaysTheTapConfettiAtTheFinger) {
    Engine::ParticleSystem* fx = gui->touchConfettiFx.Get();
    auto mapping = Engine::ScreenMapping::Of(*world);
    const Engine::Vec2 points[] = {{300, 200}, {1500, 900}};
    for (Engine::Vec2 at : points) {
        // Emptied before each press, so any particle counted afterwards belongs to that press.
        fx->Clear();
        Press(at, Engine::PointerPhase::Down);
        Engine::Vec3 finger = mapping.ScreenToWorld(at);
        EXPECT_NEAR(fx->GetGameObject()->Position().x, finger.x, 1e-3f);
        EXPECT_NEAR(fx->GetGameObject()->Position().y, finger.y, 1e-3f);
        EXPECT_TRUE(InFront(fx->GetGameObject()));
        EXPECT_GT(fx->ParticleCount(), 0);
        Press(at, Engine::PointerPhase::Up);
    }
    // A new mode becomes the last child of the canvas and covers the effect, so the next press has
    // to bring the effect to the front again.
    MakeMode("BearMode");
    fx->Clear();
    Press(points[0], Engine::PointerPhase::Down);
    EXPECT_TRUE(InFront(fx->GetGameObject())) << "also over a mode";
    EXPECT_GT(fx->ParticleCount(), 0);
    // The finger stays down for the next frame. Particles may die in it, so the count can fall but
    // must not rise.
    int count = fx->ParticleCount();
    Frames(1);
    EXPECT_LE(fx->ParticleCount(), count) << "holding the finger down plays nothing more";
}

TEST_F(GUIManagerTest, ScaleImageFitsThePicturesLongerSideIntoTheBox) {
    Engine::Image* image = gui->giftPanel->picture.Get();
    image->SetSprite(Engine::Sprite::Load("celebration/balloon_red"));  // 200 x 300
    // Height is the longer side: the ratio is 300 / 200 = 1.5, the height becomes 600 and the
    // width 600 / 1.5 = 400.
    gui->ScaleImage(image, 600, 600);
    EXPECT_FLOAT_EQ(image->GetGameObject()->Size().x, 400);
    EXPECT_FLOAT_EQ(image->GetGameObject()->Size().y, 600);
    EXPECT_FLOAT_EQ(gui->ratio, 1.5f);
    image->SetSprite(Engine::Sprite::Load("gift/gift_box_lid_red"));  // 460 x 150
    // Width is the longer side here, so it takes the 600 and the height follows as 600 * 150 /
    // 460, about 195.7.
    gui->ScaleImage(image, 600, 600);
    EXPECT_FLOAT_EQ(image->GetGameObject()->Size().x, 600);
    EXPECT_NEAR(image->GetGameObject()->Size().y, 600 * 150 / 460.0f, 1e-3f);
}

// A GUI manager of its own, with a stage of three marks and two character templates.
class GUIManagerStageTest : public GameTest::GameWorldTest {
protected:
    std::vector<std::string> Cast(uint64_t seed) {
        // The old world is destroyed before the new one is built. Assigning alone would construct
        // the new world while the old one still existed.
        world.reset();
        world = std::make_unique<Engine::World>(Engine::WorldOptions{
            .assetsDir = POMKO_ASSETS_DIR, .dataDir = dataDir.string(), .seed = seed, .logToFile = false});
        // Built in the order the manager relies on: the start as child 0, the marks as child 1.
        Engine::GameObject* zone = world->CreateObject("PomkoZone");
        world->CreateObject("Start", zone)->SetLocalPosition({-20, 0, 0});
        Engine::GameObject* marks = world->CreateObject("Marks", zone);
        for (int i = 0; i < 3; ++i) world->CreateObject("Mark", marks);
        auto* manager = world->CreateObject("GUIManager")->AddComponent<GUIManager>();
        // The fields are filled in before the first frame, since the characters are created from
        // them by the time that frame is over. No balloons are asked for because no balloon
        // template is set.
        manager->pomkoZone = zone;
        manager->characterPbs = {{"Pomko"}, {"Mirra"}};
        manager->totalBalloon = 0;
        Frames(1);
        // Names are copied out as strings, so they outlive the world that the next call destroys.
        std::vector<std::string> names;
        for (const auto& c : manager->CurCharacters()) names.push_back(c->GetGameObject()->Name());
        return names;
    }
};

TEST_F(GUIManagerStageTest, ThreeMarksAndTwoTemplatesUseBothTemplatesBeforeOneRepeats) {
    // Casting is random, so several seeds are tried. Independent picks would give the first two
    // marks the same template about half the time and would pass all six seeds only once in 64.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        auto names = Cast(seed);
        ASSERT_EQ(names.size(), 3u);
        EXPECT_NE(names[0], names[1]);
    }
}

// A balloon on a canvas of its own.
class BalloonTest : public GameTest::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        MakeWorld();
        world->System<Engine::AudioSystem>().OpenSilent();
        Engine::GameObject* canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Engine::Canvas>();
        go = world->Instantiate("Balloon", canvas);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // pointers without checking them.
        ASSERT_NE(go, nullptr);
        balloon = go->GetComponent<Balloon>();
        // The launch is prepared while the balloon is still inactive, then it is activated and
        // given one frame. The relaunch at the end of the popping test keeps the same order.
        balloon->OnAnimation();
        go->SetActive(true);
        Frames(1);
    }
    Engine::GameObject* go = nullptr;
    Balloon* balloon = nullptr;
};

TEST_F(BalloonTest, RisesLinearlyFromTheFloorAndDeactivatesAtTheTop) {
    float seconds = balloon->TweenMove().Duration();
    EXPECT_GE(seconds, Balloon::kRiseMinSeconds);
    EXPECT_LE(seconds, Balloon::kRiseMaxSeconds);
    EXPECT_LE(std::abs(go->LocalPosition().x), Balloon::kSpreadX);
    float x = go->LocalPosition().x;
    EXPECT_TRUE(balloon->ImageBall()->Enabled());

    // At 60 frames a second, 30 frames per second of duration is half the rise.
    Frames(static_cast<int>(seconds * 30));
    float half = go->LocalPosition().y;
    // Each cast may drop part of a frame: a rise of 7.05 seconds is 423 frames, but twice 211 is
    // 422. The two extra frames make up for that.
    Frames(static_cast<int>(seconds * 30) + 2);
    EXPECT_FALSE(go->ActiveSelf());
    float top = go->LocalPosition().y;
    EXPECT_GE(top, Balloon::kRiseMinY);
    EXPECT_LE(top, Balloon::kRiseMaxY);
    // The rise starts at y = 0 and is linear, so half the time gives half the height, with two
    // percent allowed for whole frames.
    EXPECT_NEAR(half, top / 2, top * 0.02f);
    EXPECT_FLOAT_EQ(go->LocalPosition().x, x);
}

TEST_F(BalloonTest, PressingItPopsItAndItGoesOneSecondLater) {
    Engine::Vec2 at = Engine::ObjectBounds::ScreenCentre(*go, Engine::ScreenMapping::Of(*world));
    world->System<Engine::Input>().Push({0, Engine::PointerPhase::Down, at});
    Frames(1);
    // The frame that handles the press stops the rise and hides the picture at once, while the
    // object stays active so that its particles can be seen.
    EXPECT_FALSE(balloon->TweenMove().IsActive());
    EXPECT_FALSE(balloon->ImageBall()->Enabled());
    EXPECT_GT(go->Find("Pop")->GetComponent<Engine::ParticleSystem>()->ParticleCount(), 0);
    const auto& started = world->System<Engine::AudioSystem>().StartedClips();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].source, go->Name());
    EXPECT_EQ(started[0].clip, "sfx_balloon_pop");
    float y = go->LocalPosition().y;

    // The one second delay is 60 frames. After 58 the balloon is still there, at the height where
    // it was popped; two more must remove it.
    Frames(58);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FLOAT_EQ(go->LocalPosition().y, y);
    Frames(2);
    EXPECT_FALSE(go->ActiveSelf());

    balloon->OnAnimation();
    go->SetActive(true);
    EXPECT_TRUE(balloon->ImageBall()->Enabled()) << "a new launch shows the picture again";
}

}  // namespace
