/*
 * Checks playing sounds from AudioSource components down to the device. The fixture's tests run on
 * the silent device, where playing time passes only through world frames and can be counted
 * exactly. The mixer tests build their own worlds and open SDL_mixer, which decodes on a worker:
 * they play, act on the source while decoding is pending, run frames until it settles, and then
 * check the state. One test drives MixerAudioOutput directly and waits in real time.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioOutput.h"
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
        // The component is held as a plain pointer, valid only as long as the world keeps its
        // object.
        source = world->CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Load("test_tone_half"));
    }
    // Fixed steps of 1/60 s make the clip's end fall on a known frame, however fast the test runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
    }
    // Lists the starts in order as "clip@object", so one comparison covers what was played, by
    // whom and in which order.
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
    // No test of this fixture opens a device, so the system has to be on the silent one by itself.
    EXPECT_EQ(world->System<AudioSystem>().DeviceName(), "silent");
    // 29 frames are 0.483 s of a 0.5 s clip; the thirtieth reaches its end.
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
    // One more frame, to see that the update does not bring the stopped sound back.
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePosition) {
    source->Play();
    Frames(15);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // A full second of pause, twice the clip's length, must not count: 15 frames before and 14
    // after make 29, and one more ends it.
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
    // 95 frames are about 1.58 s, so the half-second clip is in its fourth round.
    Frames(95);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, NewClipOnTheSameSourceReplacesTheOld) {
    source->SetClip(AudioClip::Load("test_tone_long"));
    source->Play();
    Frames(10);
    source->SetClip(AudioClip::Load("test_tone_half"));
    // Changing the clip stops the old sound at once, with no frame in between, and does not start
    // the new one.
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
    // Silence is no reason to skip the start: it is recorded like any other, and the clip still
    // takes its time.
    EXPECT_EQ(Started(), (std::vector<std::string>{"test_tone_half@Speaker"}));
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsIt) {
    source->Play();
    source->GetGameObject()->SetActive(false);
    // Checked with no frame run, so deactivation itself has to stop the sound.
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SceneSourceWithPlayOnAwakeStartsWithItsFields) {
    // Play is never called here; the scene's own play-on-awake setting has to start the jingle
    // during the load.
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
    // Asking for the silent device after the mixer is open changes nothing and returns the kind in
    // use.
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

// A clip's first play on the mixer decodes it on a worker: the source counts as playing at once,
// and what is done to it meanwhile holds once the clip is heard.
TEST(AudioMixer, AClipStillDecodingPlaysAtOnceAndKeepsWhatWasDoneMeanwhile) {
    Log::SetEchoToStderr(false);
    // What is done to the source while its clip is decoding, and whether it should count as
    // playing afterwards. An empty function means nothing is done.
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> meanwhile;
        bool playingAfter;
    };
    const Case cases[] = {
        {"nothing", nullptr, true},
        {"paused", [](AudioSource& s) { s.Pause(); }, false},
        {"paused and resumed",
         [](AudioSource& s) {
             s.Pause();
             s.UnPause();
         },
         true},
        {"stopped", [](AudioSource& s) { s.Stop(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so the clip has not been decoded by the case before and
        // Decoding can be true after the first play.
        World world(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .logToFile = false});
        auto& audio = world.System<AudioSystem>();
        ASSERT_EQ(audio.OpenMixer(), AudioDeviceKind::Mixer);
        auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Load("test_tone_long"));
        source->SetVolume(0);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_TRUE(audio.Decoding());
        if (c.meanwhile) c.meanwhile(*source);
        // Frames are run while the worker decodes; the limit on passes keeps a stuck decoder from
        // hanging the test.
        for (int i = 0; i < 5000 && audio.Decoding(); ++i) {
            world.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(audio.Decoding());
        EXPECT_EQ(source->IsPlaying(), c.playingAfter);
        // Even a paused or stopped source starts again, and the samples kept from the first play
        // mean no second decoding.
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << "decoded: heard at once";
        EXPECT_FALSE(audio.Decoding());
    }
}

// The worker's decoder gives the mixer's format (here 44.1 kHz stereo 16-bit, or 48 kHz mono
// 32-bit float) for as long as the clip lasts, from a 22 kHz mono WAV and an Ogg file alike.
TEST(AudioMixer, TheWorkersDecoderGivesTheClipsLengthInTheMixersFormat) {
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .logToFile = false});
    for (const char* name : {"test_tone_half", "test_tone_long"}) {
        auto clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr);
        for (MixerAudioOutput::Format format :
             {MixerAudioOutput::Format{44100, AUDIO_S16LSB, 2}, MixerAudioOutput::Format{48000, AUDIO_F32SYS, 1}}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(format.rate));
            std::string error;
            // Called directly with a chosen format, so both formats are covered without opening a
            // mixer in either.
            Mix_Chunk* chunk = MixerAudioOutput::DecodeChunk(clip->File(), format, error);
            ASSERT_NE(chunk, nullptr) << error;
            // Bytes per frame, used to turn the chunk's size into seconds: at 44100 Hz with 4-byte
            // frames, 88200 bytes are 0.5 s.
            double frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8.0 * format.channels;
            // The 0.01 s of tolerance leaves room for a few hundred frames gained or lost in
            // decoding and rate conversion.
            EXPECT_NEAR(chunk->alen / frameBytes / format.rate, clip->LengthSeconds(), 0.01);
            Mix_FreeChunk(chunk);
        }
    }
}

TEST(AudioMixer, AClipThatCannotBeDecodedStopsWithOneLine) {
    Log::SetEchoToStderr(false);
    namespace fs = std::filesystem;
    // Only the identification header of an Ogg Vorbis stream: its facts read, its sound does not.
    std::string header = std::string("OggS") + '\0' + '\2' + std::string(20, '\0') + '\1' + '\x1e';
    // Put together from counted pieces because a plain literal would end at its first zero byte.
    header += std::string("\x01vorbis") + std::string(4, '\0') + '\1' + std::string("\x44\xac\0\0", 4) +
              std::string(12, '\0') + '\xb8' + '\1';
    fs::path file = fs::temp_directory_path() / ("pomko-undecodable-" + std::to_string(::getpid()) + ".ogg");
    std::ofstream(file, std::ios::binary) << header;
    LogCapture log;
    {
        // The inner block closes the world before the file it reads from is removed.
        World world(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .logToFile = false});
        auto& audio = world.System<AudioSystem>();
        ASSERT_EQ(audio.OpenMixer(), AudioDeviceKind::Mixer);
        auto clip = AudioClip::FromFile("header_only", file.string());
        // Loading needs only the header's facts, so the clip exists; the failure can show only
        // when its sound is decoded.
        ASSERT_NE(clip, nullptr);
        auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->Play();
        // Play cannot know yet that decoding will fail, so the source counts as playing until the
        // worker reports back.
        EXPECT_TRUE(source->IsPlaying());
        for (int i = 0; i < 5000 && audio.Decoding(); ++i) {
            world.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(log.Count(LogLevel::Error, "\"header_only\" cannot be decoded"), 1);
        // A clip that has failed is refused at once on the next play, and the total of one error
        // shows that it is not reported again.
        source->Play();
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    fs::remove(file);
}

// Music is streamed: every play waits a frame or two for its decoder, counting as playing
// meanwhile, and pause, resume and stop hold before and after it is heard.
TEST(AudioMixer, AStreamedClipKeepsWhatWasDoneWhileAndAfterItsDecoderIsMade) {
    Log::SetEchoToStderr(false);
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> meanwhile;
        bool playingAfter;
    };
    const Case cases[] = {
        {"nothing", nullptr, true},
        {"paused", [](AudioSource& s) { s.Pause(); }, false},
        {"stopped", [](AudioSource& s) { s.Stop(); }, false},
        {"played again", [](AudioSource& s) { s.Play(); }, true},
    };
    std::string music = (std::filesystem::path(POMKO_ASSETS_DIR) / "sounds" / "music" / "music_home.ogg").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        World world(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .logToFile = false});
        auto& audio = world.System<AudioSystem>();
        ASSERT_EQ(audio.OpenMixer(), AudioDeviceKind::Mixer);
        auto clip = AudioClip::FromFile("music_home", music);
        ASSERT_NE(clip, nullptr);
        // A clip longer than this limit is streamed, which the whole test relies on: the music
        // lasts about 26.7 s.
        ASSERT_GT(clip->LengthSeconds(), MixerAudioOutput::kStreamSeconds);
        auto* source = world.CreateObject("Music")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetVolume(0);
        // Looping, so the music cannot reach its end while the test is waiting.
        source->SetLoop(true);
        // Runs frames until no decoder is pending. A fatal assertion in a lambda leaves only the
        // lambda, so the test itself goes on after a timeout.
        auto settle = [&] {
            for (int i = 0; i < 5000 && audio.Decoding(); ++i) {
                world.Frame(1.0 / 60);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_FALSE(audio.Decoding());
        };
        // Two rounds, because a streamed clip keeps no decoded samples to reuse: the second play
        // has to wait for a new decoder, just as the first did.
        for (int play = 0; play < 2; ++play) {
            source->Play();
            EXPECT_TRUE(source->IsPlaying());
            EXPECT_TRUE(audio.Decoding()) << "a decoder for each play";
            if (c.meanwhile) c.meanwhile(*source);
            settle();
            EXPECT_EQ(source->IsPlaying(), c.playingAfter);
        }
        // Now the same controls once the stream is being heard, after a fresh start that clears
        // whatever the case left behind.
        source->Play();
        settle();
        source->Pause();
        // The frame lets the pause pass through an update before it is checked, and likewise for
        // the resume below.
        world.Frame(1.0 / 60);
        EXPECT_FALSE(source->IsPlaying());
        source->UnPause();
        world.Frame(1.0 / 60);
        EXPECT_TRUE(source->IsPlaying());
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// On the dummy driver, which hears sound in real time: a stream that does not loop ends with its
// clip and gives its channel back; a looping one goes on.
TEST(AudioMixer, AStreamedClipEndsWithItsLengthUnlessItLoops) {
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .logToFile = false});
    std::string why;
    auto mixer = MixerAudioOutput::Open(why);
    ASSERT_NE(mixer, nullptr) << why;
    // Lowers the limit so that the two-second tone is streamed, which keeps this real-time test
    // short.
    mixer->SetStreamSeconds(1);
    auto clip = AudioClip::Load("test_tone_long");
    ASSERT_NE(clip, nullptr);
    ASSERT_GT(clip->LengthSeconds(), mixer->StreamSeconds());
    // The same clip on two channels, different only in the loop flag, so the looping one shows
    // what the other would do without an end.
    ASSERT_TRUE(mixer->Start(0, *clip, false, 0));
    ASSERT_TRUE(mixer->Start(1, *clip, true, 0));
    mixer->Advance(0.01);
    EXPECT_TRUE(mixer->Playing(0));
    auto started = std::chrono::steady_clock::now();
    // Sound runs in real time here, so the wait follows the clock and not a count of frames. It
    // should end after about two seconds; 20 is the limit for a slow machine.
    while (mixer->Playing(0) && std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
        mixer->Advance(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(mixer->Playing(0));
    EXPECT_TRUE(mixer->Playing(1));
    // Another step after the end must not set the finished channel going again.
    mixer->Advance(0.01);
    EXPECT_FALSE(mixer->Playing(0));
    // A looping stream has no end of its own, so an explicit stop has to free its channel.
    mixer->Stop(1);
    EXPECT_FALSE(mixer->Playing(1));
}

TEST_F(AudioSourceTest, ALongRunKeepsOnlyTheMostRecentStartedClips) {
    auto& audio = world->System<AudioSystem>();
    // Far more starts than are kept, so old entries must have been dropped several times by the
    // end.
    const size_t starts = 5 * AudioSystem::kStartedClipsKept + 7;
    for (size_t i = 0; i < starts; ++i) source->Play();
    const auto& kept = audio.StartedClips();
    EXPECT_GE(kept.size(), AudioSystem::kStartedClipsKept);
    // The list may grow past the kept number before it is cut back, so the size is checked as a
    // range. If the constant were 100, there would be 507 starts and between 100 and 199 entries
    // left, the newest one last.
    EXPECT_LT(kept.size(), 2 * AudioSystem::kStartedClipsKept);
    EXPECT_EQ(kept.back().clip, "test_tone_half");
}

}  // namespace
