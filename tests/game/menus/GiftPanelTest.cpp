/*
 * Plays through the gift panel in the main scene along its two paths. In the first, a tap opens
 * the box, the picture grows out of it and a second tap closes the panel. In the second, the end
 * of a decoration game brings the finished work, and a press shrinks it, puts it in the box and
 * leads back home. GiftPanel runs the sequence while GiftAnimation supplies the box's states and
 * clip lengths, so timings here are derived from its values and the panel's constants. Input
 * locking through CanClick is checked along both paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/analytics/FirebaseManager.h"
#include "game/characters/TutorialManager.h"
#include "game/menus/GiftAnimation.h"
#include "game/menus/GiftPanel.h"
#include "game/menus/HomePanel.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "game/shell/StickerDataSO.h"
#include "support/MainSceneFixture.h"

namespace {

using BoxState = GiftAnimation::AnimState;

// The gift panel of the real main scene, headless on the test clock.
class GiftPanelTest : public GameTest::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so this check is needed
        // before gui is used.
        if (HasFatalFailure()) return;
        gift = gui->giftPanel.Get();
        box = gift->GiftAnim();
        ASSERT_NE(box, nullptr);
        // The event is static and the handler captures this fixture. TearDown must remove it, or a
        // later test would call into a destroyed object.
        EventManager::OnCompleteOpenGift.Add(this, [this](bool atHome) {
            ++giftsClosed;
            closedAtHome = atHome;
        });
    }
    void TearDown() override {
        EventManager::OnCompleteOpenGift.Remove(this);
        MainSceneTest::TearDown();
    }

    // The picture is assigned before the panel opens, so the opening already works with it. The
    // extra frame lets the panel settle before the test looks at it.
    void OpenWith(const std::string& sprite) {
        gift->AssignItem(Engine::Sprite::Load(sprite), false, -1);
        gui->OpenPanel(PanelType::Gift);
        Frames(1);
    }
    // At the screen's centre unless said otherwise.
    void Press(Engine::PointerPhase phase, Engine::Vec2 at = {960, 540}) { MainSceneTest::Press(at, phase); }
    void Tap() { MainSceneTest::Tap({960, 540}); }
    Engine::GameObject* Picture() const { return gift->picture->GetGameObject(); }
    // A decoration mode's scene object on the canvas with its finished work ("Icon"); the gift
    // panel treats every mode alike, so it is not a real mode.
    Engine::GameObject* MakeMode() {
        // The name of the child matters as well as its place: the tests look it up as "Icon" and
        // hand it over as the finished work.
        Engine::GameObject* mode = world->CreateObject("SockMode(Clone)", gui->canvas->GetGameObject(), true);
        Engine::GameObject* icon = world->CreateObject("Icon", mode, true);
        icon->SetSizeDelta({360, 310});
        icon->AddComponent<Engine::Image>()->SetSprite(Engine::Sprite::Load("home/icon_decoration"));
        return mode;
    }
    static bool Shown(const Engine::Ref<Engine::ParticleSystem>& fx) { return fx->GetGameObject()->ActiveSelf(); }
    // A skeleton without a skin set reports "default", so a box whose skin was never drawn would
    // fail the check against skinList.
    std::string Skin() const {
        const Engine::Skin* skin = box->SkeletonAnim()->GetSkeleton().GetSkin();
        return skin ? skin->Name() : "default";
    }

    GiftPanel* gift = nullptr;
    GiftAnimation* box = nullptr;
    int giftsClosed = 0;
    // Starts as true so that a false seen later must have come from the event.
    bool closedAtHome = true;
};

TEST_F(GiftPanelTest, TheFirstTapOpensTheBoxAndTheRevealIgnoresTapsUntilThePictureHasGrown) {
    OpenWith("celebration/balloon_red");  // 200 x 300
    // The picture is fitted to a height of 600 with its proportions kept: 200 x 300 doubles to 400
    // x 600. Its scale stays zero until the reveal.
    EXPECT_FLOAT_EQ(Picture()->Size().y, 600);
    EXPECT_FLOAT_EQ(Picture()->Size().x, 400);
    EXPECT_EQ(Picture()->LocalScale().x, 0);
    EXPECT_TRUE(box->GetGameObject()->ActiveSelf());
    EXPECT_EQ(box->GetAnimState(), BoxState::Idle);

    Tap();
    EXPECT_EQ(gift->CountOpen(), 1);
    EXPECT_FALSE(gift->CanClick());
    EXPECT_EQ(box->GetAnimState(), BoxState::Open);
    EXPECT_EQ(Started("sfx_click"), 1);

    // The reveal begins kRevealLead before the opening clip ends. The two checks fall 0.1 s before
    // that moment and 0.05 s after it.
    float lead = box->GetTimeAnimation(BoxState::Open) - GiftAnimation::kRevealLead;
    RunSeconds(lead - 0.1);
    EXPECT_EQ(Started("sfx_lighting"), 0);
    EXPECT_FALSE(Shown(gift->starExploreFx));
    RunSeconds(0.15);
    EXPECT_EQ(Started("sfx_lighting"), 1);
    EXPECT_TRUE(Shown(gift->starExploreFx));
    EXPECT_TRUE(gift->starExploreFx->IsPlaying());

    // A tap during growth must be swallowed whole: no count, no click sound, no closing.
    Tap();  // while the picture grows
    EXPECT_EQ(gift->CountOpen(), 1);
    EXPECT_TRUE(gift->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Started("sfx_click"), 1);

    // By now the opened box has been hidden and put back to idle, while the firework is still to
    // come.
    RunSeconds(0.5);
    EXPECT_FALSE(box->GetGameObject()->ActiveSelf());
    EXPECT_EQ(box->GetAnimState(), BoxState::Idle);
    EXPECT_EQ(Started("sfx_firework"), 0);
    RunSeconds(0.5);
    EXPECT_EQ(Started("sfx_firework"), 1);
    // Sounds start on frame boundaries, so the gap may be off by about a frame; the tolerance is
    // one and a half.
    EXPECT_NEAR(StartTime("sfx_firework") - StartTime("sfx_lighting"), GiftPanel::kFireworkDelay, 1.5 / 60);
    EXPECT_TRUE(Shown(gift->rainbowFx));
    EXPECT_TRUE(gift->starUpFx1->IsPlaying());
    EXPECT_TRUE(gift->starUpFx2->IsPlaying());

    // Steps frame by frame to catch the moment taps are accepted again. The limit of 120 frames
    // keeps a lock that never lifts from hanging the test.
    for (int i = 0; i < 120 && !gift->CanClick(); ++i) Frames(1);
    EXPECT_NEAR(world->GetTime().unscaledTime - StartTime("sfx_lighting"), GiftPanel::kRevealSeconds, 2.5 / 60)
        << "the picture grows for 2 s from the start of the reveal";
    EXPECT_TRUE(gift->ScaleTween().IsActive());
    EXPECT_NEAR(Picture()->LocalScale().y, gift->StartScale().y, 0.01f);
    // Once grown, the picture dances: half a second in, it is kDance narrower and kDance taller
    // than its start scale. The tween is still active then, so closing the panel has to stop it.
    Frames(30);
    EXPECT_NEAR(Picture()->LocalScale().x, gift->StartScale().x - GiftPanel::kDance, 0.005f);
    EXPECT_NEAR(Picture()->LocalScale().y, gift->StartScale().y + GiftPanel::kDance, 0.005f);

    Tap();
    EXPECT_FALSE(gift->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(gift->ScaleTween().IsActive());
    EXPECT_FALSE(Shown(gift->rainbowFx));
    EXPECT_EQ(giftsClosed, 1);
    EXPECT_FALSE(closedAtHome);
}

TEST_F(GiftPanelTest, PutAwayIgnoresTapsOnThePanelAndAnswersTheNextPressOnceThenGoesHome) {
    // Mode and item are held by Ref because the panel destroys them at the end; the Ref then tests
    // false, where a raw pointer would dangle.
    Engine::Ref<Engine::GameObject> mode = MakeMode();
    Frames(1);
    Engine::Ref<Engine::GameObject> item = mode->Find("Icon");
    // Taken before the event, since the shrink is measured from the work's own scale.
    Engine::Vec3 scale = item->LocalScale();
    EventManager::OnEndgame.Invoke(mode.Get(), true, item.Get());
    Frames(1);

    EXPECT_TRUE(gift->IsPutItem());
    EXPECT_FALSE(gift->background->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(box->GetGameObject()->ActiveSelf());
    EXPECT_EQ(box->GetAnimState(), BoxState::OpenIdle);
    EXPECT_TRUE(Shown(gift->rainbowFx));
    EXPECT_TRUE(gift->starUpFx1->IsPlaying());
    EXPECT_TRUE(gift->starUpFx2->IsPlaying());

    Engine::PointerEventData tap;
    // Calls the click handler directly. In put-away mode it neither counts an opening nor uses up
    // the one press the panel is waiting for.
    gift->OnPointerClick(tap);
    EXPECT_EQ(gift->CountOpen(), 0);
    EXPECT_TRUE(gift->CanClick());

    // The press is made away from the centre and acts on pointer down, before any release. It
    // locks further input at once.
    Press(Engine::PointerPhase::Down, {300, 900});
    EXPECT_FALSE(gift->CanClick());
    EXPECT_FALSE(gui->PunchTween().IsActive());
    Press(Engine::PointerPhase::Up, {300, 900});
    // Just before the shrink ends, the scale is close to its goal but still above it, and the box
    // is hidden. A tenth of a second later the background and box appear and the work has moved
    // under the panel.
    RunSeconds(GiftPanel::kShrinkSeconds - 0.1);
    EXPECT_NEAR(item->LocalScale().x, scale.x - GiftPanel::kShrink, 0.01f);
    EXPECT_GT(item->LocalScale().x, scale.x - GiftPanel::kShrink);
    EXPECT_FALSE(box->GetGameObject()->ActiveSelf());
    RunSeconds(0.1);
    EXPECT_TRUE(gift->background->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(box->GetGameObject()->ActiveSelf());
    EXPECT_EQ(item->Parent(), gift->GetGameObject());

    Tap();  // a second press changes nothing
    RunSeconds(1.5);
    // The work has vanished into the box at (0, -1) and is a child of its mode again, so
    // destroying the mode takes it along.
    EXPECT_EQ(item->LocalScale().x, 0);
    EXPECT_NEAR(item->Position().x, 0, 1e-3f);
    EXPECT_NEAR(item->Position().y, -1, 1e-3f);
    EXPECT_EQ(item->Parent(), mode.Get());
    EXPECT_EQ(box->GetAnimState(), BoxState::Close);

    // The wait is the time reported for Close plus kCloseWait. That reported time is the idle
    // clip's length, as the clip-time test below shows, so changing the idle clip also moves this
    // moment.
    RunSeconds(box->GetTimeAnimation(BoxState::Close) + GiftAnimation::kCloseWait - 0.1);
    EXPECT_TRUE(mode);
    EXPECT_TRUE(gift->GetGameObject()->ActiveSelf());
    EXPECT_EQ(item->LocalScale().x, 0) << "nothing brings the work back while the box closes";
    RunSeconds(0.15);
    EXPECT_FALSE(mode);
    EXPECT_FALSE(item);
    EXPECT_FALSE(gift->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(gift->IsPutItem());
    EXPECT_TRUE(gui->homePanel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(FirebaseManager::instance->logString, "Mo_Popup_Home");
    // The put-away path returns home without raising the gift-completed event, so listeners to
    // that event hear nothing from it.
    EXPECT_EQ(giftsClosed, 0);
}

TEST_F(GiftPanelTest, PutAwayShowsTheTapHandAfterAQuietSpellAndThePressTakesItAway) {
    Engine::Ref<Engine::GameObject> mode = MakeMode();
    Frames(1);
    Engine::GameObject* item = mode->Find("Icon");
    EventManager::OnEndgame.Invoke(mode.Get(), true, item);
    auto* tutorial = Brix::Tutorial::TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    Engine::GameObject* hand = tutorial->PointerTrans();
    // Checks 0.3 s before the quiet spell is over and 0.2 s after it; the hand must then point at
    // the finished work.
    RunSeconds(tutorial->noReactTime - 0.3);
    EXPECT_FALSE(hand->ActiveSelf()) << "the hand waits for a quiet spell";
    RunSeconds(0.5);
    ASSERT_TRUE(hand->ActiveSelf());
    EXPECT_NEAR(hand->Position().x, item->Position().x, 1e-3f);
    EXPECT_NEAR(hand->Position().y, item->Position().y, 1e-3f);

    Tap();
    // Waits longer than another full quiet spell, because a pointer that was merely hidden by the
    // touch would come back by then.
    RunSeconds(tutorial->noReactTime + 0.5);
    EXPECT_FALSE(hand->ActiveSelf()) << "once the work is going into the box the hand stays away";
}

TEST_F(GiftPanelTest, EveryOpeningDrawsTheBoxColourAfreshWithTheLidBackOn) {
    std::set<std::string> skins;
    // The panel is switched off between rounds so that each one is a real opening. Thirty draws
    // need to give three different skins, and every skin seen must come from the box's own list.
    for (int i = 0; i < 30; ++i) {
        OpenWith("stickers/sticker_1");
        skins.insert(Skin());
        gift->GetGameObject()->SetActive(false);
    }
    EXPECT_GE(skins.size(), 3u);
    for (const auto& skin : skins)
        EXPECT_NE(std::find(box->skinList.begin(), box->skinList.end(), skin), box->skinList.end()) << skin;

    OpenWith("stickers/sticker_1");
    box->PlayOpen();
    RunSeconds(box->GetTimeAnimation(BoxState::Open) + 0.1);
    // The slot pointer is kept across closing and reopening, so the final check relies on the box
    // keeping its skeleton. The opening clip fades the lid to zero alpha, and the next opening
    // must restore it to 1.
    const Engine::Slot* lid = box->SkeletonAnim()->GetSkeleton().FindSlot("lid");
    EXPECT_LT(lid->color.a, 0.01f) << "the lid has flown away";
    gift->GetGameObject()->SetActive(false);
    OpenWith("stickers/sticker_1");
    EXPECT_FLOAT_EQ(lid->color.a, 1);
}

TEST_F(GiftPanelTest, ARandomStickerIsDrawnUniformlyWithRepeatsFromAnyNumberOfPictures) {
    ASSERT_NE(gift->StickerData(), nullptr);
    EXPECT_EQ(gift->StickerData()->pictures.size(), 14u);
    auto one = Engine::Sprite::Load("stickers/sticker_5");
    // With a single picture, three draws in a row must all return it. A rule against repeats would
    // have nothing left to draw.
    gift->StickerData()->pictures = {one};
    for (int i = 0; i < 3; ++i) {
        gift->AssignItem();
        EXPECT_EQ(gift->picture->GetSprite(), one);
    }
    gift->StickerData()->pictures = {Engine::Sprite::Load("stickers/sticker_0"),
                                     Engine::Sprite::Load("stickers/sticker_1"), one};
    std::set<std::string> drawn;
    // With three equally likely pictures, the chance that 60 draws miss one is about 3 * (2/3)^60,
    // less than one in a billion, so the test is random but in practice stable.
    for (int i = 0; i < 60; ++i) {
        gift->AssignItem();
        drawn.insert(gift->picture->GetSprite()->Name());
    }
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(box->GetGameObject()->ActiveSelf());
    EXPECT_EQ(box->GetAnimState(), BoxState::Idle);
}

TEST_F(GiftPanelTest, TheBoxsClipTimesAndGuardedPlays) {
    const Engine::SkeletonData* data = box->SkeletonAnim()->GetSkeletonData();
    ASSERT_NE(data, nullptr);
    auto length = [&](const std::string& name) { return data->FindAnimation(name)->Duration(); };
    // Idle, Open and OpenIdle report their own clips. Close and None fall back to the idle clip's
    // length, even though a close clip exists, and code that times the closing depends on that.
    const std::pair<BoxState, float> times[] = {{BoxState::Idle, length(box->idleAnim)},
                                                {BoxState::Open, length(box->openAnim)},
                                                {BoxState::OpenIdle, length(box->openIdleAnim)},
                                                {BoxState::Close, length(box->idleAnim)},
                                                {BoxState::None, length(box->idleAnim)}};
    for (auto [state, seconds] : times) EXPECT_FLOAT_EQ(box->GetTimeAnimation(state), seconds);
    ASSERT_NE(data->FindAnimation(box->closeAnim), nullptr);
    for (const auto& skin : box->skinList) EXPECT_NE(data->FindSkin(skin), nullptr) << skin;

    OpenWith("stickers/sticker_2");
    box->PlayOpen();
    RunSeconds(0.5);
    // The repeated call half a second in is ignored because the box is already opening; a restart
    // would put the track time back near zero. PlayOpenIdle, being another state, does replace the
    // clip, and it loops.
    box->PlayOpen();
    const Engine::TrackEntry* track = box->SkeletonAnim()->GetAnimationState().GetCurrent(0);
    EXPECT_EQ(track->Name(), box->openAnim);
    EXPECT_GT(track->time, 0.4f) << "a second PlayOpen does not restart the clip";
    box->PlayOpenIdle();
    EXPECT_EQ(box->GetAnimState(), BoxState::OpenIdle);
    EXPECT_TRUE(box->SkeletonAnim()->GetAnimationState().GetCurrent(0)->loop);
}

}  // namespace
