/*
 * Checks that ads stop the game's time and sounds and give them back as they were. The first
 * fixture calls the world's AdPause directly, with nested, matching and surplus resumes; the
 * second goes through a house ad screen that is shown and then closed. Both tests keep one sound
 * paused by the game itself, to tell a true restore from an unpause of everything.
 */
#include "game/ads/AdPause.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/house/AdAsset.h"
#include "game/ads/house/HouseFixture.h"
#include "game/ads/house/InterstitialsAdsFormat.h"
#include "game/ads/house/TukiAdsManager.h"
#include "game/toolkit/FileLib.h"

using Brix::Ads::AdPause;

namespace {

class AdPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        world = std::make_unique<Engine::World>(
            Engine::WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .logToFile = false});
        // A scale other than 1 shows whether a resume restores the earlier value or just writes 1.
        world->GetTime().timeScale = 0.5f;
    }
    Engine::AudioSource* Playing(const char* name, Engine::GameObject* parent = nullptr) {
        auto* s = world->CreateObject(name, parent)->AddComponent<Engine::AudioSource>();
        s->SetClip(Engine::AudioClip::Load("test_tone_long"));
        // Looping keeps the clip from ending by itself, so a false IsPlaying means a pause.
        s->SetLoop(true);
        s->Play();
        return s;
    }
    std::unique_ptr<Engine::World> world;
};

TEST_F(AdPauseTest, NestedPausesGiveTheGameBackOnlyAtTheLastResumeAsItWasAtTheFirst) {
    Engine::AudioSource* music = Playing("Music");
    Engine::AudioSource* held = Playing("Held");
    held->Pause();
    Engine::GameObject* screen = world->CreateObject("Screen");
    Engine::AudioSource* adSound = Playing("AdSound", screen);
    AdPause& pause = AdPause::Of(*world);

    // Sounds under the object passed in keep playing, here the ad's own.
    pause.Pause(screen);
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(adSound->IsPlaying());
    pause.Pause();  // a second ad while the first is up
    // Two pauses are held, so this resume takes the count from 2 to 1 and the game stays stopped.
    pause.Resume();
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0);
    EXPECT_FALSE(music->IsPlaying());
    pause.Resume();
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0.5f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(held->IsPlaying()) << "paused by the game before the ad, it stays paused";

    // A resume that no pause asked for changes nothing.
    world->GetTime().timeScale = 0.8f;
    held->UnPause();
    music->Pause();
    pause.Resume();
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0.8f);
    EXPECT_FALSE(music->IsPlaying());
    // The count stays at 0 instead of going negative, so the next pause still takes hold.
    EXPECT_EQ(pause.Holders(), 0);
}

class HouseScreenPauseTest : public HouseTest::HouseWorld {};

TEST_F(HouseScreenPauseTest, AHouseScreenGivesBackOnlyTheSoundsItPaused) {
    auto* house = world->CreateObject("AdsManager")->AddComponent<Brix::Ads::TukiAdsManager>();
    std::string media = HouseTest::MediaDir();
    Brix::Ads::AdAsset asset(Brix::Common::FileLib::LoadSpriteFromFile(media + "/icon_1.png"),
                             Brix::Common::FileLib::LoadSpriteFromFile(media + "/banner_1.png"), media + "/video_1.mp4",
                             "Mirra's Cookie Bakery", "https://play.google.com/store/apps/details?id=cookies");
    auto loop = Engine::AudioClip::Load(world->GetResources(), "music/music_home");
    ASSERT_TRUE(loop);
    Engine::AudioSource* sources[2];
    // The reference to the pointer lets the loop fill the array itself.
    for (auto*& s : sources) {
        s = world->CreateObject("Speaker")->AddComponent<Engine::AudioSource>();
        s->SetClip(loop);
        s->SetLoop(true);
        s->Play();
    }
    sources[1]->Pause();  // the game's own pause
    auto* screen = house->InterAds();
    ASSERT_NE(screen, nullptr);
    bool closed = false;
    screen->Show(asset, [&] { closed = true; });
    EXPECT_FALSE(sources[0]->IsPlaying());
    Seconds(5.2);
    screen->Callback_CloseAds();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(sources[0]->IsPlaying());
    // The screen gives back what it stopped, and this speaker was already paused when it opened.
    EXPECT_FALSE(sources[1]->IsPlaying());
}

}  // namespace
