/*
 * Pulls source frames through an SDL audio stream that converts them to the output format, and
 * pads each buffer with silence. Convert has to succeed first; without a converter, Fill gives
 * silence only. Fill asks ReadMore for input when the converter runs dry, and a negative answer
 * leads to Finish, which fixes how many frames are still to be heard.
 */
#include "engine/audio/AudioFeed.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Engine {

AudioFeed::~AudioFeed() {
    if (converter) SDL_FreeAudioStream(converter);
}

bool AudioFeed::Convert(const Format& from) {
    if (from.channels <= 0 || from.channels > 8 || from.rate <= 0) return false;
    in = from;
    converter = SDL_NewAudioStream(from.format, static_cast<Uint8>(from.channels), from.rate, out.format,
                                   static_cast<Uint8>(out.channels), out.rate);
    return converter != nullptr;
}

size_t AudioFeed::FrameBytes(const Format& format) {
    return static_cast<size_t>(SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels);
}

void AudioFeed::Silence(const Format& format, uint8_t* to, size_t length) {
    if (SDL_AUDIO_ISSIGNED(format.format) || SDL_AUDIO_ISFLOAT(format.format)) {
        std::memset(to, 0, length);
    } else if (SDL_AUDIO_BITSIZE(format.format) == 8) {
        std::memset(to, 0x80, length);
    } else {
        Uint16 mid = 0x8000;
        // The middle value is swapped when the format's byte order differs from the machine's.
        if (SDL_AUDIO_ISBIGENDIAN(format.format) != (SDL_BYTEORDER == SDL_BIG_ENDIAN)) mid = SDL_Swap16(mid);
        for (size_t i = 0; i + 1 < length; i += 2) std::memcpy(to + i, &mid, 2);
    }
}

void AudioFeed::Finish() {
    // Rounds to the nearest frame: 1000 frames from 22050 to 48000 Hz are 2176.87, so 2177. A
    // count of 0 or more also tells Fill to read no further.
    framesToHear = (framesIn * out.rate + in.rate / 2) / in.rate;
    // A tenth of a second is more than the resampler keeps back.
    std::vector<uint8_t> silence(static_cast<size_t>(in.rate / 10 + 1) * FrameBytes(in));
    Silence(in, silence.data(), silence.size());
    // The silence pushes the last real frames out of the resampler; Fill stops at framesToHear, so
    // the surplus is not heard.
    if (in.rate != out.rate) SDL_AudioStreamPut(converter, silence.data(), static_cast<int>(silence.size()));
    SDL_AudioStreamFlush(converter);
}

size_t AudioFeed::Fill(uint8_t* to, size_t length) {
    const size_t frame = FrameBytes(out);
    size_t done = 0;
    while (converter && !ended.load(std::memory_order_relaxed)) {
        size_t want = (length - done) / frame;
        if (framesToHear >= 0)
            want = std::min(want, static_cast<size_t>(std::max<int64_t>(0, framesToHear - framesOut)));
        // Tested before the full-buffer check, so a sound whose last frame just fills the buffer
        // ends in this call, not the next.
        if (framesToHear >= 0 && framesOut >= framesToHear) {
            ended.store(true, std::memory_order_release);
            break;
        }
        if (want == 0) break;
        int got = SDL_AudioStreamGet(converter, to + done, static_cast<int>(want * frame));
        if (got > 0) {
            done += static_cast<size_t>(got);
            framesOut += got / static_cast<int>(frame);
            continue;
        }
        if (got < 0 || framesToHear >= 0) {
            ended.store(true, std::memory_order_release);  // all there was is heard
            break;
        }
        long put = ReadMore(*converter);
        if (put > 0) framesIn += put / static_cast<long>(FrameBytes(in));
        else if (put < 0) Finish();  // the end, a damaged stream or a full converter
    }
    if (done < length) Silence(out, to + done, length - done);
    // Counts only converted sound, not the silence added after it.
    return done;
}

}  // namespace Engine
