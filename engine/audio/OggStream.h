#pragma once
// An Ogg Vorbis file heard a few kilobytes at a time, in the mixer's sample format: a piece of
// music costs its compressed bytes and a small decoder instead of its whole decoded length
// (several megabytes a track).
//
// Fill runs on the audio device's thread (a mixer channel's effect), everything else on the
// thread that owns the stream; Ended may be asked from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

typedef struct _SDL_AudioStream SDL_AudioStream;

namespace Engine {

class OggStream {
public:
    // The samples the stream gives (SDL_AudioFormat).
    struct Format {
        int rate = 44100;
        uint16_t format = 0x8010;  // AUDIO_S16LSB
        int channels = 2;
    };

    // Over a whole Ogg Vorbis file in memory, shared by every play of it. Null with `error` set
    // when the bytes are not Ogg Vorbis or there is no conversion to `out`.
    static std::unique_ptr<OggStream> Open(std::shared_ptr<const std::string> bytes, const Format& out, bool loop,
                                           std::string& error);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Writes the next `length` bytes of sound to `out`; a looping stream starts again from the
    // file's beginning at its end, any other is silent after it. Returns the bytes of sound
    // written (fewer than `length` only at the end).
    size_t Fill(uint8_t* out, size_t length);
    // The whole file was heard (never for a looping one, unless it cannot be read again).
    bool Ended() const { return ended.load(std::memory_order_acquire); }

private:
    struct Reader;
    OggStream(std::shared_ptr<const std::string> bytes, const Format& out, bool loop);
    // Decodes one packet's worth into the converter; at the file's end starts again or flushes.
    void ReadMore();
    void Silence(uint8_t* out, size_t length) const;

    std::unique_ptr<Reader> reader;
    Format out;
    bool loop = false;
    SDL_AudioStream* converter = nullptr;
    int64_t bytesSinceStart = 0;
    bool fileDone = false;
    std::atomic<bool> ended{false};
};

}  // namespace Engine
