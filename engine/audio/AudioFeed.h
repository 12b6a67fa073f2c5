#pragma once
// Sound fed to a mixer channel a buffer at a time and converted to the mixer's sample format as
// it is heard, so that a clip is kept in memory in its own (smaller) form: a music track as its
// Ogg file (OggStream), a short sound as its samples at their own rate and channels (PcmFeed).
//
// Fill runs on the audio device's thread (a mixer channel's effect), everything else on the
// thread that owns the feed; Ended may be asked from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>

typedef struct _SDL_AudioStream SDL_AudioStream;

namespace Engine {

class AudioFeed {
public:
    // Samples as SDL describes them (SDL_AudioFormat).
    struct Format {
        int rate = 44100;
        uint16_t format = 0x8010;  // AUDIO_S16LSB
        int channels = 2;
    };

    virtual ~AudioFeed();
    AudioFeed(const AudioFeed&) = delete;
    AudioFeed& operator=(const AudioFeed&) = delete;

    // Writes the next `length` bytes of sound to `out`; a looping feed starts again from the
    // sound's beginning at its end, any other is silent after it. Returns the bytes of sound
    // written (fewer than `length` only at the end).
    size_t Fill(uint8_t* out, size_t length);
    // The whole sound was heard (never for a looping one, unless it cannot be read again).
    bool Ended() const { return ended.load(std::memory_order_acquire); }

protected:
    AudioFeed(const Format& out, bool loop) : out(out), loop(loop) {}
    // Converts from the sound's own samples; false when SDL has no such conversion.
    bool Convert(const Format& from);
    // Puts the next piece of the sound into `into` (starting again at the end when `loop`): the
    // bytes put, 0 when there was nothing this time but more may follow, -1 when there is no more.
    virtual long ReadMore(SDL_AudioStream& into) = 0;

    const Format out;
    const bool loop;

private:
    static void Silence(const Format& format, uint8_t* to, size_t length);
    static size_t FrameBytes(const Format& format);
    // At the sound's end: the resampler holds back its last input until more follows, so silence
    // follows it, and what is heard stops at the sound's own length.
    void Finish();

    Format in;
    SDL_AudioStream* converter = nullptr;
    int64_t framesIn = 0;
    int64_t framesOut = 0;
    int64_t framesToHear = -1;  // known at the end
    std::atomic<bool> ended{false};
};

}  // namespace Engine
