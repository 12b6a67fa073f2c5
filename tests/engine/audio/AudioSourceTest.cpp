#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Clips of the fixtures: test_tone_half lasts 0.5 s (30 frames), test_tone_long 2 s.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        world = std::make_unique<World>(
            WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .logToFile = false});
        source = world->CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Load("test_tone_half"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
    }
    std::vector<std::string> Started() const {
        std::vector<std::string> names;
        for (const auto& s : world->System<AudioSystem>().StartedClips()) names.push_back(s.clip + "@" + s.source);
        return names;
    }

    std::unique_ptr<World> world;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, SilentDevicePlaysForTheClipLength) {
    source->Play();
    EXPECT_EQ(world->System<AudioSystem>().DeviceName(), "silent");
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsPlayingAtOnce) {
    source->Play();
    Frames(5);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePosition) {
    source->Play();
    Frames(15);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    Frames(60);
    source->UnPause();
    Frames(14);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlaying) {
    source->SetLoop(true);
    source->Play();
    Frames(95);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, NewClipOnTheSameSourceReplacesTheOld) {
    source->SetClip(AudioClip::Load("test_tone_long"));
    source->Play();
    Frames(10);
    source->SetClip(AudioClip::Load("test_tone_half"));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying()) << "the two-second clip must not go on under the new one";
    EXPECT_EQ(Started(), (std::vector<std::string>{"test_tone_long@Speaker", "test_tone_half@Speaker"}));
}

TEST_F(AudioSourceTest, ClipStartedAtVolumeZeroStillPlays) {
    source->SetVolume(0);
    source->Play();
    Frames(20);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Started(), (std::vector<std::string>{"test_tone_half@Speaker"}));
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsIt) {
    source->Play();
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SceneSourceWithPlayOnAwakeStartsWithItsFields) {
    ASSERT_TRUE(world->LoadSceneNow("ScriptAudioScene"));
    auto* jingle = world->FindObject("Jingle")->GetComponent<AudioSource>();
    ASSERT_NE(jingle, nullptr);
    ASSERT_NE(jingle->GetClip(), nullptr);
    EXPECT_EQ(jingle->GetClip()->Name(), "test_tone_half");
    EXPECT_FLOAT_EQ(jingle->GetVolume(), 0.5f);
    EXPECT_TRUE(jingle->IsPlaying());
    EXPECT_EQ(Started(), (std::vector<std::string>{"test_tone_half@Jingle"}));
}

TEST(AudioMixer, OpensOnTheDummyDriverWithOneLogLine) {
    Log::SetEchoToStderr(false);
    LogCapture log;
    World world(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .logToFile = false});
    auto& audio = world.System<AudioSystem>();
    EXPECT_EQ(audio.OpenMixer(), AudioDeviceKind::Mixer);
    EXPECT_EQ(audio.OpenSilent(), AudioDeviceKind::Mixer) << "the device is chosen once";
    EXPECT_EQ(log.Count(LogLevel::Info, "Audio: "), 1);
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Load("test_tone_long"));
    source->SetVolume(0);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ALongRunKeepsOnlyTheMostRecentStartedClips) {
    auto& audio = world->System<AudioSystem>();
    const size_t starts = 5 * AudioSystem::kStartedClipsKept + 7;
    for (size_t i = 0; i < starts; ++i) source->Play();
    const auto& kept = audio.StartedClips();
    EXPECT_GE(kept.size(), AudioSystem::kStartedClipsKept);
    EXPECT_LT(kept.size(), 2 * AudioSystem::kStartedClipsKept);
    EXPECT_EQ(kept.back().clip, "test_tone_half");
}

}  // namespace
