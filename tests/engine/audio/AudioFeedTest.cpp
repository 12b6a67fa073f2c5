/*
 * Checks that sound handed out piece by piece equals the same file decoded in one go. Two kinds of
 * AudioFeed are tested: OggStream, which decodes while it is read, and PcmFeed, which converts
 * samples decoded beforehand. An opener function per sound hides the difference, Heard drains the
 * feed in uneven buffers, and WholeDecode supplies the bytes to compare with. No mixer is opened,
 * so the output formats are chosen freely by the tests.
 */
#include "engine/audio/AudioFeed.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/OggStream.h"
#include "engine/audio/PcmFeed.h"
#include "engine/core/Resources.h"

using namespace Engine;

namespace {

std::string GameSound(const char* path) { return (std::filesystem::path(POMKO_ASSETS_DIR) / "sounds" / path).string(); }

// Uses EXPECT because gtest's fatal assertions work only in functions returning void; after a
// failed read the caller still gets a string.
std::shared_ptr<const std::string> FileBytes(const std::string& file) {
    auto bytes = std::make_shared<std::string>();
    EXPECT_TRUE(Resources::ReadWholeFile(file, *bytes)) << file;
    return bytes;
}

std::vector<uint8_t> WholeDecode(const std::string& file, const AudioFeed::Format& format) {
    std::string error;
    Mix_Chunk* chunk = MixerAudioOutput::DecodeChunk(file, format, error);
    EXPECT_NE(chunk, nullptr) << error;
    if (!chunk) return {};
    // The samples belong to the chunk, so they are copied out before it is freed.
    std::vector<uint8_t> bytes(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return bytes;
}

// Fills as the mixer does, in buffers of uneven sizes, until the feed ends or `most` bytes.
std::vector<uint8_t> Heard(AudioFeed& feed, size_t frameBytes, size_t most) {
    std::vector<uint8_t> heard;
    // Sizes in frames, not bytes, so no request splits a frame. With 4-byte frames the buffers are
    // 16384, 4000, 65536 and 12 bytes.
    const size_t pieces[] = {4096, 1000, 16384, 3};
    // The limit is tested before each fill, so the result may run past it by part of a buffer. For
    // a looping feed it is the only thing that ends this loop.
    for (size_t i = 0; !feed.Ended() && heard.size() < most; ++i) {
        // Filled with a non-zero byte so that anything Fill leaves untouched behind the sound
        // shows up as a failure in the silence check.
        std::vector<uint8_t> buffer(pieces[i % 4] * frameBytes, 0xAB);
        size_t got = feed.Fill(buffer.data(), buffer.size());
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<ptrdiff_t>(got), buffer.end(), [](uint8_t b) {
            return b == 0;
        })) << "after the end: silence";
        heard.insert(heard.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(got));
    }
    return heard;
}

using Opener = std::function<std::unique_ptr<AudioFeed>(const std::string& file, const AudioFeed::Format&, bool loop)>;

std::unique_ptr<AudioFeed> OpenOgg(const std::string& file, const AudioFeed::Format& format, bool loop) {
    std::string error;
    auto stream = OggStream::Open(FileBytes(file), format, loop, error);
    EXPECT_NE(stream, nullptr) << error;
    return stream;
}

// The samples are decoded once without naming an output format; the conversion to the wanted one
// is left to the feed.
std::unique_ptr<AudioFeed> OpenPcm(const std::string& file, const AudioFeed::Format& format, bool loop) {
    std::string error;
    auto pcm = MixerAudioOutput::DecodePcm(file, error);
    EXPECT_NE(pcm, nullptr) << error;
    return PcmFeed::Open(pcm, format, loop);
}

// A music track streamed from its Ogg file, and a voice and an effect kept as their own samples.
struct Sound {
    const char* name;
    const char* file;
    Opener open;
    int rate;  // the file's own
    double seconds;
};
const Sound kSounds[] = {
    {"streamed music", "music/music_home.ogg", OpenOgg, 44100, 1176000 / 44100.0},
    {"a voice's samples", "voice/voice_pomko_hello.ogg", OpenPcm, 22050, 10757 / 22050.0},
    {"an effect's samples", "sfx/sfx_click.wav", OpenPcm, 22050, 1764 / 22050.0},
};

// At the file's own rate, a feed gives exactly the samples of the whole decode; at another rate
// and sample format, the same length to a sample (a short effect keeps its last milliseconds).
TEST(AudioFeed, GivesTheSamplesOfTheWholeDecode) {
    for (const Sound& sound : kSounds) {
        // The first format keeps the file's rate, so bytes can be compared exactly. The second
        // forces a new rate, sample type and channel count, where only the length is compared.
        const AudioFeed::Format formats[] = {{sound.rate, AUDIO_S16LSB, 2}, {48000, AUDIO_F32SYS, 1}};
        for (const AudioFeed::Format& format : formats) {
            SCOPED_TRACE(std::string(sound.name) + " at " + std::to_string(format.rate));
            std::string file = GameSound(sound.file);
            auto feed = sound.open(file, format, false);
            ASSERT_NE(feed, nullptr);
            // Bits to bytes, times channels: both formats come to 4 bytes, 16 / 8 * 2 and 32 / 8 *
            // 1.
            size_t frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * static_cast<size_t>(format.channels);
            // The limit of 64 MiB is far above the longest sound, about 5 MB here, so a feed that
            // never ends fails the next check instead of filling memory.
            std::vector<uint8_t> heard = Heard(*feed, frameBytes, 64u << 20);
            EXPECT_TRUE(feed->Ended());
            if (format.rate == sound.rate) {
                std::vector<uint8_t> whole = WholeDecode(file, format);
                // Compared inside EXPECT_TRUE so that a failure prints two sizes and not millions
                // of bytes.
                EXPECT_TRUE(heard == whole) << heard.size() << " bytes fed, " << whole.size() << " decoded";
            } else {
                // One frame of tolerance: the 0.08 s click must give 3840 frames at 48000 Hz, give
                // or take one.
                EXPECT_NEAR(static_cast<double>(heard.size()) / frameBytes / format.rate, sound.seconds,
                            1.0 / format.rate);
            }
        }
    }
}

TEST(AudioFeed, ALoopingFeedStartsAgainFromTheFirstSample) {
    for (const Sound& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        AudioFeed::Format format{sound.rate, AUDIO_S16LSB, 2};
        std::string file = GameSound(sound.file);
        std::vector<uint8_t> whole = WholeDecode(file, format);
        ASSERT_FALSE(whole.empty());
        auto feed = sound.open(file, format, true);
        ASSERT_NE(feed, nullptr);
        // Two and a half rounds. For the click, 1764 frames of 4 bytes are 7056 bytes, so this is
        // 17640 and the loop restarts twice.
        size_t rounds = 2 * whole.size() + whole.size() / 2;
        std::vector<uint8_t> heard = Heard(*feed, 4, rounds);
        EXPECT_FALSE(feed->Ended());
        // Fatal, because the ranges compared below reach up to this many bytes.
        ASSERT_GE(heard.size(), rounds);
        for (size_t round = 0; round < 3; ++round) {
            // The last round is cut off at the half: for the click it covers bytes 14112 to 17640
            // and is compared with the first 3528 of the whole.
            size_t from = round * whole.size(), to = std::min(rounds, from + whole.size());
            EXPECT_TRUE(std::equal(heard.begin() + static_cast<ptrdiff_t>(from),
                                   heard.begin() + static_cast<ptrdiff_t>(to), whole.begin()))
                << "round " << round << " is the sound again";
        }
    }
}

TEST(AudioFeed, BytesThatAreNoOggVorbisAreRefused) {
    // The last case begins with a valid Ogg page mark and has nothing usable behind it, so
    // checking the mark alone is not enough. The zeros are added by count because a plain literal
    // would end at the first one.
    const std::string cases[] = {"", "RIFF....WAVEfmt ", std::string("OggS") + std::string(60, '\0')};
    for (const std::string& bytes : cases) {
        std::string error;
        EXPECT_EQ(OggStream::Open(std::make_shared<const std::string>(bytes), {}, false, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
