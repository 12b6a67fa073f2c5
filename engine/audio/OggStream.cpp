/*
 * Decodes an Ogg Vorbis file held in memory and pushes the samples, a piece at a time, into the
 * SDL converter passed to ReadMore. Open hands Reader's callbacks to libvorbisfile and sets up the
 * conversion from the stream's own rate and channels; only then can ReadMore decode. The read
 * position and decoder state sit in each stream's own Reader, so several plays can share the same
 * bytes.
 */
#include "engine/audio/OggStream.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Engine {

// The decoder reads the file from memory: the audio thread never waits for a disk.
struct OggStream::Reader {
    std::shared_ptr<const std::string> bytes;
    size_t at = 0;
    OggVorbis_File vorbis{};
    // Set only after ov_open_callbacks succeeds, so the destructor never clears a decoder that was
    // not set up.
    bool open = false;

    ~Reader() {
        if (open) ov_clear(&vorbis);
    }

    static size_t Read(void* into, size_t size, size_t count, void* source) {
        auto* r = static_cast<Reader*>(source);
        size_t want = size * count;
        // Clamped to what is left, so a read at the end copies nothing and returns 0, which the
        // decoder takes as end of file.
        size_t n = std::min(want, r->bytes->size() - r->at);
        std::memcpy(into, r->bytes->data() + r->at, n);
        r->at += n;
        return size ? n / size : 0;
    }
    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto* r = static_cast<Reader*>(source);
        ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(r->at)
                           : whence == SEEK_END ? static_cast<ogg_int64_t>(r->bytes->size())
                                                : 0;
        ogg_int64_t to = base + offset;
        // The end itself is a valid position: the decoder seeks there to learn the file's length.
        if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes->size())) return -1;
        r->at = static_cast<size_t>(to);
        return 0;
    }
    static long Tell(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }
};

OggStream::OggStream(std::shared_ptr<const std::string> bytes, const Format& format, bool looping)
    : AudioFeed(format, looping), reader(std::make_unique<Reader>()) {
    reader->bytes = std::move(bytes);
}

OggStream::~OggStream() = default;

std::unique_ptr<OggStream> OggStream::Open(std::shared_ptr<const std::string> bytes, const Format& out, bool loop,
                                           std::string& error) {
    if (!bytes) {
        error = "no file";
        return nullptr;
    }
    std::unique_ptr<OggStream> s(new OggStream(std::move(bytes), out, loop));
    Reader& r = *s->reader;
    // No close callback: the shared pointer in Reader owns the bytes. Reader is on the heap, so
    // the address given to the decoder stays good when the stream's unique_ptr is moved.
    ov_callbacks callbacks{&Reader::Read, &Reader::Seek, nullptr, &Reader::Tell};
    if (ov_open_callbacks(&r, &r.vorbis, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis file";
        return nullptr;
    }
    r.open = true;
    const vorbis_info* info = ov_info(&r.vorbis, -1);
    if (!info || !s->Convert({static_cast<int>(info->rate), AUDIO_S16LSB, info->channels})) {
        error = "no conversion to the mixer's format";
        return nullptr;
    }
    return s;
}

long OggStream::ReadMore(SDL_AudioStream& into) {
    char buffer[4096];
    int section = 0;
    // One call fills at most the buffer: 4096 bytes of 16-bit stereo are 1024 frames, about 23 ms
    // at 44.1 kHz.
    long got = ov_read(&reader->vorbis, buffer, sizeof buffer, 0, 2, 1, &section);  // 16-bit little-endian, signed
    if (got == OV_HOLE) return 0;  // a gap in the stream: what follows still plays
    if (got > 0) {
        bytesSinceStart += got;
        return SDL_AudioStreamPut(&into, buffer, static_cast<int>(got)) == 0 ? got : -1;
    }
    // Rewinds at the end of a looping stream and returns 0: nothing added, but not finished. A
    // stream that gave no bytes since its last start ends instead, or it would rewind forever.
    if (got == 0 && loop && bytesSinceStart > 0 && ov_pcm_seek(&reader->vorbis, 0) == 0) {
        bytesSinceStart = 0;
        return 0;
    }
    return -1;
}

}  // namespace Engine
