#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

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
    EXPECT_NEAR(clip->Length(), GetParam().seconds, 1e-4);
    EXPECT_EQ(clip, AudioClip::Load(GetParam().name)) << "clips are cached by name";
}

INSTANTIATE_TEST_SUITE_P(AudioGameSounds, AudioClipLength,
                         ::testing::Values(ClipCase{"sfx_click", 1764 / 22050.0},
                                           ClipCase{"voice_pomko_hello", 10757 / 22050.0},
                                           ClipCase{"music_home", 1176000 / 44100.0}));

TEST(AudioClip, MissingClipIsEmptyWithOneLogLine) {
    Log::SetEchoToStderr(false);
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
    ASSERT_GT(whole.size(), 1000u);
    fs::path dir = fs::temp_directory_path() / ("pomko-clip-cut-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        std::string name;
        std::string bytes;
        int warnings;
    };
    const Case cases[] = {
        {"whole", whole, 0},
        {"cut in a page", whole.substr(0, whole.size() / 2), 1},
        {"junk after the pages", whole + "garbage", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = dir / "clip.ogg";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        LogCapture log;
        auto clip = AudioClip::FromFile("clip", file.string());
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), c.warnings);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        if (c.warnings) {
            EXPECT_LT(clip->Length(), 30.0);
        }
    }
    fs::remove_all(dir);
}

}  // namespace
