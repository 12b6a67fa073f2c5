/*
 * Tests three popups: the ad prompt, the sound settings and the lose panel. The prompt remembers
 * the id it was assigned and sends it through OnWatchAds when confirmed, while the settings act on
 * the volumes of the sound manager's two channels. The lose panel answers a tap with an
 * OnClickPanel event. Listeners registered by the tests write into lists that are compared
 * afterwards, and they are removed under the same owner key they were added with.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/AdsPanel.h"
#include "game/menus/LosePanel.h"
#include "game/menus/SettingPanel.h"
#include "game/shell/EventManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundManager.h"
#include "support/MenuWorld.h"

namespace {

class AdsPanelTest : public MenuTest::MenuWorldTest {
protected:
    void SetUp() override {
        MenuWorldTest::SetUp();
        world->CreateObject("GameManager")->AddComponent<GameManager>();
        root = Spawn("AdsPanel");
        Frames(1);
        prompt = root->GetComponent<AdsPanel>();
        ASSERT_NE(prompt, nullptr);
        EventManager::OnWatchAds.Add(this, [this](int idx) { raised.push_back(idx); });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be removed before the fixture is
        // destroyed, also when a test has failed.
        EventManager::OnWatchAds.Remove(this);
        MenuWorldTest::TearDown();
    }
    // The item is assigned while the panel is still hidden, and 40 frames then pass so that the
    // panel has time to open before a button is used.
    void Open(int idx) {
        prompt->AssignItem(idx, Engine::Sprite::Load("home/icon_bear"), "Do you want to Open this Item?", true);
        root->SetActive(true);
        Frames(40);
    }

    Engine::GameObject* root = nullptr;
    AdsPanel* prompt = nullptr;
    std::vector<int> raised;
};

TEST_F(AdsPanelTest, AssignItemFitsThePictureAndTintsOnlyALockedItemBlack) {
    struct Case {
        bool isHideItem;
        Engine::Color tint;
    };
    // The locked case comes first, so the white case also proves that a black tint does not stick
    // to the next item.
    for (Case c : {Case{true, Engine::Color::Black()}, Case{false, Engine::Color::White()}}) {
        prompt->AssignItem(3, Engine::Sprite::Load("home/icon_bear"), "", c.isHideItem);
        Engine::GameObject* picture = prompt->picture->GetGameObject();
        EXPECT_EQ(prompt->picture->GetColor(), c.tint) << "hidden " << c.isHideItem;
        EXPECT_TRUE(picture->ActiveSelf());
        EXPECT_FLOAT_EQ(picture->Size().x, 500);  // the bear icon is wider than tall
        EXPECT_EQ(prompt->background->GetGameObject()->Size(), Engine::Vec2(1378, 940));
        EXPECT_EQ(prompt->title->fontSize, 120);
        EXPECT_EQ(prompt->title->GetText(), "Do you want to open a Gift?") << "an empty title keeps the text";
        EXPECT_EQ(prompt->CurIdx(), 3);
    }
}

TEST_F(AdsPanelTest, CancelAndCloseRaiseNothingAndConfirmRaisesTheIdItWasOpenedFor) {
    Open(12);
    prompt->cancelBtn->onClick.Invoke();
    EXPECT_FALSE(root->ActiveSelf());
    Open(12);
    prompt->backBtn->onClick.Invoke();
    EXPECT_FALSE(root->ActiveSelf());
    // Checked after both ways of closing. The id 12 was assigned each time, so an event from
    // either button would appear here.
    EXPECT_TRUE(raised.empty());

    Open(12);
    prompt->confirmBtn->onClick.Invoke();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(raised, std::vector<int>{12});
}

TEST_F(AdsPanelTest, ATapOnTheBigPictureDoesWhatTheTickDoes) {
    Open(7);
    ASSERT_TRUE(prompt->pictureBtn);
    EXPECT_EQ(prompt->pictureBtn->GetGameObject(), prompt->picture->GetGameObject());
    // A tap at a screen position, unlike calling onClick directly, also shows that nothing lies
    // over the picture and catches the touch.
    Tap(ScreenOf(prompt->picture->GetGameObject()));
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(raised, std::vector<int>{7});
}

class SettingPanelTest : public MenuTest::MenuWorldTest {
protected:
    void SetUp() override {
        MenuWorldTest::SetUp();
        sound = Spawn("SoundManager")->GetComponent<SoundManager>();
        root = Spawn("SettingPanel");
        Frames(1);
        settings = root->GetComponent<SettingPanel>();
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(settings, nullptr);
        root->SetActive(true);
        Frames(1);
    }
    // The sprite comes from the Image on the button's own object. In the sprite lists index 0 is
    // the picture for on and index 1 the one for off.
    std::shared_ptr<Engine::Sprite> Shown(Engine::Button* button) const {
        return button->GetComponent<Engine::Image>()->GetSprite();
    }

    SoundManager* sound = nullptr;
    Engine::GameObject* root = nullptr;
    SettingPanel* settings = nullptr;
};

TEST_F(SettingPanelTest, SwitchingSoundOffCutsTheClickOfThatTapAndOnLetsItBeHeard) {
    Engine::AudioSource* sfx = sound->Sfx();
    ASSERT_NE(sfx, nullptr);
    settings->soundBtn->onClick.Invoke();
    EXPECT_FALSE(settings->Sfx());
    auto& audio = world->System<Engine::AudioSystem>();
    // The list must not be empty, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(audio.StartedClips().empty());
    EXPECT_EQ(audio.StartedClips().back().clip, "sfx_click");
    // Switching off mutes the channel and does not stop it: the click is still playing, but at
    // volume 0.
    EXPECT_TRUE(sfx->IsPlaying()) << "the click started";
    EXPECT_FLOAT_EQ(sfx->GetVolume(), 0) << "and was muted right after";
    EXPECT_EQ(Shown(settings->soundBtn.Get()), settings->soundSprites[1]);

    // The count is taken before the second tap, so exactly one new clip proves that switching on
    // plays a click of its own. The volume check then shows that it can be heard.
    size_t clicks = audio.StartedClips().size();
    settings->soundBtn->onClick.Invoke();
    EXPECT_EQ(audio.StartedClips().size(), clicks + 1);
    EXPECT_TRUE(settings->Sfx());
    EXPECT_TRUE(sfx->IsPlaying());
    EXPECT_FLOAT_EQ(sfx->GetVolume(), 1);
    EXPECT_EQ(Shown(settings->soundBtn.Get()), settings->soundSprites[0]);
    EXPECT_FLOAT_EQ(sound->Music()->GetVolume(), 1) << "the music channel is left alone";
}

TEST_F(SettingPanelTest, MusicSwitchMutesOnlyTheMusicAndTheChoiceSurvivesClosing) {
    settings->musicBtn->onClick.Invoke();
    EXPECT_FLOAT_EQ(sound->Music()->GetVolume(), 0);
    EXPECT_FLOAT_EQ(sound->Sfx()->GetVolume(), 1);
    settings->backBtn->onClick.Invoke();
    EXPECT_FALSE(root->ActiveSelf());

    // The panel is hidden and shown again, not spawned anew. The choice must still be off and the
    // button must still carry the picture for off.
    root->SetActive(true);
    Frames(1);
    EXPECT_FALSE(settings->Music());
    EXPECT_EQ(Shown(settings->musicBtn.Get()), settings->musicSprites[1]);
}

class LosePanelTest : public MenuTest::MenuWorldTest {};

TEST_F(LosePanelTest, ATapAnywhereHidesItAndReportsTheLosePanel) {
    Engine::GameObject* root = Spawn("LosePanel");
    Frames(1);
    root->SetActive(true);
    Frames(40);
    std::vector<PanelType> clicked;
    EventManager::OnClickPanel.Add(this, [&clicked](PanelType type) { clicked.push_back(type); });
    // The point lies far from the middle of the screen, so the test fails if only a central area
    // reacts to the tap.
    Tap(Screen({-800, 450}));
    // The listener refers to the local list, so it is removed before the checks and before the
    // list goes out of scope.
    EventManager::OnClickPanel.Remove(this);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(clicked, std::vector<PanelType>{PanelType::Lose});
}

}  // namespace
