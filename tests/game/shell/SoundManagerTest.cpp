/*
 * Builds SoundManager from the game's own assets in a world whose audio is opened silent, then
 * checks which clip sits on the music and effects sources and whether each is playing. Tests drive
 * it by direct calls, through a character's animation methods or through the static event bus, and
 * read the result back with ClipOf. A chosen clip shows on its source at once, so many checks need
 * no frame in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/EventManager.h"
#include "game/shell/SoundManager.h"

namespace {

using Sex = CharacterAnimation::SexType;

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        world =
            std::make_unique<Engine::World>(Engine::WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .logToFile = false});
        // The audio system is opened before the manager is created, so the music it starts has
        // something to play on.
        world->System<Engine::AudioSystem>().OpenSilent();
        // Capture starts just before Instantiate and is read just after, so a warning or error
        // logged while the object is built fails the test.
        Engine::LogCapture log;
        Engine::GameObject* go = world->Instantiate("SoundManager");
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null sound.
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0);
        sound = go->GetComponent<SoundManager>();
        ASSERT_NE(sound, nullptr);
        Frame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60);
    }
    // A null source and a source without a clip both give an empty name, so a check on them fails
    // with a message and does not crash.
    static std::string ClipOf(const Engine::AudioSource* source) {
        return source && source->GetClip() ? source->GetClip()->Name() : "";
    }

    std::unique_ptr<Engine::World> world;
    // Owned by the world; it dangles once its object is destroyed.
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, StartsTheHomeMusicLoopingAndIsTheInstance) {
    EXPECT_EQ(SoundManager::instance.Get(), sound);
    EXPECT_EQ(ClipOf(sound->Music()), "music_home");
    EXPECT_TRUE(sound->Music()->IsPlaying());
    EXPECT_TRUE(sound->Music()->Loop());
    // The effects source holds sfx_click before anything has been played, so a clip name alone
    // does not prove a sound: the playing flag must be read with it.
    EXPECT_EQ(ClipOf(sound->Sfx()), "sfx_click");
    EXPECT_FALSE(sound->Sfx()->IsPlaying());
}

TEST_F(SoundManagerTest, AClickCutsAPlayingVoiceLine) {
    sound->PlayPomkoSfx(SfxPomkoType::Hello, Sex::Boy);
    Frame();
    ASSERT_EQ(ClipOf(sound->Sfx()), "voice_pomko_hello");
    ASSERT_TRUE(sound->Sfx()->IsPlaying());

    sound->PlayOtherSfx(SfxOtherType::Click);
    Frame();
    EXPECT_EQ(ClipOf(sound->Sfx()), "sfx_click");
    EXPECT_TRUE(sound->Sfx()->IsPlaying());
    // Looks at every source in the world, because the voice line could otherwise run on unseen on
    // a source other than Sfx().
    for (auto* source : world->FindObjectsOfType<Engine::AudioSource>())
        EXPECT_FALSE(ClipOf(source) == "voice_pomko_hello" && source->IsPlaying());
}

TEST_F(SoundManagerTest, VoiceLinesComeFromTheSpeakersList) {
    // The sex picks the list: Girl gives Mirra's clips and Boy gives Pomko's.
    sound->PlayPomkoSfx(SfxPomkoType::Laugh, Sex::Girl);
    EXPECT_EQ(ClipOf(sound->Sfx()), "voice_mirra_laugh");
    sound->PlayPomkoSfx(SfxPomkoType::Hoow, Sex::Boy);
    EXPECT_EQ(ClipOf(sound->Sfx()), "voice_pomko_hoow");
    sound->PlayCountNumber(7);
    EXPECT_EQ(ClipOf(sound->Sfx()), "number_7");
}

TEST_F(SoundManagerTest, EveryHomeCharacterSpeaksWithItsOwnVoiceAndPomkoAndMirraByTheirSex) {
    struct Case {
        const char* character;
        const char* hello;
        const char* laugh;
    };
    for (Case c :
         {Case{"Pomko", "voice_pomko_hello", "voice_pomko_laugh"},
          Case{"Mirra", "voice_mirra_hello", "voice_mirra_laugh"},
          Case{"Bruno", "voice_bruno_hello", "voice_bruno_laugh"}, Case{"Lumi", "voice_lumi_hello", "voice_lumi_laugh"},
          Case{"Teacher", "voice_teacher_hello", "voice_teacher_laugh"}}) {
        // Characters from earlier rounds stay in the world, so each clip is read straight after
        // the call that set it.
        Engine::GameObject* go = world->Instantiate(c.character);
        ASSERT_NE(go, nullptr) << c.character;
        auto* character = go->GetComponent<CharacterAnimation>();
        character->PlayWaveHand();
        EXPECT_EQ(ClipOf(sound->Sfx()), c.hello) << c.character;
        character->PlayLaugh();
        EXPECT_EQ(ClipOf(sound->Sfx()), c.laugh) << c.character;
    }
}

// Muting sets the volume to 0 but leaves the source running, so enabling the channel brings back
// the same sound at volume 1. The music channel keeps its own volume throughout.
TEST_F(SoundManagerTest, AMutedChannelKeepsPlayingSilentlyUntilEnabled) {
    sound->MuteSound(SoundType::SFx);
    sound->PlayOtherSfx(SfxOtherType::Firework);
    Frame();
    EXPECT_TRUE(sound->Sfx()->IsPlaying());
    EXPECT_EQ(sound->Sfx()->GetVolume(), 0);
    EXPECT_EQ(sound->Music()->GetVolume(), 1);

    sound->EnableSound(SoundType::SFx);
    EXPECT_TRUE(sound->Sfx()->IsPlaying());
    EXPECT_EQ(sound->Sfx()->GetVolume(), 1);
}

TEST_F(SoundManagerTest, IngameMusicReplacesTheHomeMusic) {
    sound->PlayIngame();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that accepts whichever ingame track was chosen.
    EXPECT_EQ(ClipOf(sound->Music()).rfind("music_ingame_", 0), 0u);
    EXPECT_TRUE(sound->Music()->IsPlaying());
}

TEST_F(SoundManagerTest, HalfGameSaysAHeroLineOutsideTheExceptions) {
    // Leaves index 3 as the one line that may be chosen, which makes the expected clip certain.
    sound->exceptionIdx = {0, 1, 2, 4, 5, 6};
    EventManager::OnCompletedHalfGame.Invoke();
    EXPECT_EQ(ClipOf(sound->Sfx()), "voice_pomko_sad");
}

TEST_F(SoundManagerTest, HalfGameWithEveryLineExceptedSaysNothing) {
    sound->exceptionIdx = {0, 1, 2, 3, 4, 5, 6};
    EventManager::OnCompletedHalfGame.Invoke();
    // With no index left the source is untouched: it still holds its first clip and is not
    // playing.
    EXPECT_EQ(ClipOf(sound->Sfx()), "sfx_click");
    EXPECT_FALSE(sound->Sfx()->IsPlaying());
}

TEST_F(SoundManagerTest, AMissingClipIndexLogsAndPlaysNothing) {
    Engine::LogCapture log;
    // There is no number clip at index 12, so the call must log one error naming the sfxNumbers
    // list and start nothing.
    sound->PlayCountNumber(12);
    EXPECT_FALSE(sound->Sfx()->IsPlaying());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "sfxNumbers"), 1);
}

TEST_F(SoundManagerTest, LeavesTheBusWhenDestroyed) {
    size_t before = EventManager::OnCompletedHalfGame.Count();
    world->Destroy(sound->GetGameObject());
    // The frame lets the destruction take effect before the listeners are counted again.
    Frame();
    // Compared with the earlier count and not with zero, because the bus is static and may hold
    // other listeners.
    EXPECT_EQ(EventManager::OnCompletedHalfGame.Count(), before - 1);
}

TEST_F(SoundManagerTest, ASecondManagerDoesNotReplaceTheFirst) {
    world->Instantiate("SoundManager");
    Frame();
    EXPECT_EQ(SoundManager::instance.Get(), sound);
}

}  // namespace
