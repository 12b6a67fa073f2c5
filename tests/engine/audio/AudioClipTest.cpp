/*
 * Checks how sound files become AudioClips: the length read from the file, sharing by name, and
 * the log lines for missing, damaged or unreadable files. No test here opens an audio device.
 * Clips are loaded either by name through the resources or straight from a path with FromFile, and
 * the last test compares the two routes after the files have been read ahead on a worker. Tests
 * that need damaged files write them to a temporary folder and remove it at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// The seconds are written as sample frames over sample rate. The rate is a double because whole
// numbers would divide to zero for a short sound: 1764 / 22050.0 is 0.08.
struct ClipCase {
    const char* name;
    double seconds;
};

class AudioClipLength : public ::testing::TestWithParam<ClipCase> {};

// The lengths soxi reports for the game's own sounds: a 16-bit WAV, and Ogg Vorbis at two rates.
TEST_P(AudioClipLength, IsReadFromTheFileWithoutADevice) {
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .dataDir = "", .logToFile = false});
    auto clip = AudioClip::Load(GetParam().name);
    ASSERT_NE(clip, nullptr);
    // The tolerance is tight: 0.0001 s is about two frames at 22050 Hz.
    EXPECT_NEAR(clip->Length(), GetParam().seconds, 1e-4);
    // Compares pointers, so the second load must return the same object. The first clip is still
    // held here, which means this shows sharing only while a clip is in use.
    EXPECT_EQ(clip, AudioClip::Load(GetParam().name)) << "clips are cached by name";
}

INSTANTIATE_TEST_SUITE_P(AudioGameSounds, AudioClipLength,
                         ::testing::Values(ClipCase{"sfx_click", 1764 / 22050.0},
                                           ClipCase{"voice_pomko_hello", 10757 / 22050.0},
                                           ClipCase{"music_home", 1176000 / 44100.0}));

TEST(AudioClip, MissingClipIsEmptyWithOneLogLine) {
    Log::SetEchoToStderr(false);
    // Capturing begins before the world is made, so its startup lines are caught too; the count
    // below therefore filters by level and name.
    LogCapture log;
    World world(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .logToFile = false});
    EXPECT_EQ(AudioClip::Load("no_such_sound"), nullptr);
    EXPECT_EQ(AudioClip::Load("no_such_sound"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "no_such_sound"), 1);
}

TEST(AudioClip, ACutOffOggStillLoadsWithOneWarningNamingTheFile) {
    Log::SetEchoToStderr(false);
    namespace fs = std::filesystem;
    std::ifstream in(fs::path(POMKO_TEST_ASSETS_DIR) / "sounds" / "test_tone_long.ogg", std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves an empty string, which would make the cases below
    // meaningless.
    ASSERT_GT(whole.size(), 1000u);
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("pomko-clip-cut-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        std::string name;
        std::string bytes;
        int warnings;
    };
    // Damage at either end of the stream costs one warning but no clip: the first half alone, then
    // the whole file with stray bytes behind it.
    const Case cases[] = {
        {"whole", whole, 0},
        {"cut in a page", whole.substr(0, whole.size() / 2), 1},
        {"junk after the pages", whole + "garbage", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = dir / "clip.ogg";
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the clip is read.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        LogCapture log;
        // Name and path are the same in every pass, so FromFile must read the file anew for the
        // warnings to differ.
        auto clip = AudioClip::FromFile("clip", file.string());
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), c.warnings);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        if (c.warnings) {
            // A loose upper bound that catches a wildly wrong length, not a small error.
            EXPECT_LT(clip->Length(), 30.0);
        }
    }
    fs::remove_all(dir);
}

// The facts of each file read on the worker while the first scene waits: the same clips, and the
// same lines (a cut-off file's warning, an unreadable file's error) when each is loaded.
TEST(AudioClip, ReadAheadGivesTheSameClipsAndLogLinesAsReadingAtTheLoad) {
    Log::SetEchoToStderr(false);
    namespace fs = std::filesystem;
    fs::path fixtures = fs::path(POMKO_TEST_ASSETS_DIR) / "sounds";
    fs::path dir = fs::temp_directory_path() / ("pomko-clip-ahead-" + std::to_string(::getpid()));
    // Laid out like an assets folder, with the files under "sounds", so that a world can use it as
    // its own.
    fs::create_directories(dir / "sounds");
    fs::copy_file(fixtures / "test_tone_half.wav", dir / "sounds" / "half.wav");
    fs::copy_file(fixtures / "test_tone_long.ogg", dir / "sounds" / "long.ogg");
    std::string whole;
    ASSERT_TRUE(Resources::ReadWholeFile((fixtures / "test_tone_long.ogg").string(), whole));
    std::ofstream(dir / "sounds" / "cut.ogg", std::ios::binary) << whole.substr(0, whole.size() / 2);
    std::ofstream(dir / "sounds" / "junk.ogg") << "not a sound";
    {
        // The inner block ends the world, and its use of these files, before the folder is
        // removed.
        World world(WorldOptions{.assetsDir = dir.string(), .dataDir = "", .logToFile = false});
        LogCapture log;
        Resources& resources = world.GetResources();
        resources.Preload({"sounds"});
        // Three of the four files can be read ahead. The number of passes is limited so that a
        // stuck worker fails the assertion below.
        for (int i = 0; i < 5000 && resources.PreloadedCount() < 3; ++i) {
            world.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(resources.PreloadedCount(), 3u) << "the junk is left to its load";
        // The cut file's warning must be held back until that clip is loaded.
        EXPECT_EQ(log.Lines().size(), 0u);
        for (const char* name : {"half", "long", "cut", "junk"}) {
            SCOPED_TRACE(name);
            LogCapture one;
            // FromFile reads the file directly and serves as the reference for the load that uses
            // the facts read ahead.
            auto read = AudioClip::FromFile(name, resources.FindFile("sounds", name));
            size_t linesAtItsLoad = one.Lines().size();
            auto early = AudioClip::Load(resources, name);
            // Both loads share one capture. The cut file gives one warning at each, so 1 becomes
            // 2, while an undamaged file stays at 0.
            EXPECT_EQ(one.Lines().size(), 2 * linesAtItsLoad);
            ASSERT_EQ(early == nullptr, read == nullptr);
            if (read) {
                EXPECT_EQ(early->LengthSeconds(), read->LengthSeconds());
            }
        }
        // Each load has used up its entry, and the junk never had one.
        EXPECT_EQ(resources.PreloadedCount(), 0u);
    }
    fs::remove_all(dir);
}

}  // namespace
