/*
 * Checks a track streamed from bytes in memory against the same file decoded in one go. Both sides
 * are given the same output format, so raw bytes can be compared directly. The tests pull audio
 * through Heard(), whose uneven buffers put the boundaries in awkward places, and cover a plain
 * run, a looping run and input that has to be refused.
 */
#include "engine/audio/OggStream.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MixerAudioOutput.h"
#include "engine/core/Resources.h"

using namespace Engine;

namespace {

std::string GameSound(const char* path) { return (std::filesystem::path(POMKO_ASSETS_DIR) / "sounds" / path).string(); }

// Returns the shared string even when the read failed, since ASSERT cannot be used in a function
// that returns a value. The failure is still recorded, with the path.
std::shared_ptr<const std::string> FileBytes(const std::string& file) {
    auto bytes = std::make_shared<std::string>();
    EXPECT_TRUE(Resources::ReadWholeFile(file, *bytes)) << file;
    return bytes;
}

std::vector<uint8_t> WholeDecode(const std::string& file, const OggStream::Format& format) {
    std::string error;
    Mix_Chunk* chunk = MixerAudioOutput::DecodeChunk(file, format, error);
    EXPECT_NE(chunk, nullptr) << error;
    if (!chunk) return {};
    // The samples are copied out first because Mix_FreeChunk releases the buffer that abuf points
    // to.
    std::vector<uint8_t> bytes(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return bytes;
}

// Fills as the mixer does, in buffers of uneven sizes, until the stream ends or `most` bytes.
std::vector<uint8_t> Heard(OggStream& stream, size_t frameBytes, size_t most) {
    std::vector<uint8_t> heard;
    // Sizes in frames, so no buffer splits a frame. With 4-byte frames they come to 16384, 4000,
    // 65536 and 12 bytes.
    const size_t pieces[] = {4096, 1000, 16384, 3};
    for (size_t i = 0; !stream.Ended() && heard.size() < most; ++i) {
        // The 0xAB filler shows whether Fill() itself wrote the zeros behind the last sample.
        std::vector<uint8_t> buffer(pieces[i % 4] * frameBytes, 0xAB);
        size_t got = stream.Fill(buffer.data(), buffer.size());
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<ptrdiff_t>(got), buffer.end(), [](uint8_t b) {
            return b == 0;
        })) << "after the end: silence";
        heard.insert(heard.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(got));
    }
    return heard;
}

// Streamed at the file's own rate, a track gives exactly the samples of the whole decode; at
// another rate and sample format, the same length but for the resampler's last few milliseconds.
TEST(OggStream, GivesTheSamplesOfTheWholeDecode) {
    struct Case {
        const char* name;
        OggStream::Format format;
        bool exact;
    };
    const Case cases[] = {
        {"44.1 kHz stereo 16-bit", {44100, AUDIO_S16LSB, 2}, true},
        {"48 kHz mono float", {48000, AUDIO_F32SYS, 1}, false},
    };
    std::string file = GameSound("music/music_home.ogg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto stream = OggStream::Open(FileBytes(file), c.format, false, error);
        ASSERT_NE(stream, nullptr) << error;
        // Both formats give 4 bytes: 16 / 8 * 2 for the stereo case and 32 / 8 * 1 for the mono
        // one.
        size_t frameBytes = SDL_AUDIO_BITSIZE(c.format.format) / 8 * static_cast<size_t>(c.format.channels);
        // The 64 MiB limit only stops a stream that fails to end; the track is about 4.7 MB here.
        std::vector<uint8_t> heard = Heard(*stream, frameBytes, 64u << 20);
        EXPECT_TRUE(stream->Ended());
        std::vector<uint8_t> whole = WholeDecode(file, c.format);
        if (c.exact) {
            EXPECT_TRUE(heard == whole) << heard.size() << " bytes streamed, " << whole.size() << " decoded";
        } else {
            // 1176000 frames at 44100 Hz last about 26.67 s, and 0.02 s allows 960 frames of
            // difference at 48 kHz.
            EXPECT_NEAR(static_cast<double>(heard.size()) / frameBytes / c.format.rate, 1176000 / 44100.0, 0.02);
        }
    }
}

TEST(OggStream, ALoopingStreamStartsAgainFromTheFirstSample) {
    OggStream::Format format{44100, AUDIO_S16LSB, 2};
    std::string file = GameSound("music/music_ingame_1.ogg");
    std::vector<uint8_t> whole = WholeDecode(file, format);
    ASSERT_FALSE(whole.empty());
    std::string error;
    auto stream = OggStream::Open(FileBytes(file), format, true, error);
    ASSERT_NE(stream, nullptr) << error;
    // Asks for one and a half rounds. A looping stream does not end, so this limit is what stops
    // Heard().
    std::vector<uint8_t> heard = Heard(*stream, 4, whole.size() + whole.size() / 2);
    EXPECT_FALSE(stream->Ended());
    ASSERT_GE(heard.size(), whole.size() + whole.size() / 2);
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), heard.begin()));
    // Heard() can overshoot its limit by almost one buffer, up to 65536 bytes. That must fit in
    // the other half of the track, or this would read past the end of `whole`.
    EXPECT_TRUE(std::equal(heard.begin() + static_cast<ptrdiff_t>(whole.size()), heard.end(), whole.begin()))
        << "the second time round is the track again";
}

TEST(OggStream, BytesThatAreNoOggVorbisAreRefused) {
    // The last case has the right page marker with only zeros behind it. It is joined from two
    // strings because a plain literal would end at its first zero byte.
    const std::string cases[] = {"", "RIFF....WAVEfmt ", std::string("OggS") + std::string(60, '\0')};
    for (const std::string& bytes : cases) {
        std::string error;
        EXPECT_EQ(OggStream::Open(std::make_shared<const std::string>(bytes), {}, false, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
