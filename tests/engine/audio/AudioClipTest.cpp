#include <gtest/gtest.h>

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

}  // namespace
