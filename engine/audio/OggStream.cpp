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
    bool open = false;

    ~Reader() {
        if (open) ov_clear(&vorbis);
    }

    static size_t Read(void* into, size_t size, size_t count, void* source) {
        auto* r = static_cast<Reader*>(source);
        size_t want = size * count;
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
        if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes->size())) return -1;
        r->at = static_cast<size_t>(to);
        return 0;
    }
    static long Tell(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }
};

OggStream::OggStream(std::shared_ptr<const std::string> bytes, const Format& format, bool looping)
    : reader(std::make_unique<Reader>()), out(format), loop(looping) {
    reader->bytes = std::move(bytes);
}

std::unique_ptr<OggStream> OggStream::Open(std::shared_ptr<const std::string> bytes, const Format& out, bool loop,
                                           std::string& error) {
    if (!bytes) {
        error = "no file";
        return nullptr;
    }
    std::unique_ptr<OggStream> s(new OggStream(std::move(bytes), out, loop));
    Reader& r = *s->reader;
    ov_callbacks callbacks{&Reader::Read, &Reader::Seek, nullptr, &Reader::Tell};
    if (ov_open_callbacks(&r, &r.vorbis, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis file";
        return nullptr;
    }
    r.open = true;
    const vorbis_info* info = ov_info(&r.vorbis, -1);
    if (!info || info->channels <= 0 || info->channels > 8 || info->rate <= 0) {
        error = "no conversion to the mixer's format";
        return nullptr;
    }
    s->converter = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                                      out.format, static_cast<Uint8>(out.channels), out.rate);
    if (!s->converter) {
        error = "no conversion to the mixer's format";
        return nullptr;
    }
    return s;
}

OggStream::~OggStream() {
    if (converter) SDL_FreeAudioStream(converter);
}

void OggStream::ReadMore() {
    char buffer[4096];
    int section = 0;
    long got = ov_read(&reader->vorbis, buffer, sizeof buffer, 0, 2, 1, &section);  // 16-bit little-endian, signed
    if (got == OV_HOLE) return;  // a gap in the stream: what follows still plays
    if (got > 0) {
        if (SDL_AudioStreamPut(converter, buffer, static_cast<int>(got)) == 0) {
            bytesSinceStart += got;
            return;
        }
    } else if (got == 0 && loop && bytesSinceStart > 0 && ov_pcm_seek(&reader->vorbis, 0) == 0) {
        bytesSinceStart = 0;
        return;
    }
    // The end, a damaged stream or a full converter: what was converted is still heard.
    fileDone = true;
    SDL_AudioStreamFlush(converter);
}

void OggStream::Silence(uint8_t* to, size_t length) const {
    if (SDL_AUDIO_ISSIGNED(out.format) || SDL_AUDIO_ISFLOAT(out.format)) {
        std::memset(to, 0, length);
    } else if (SDL_AUDIO_BITSIZE(out.format) == 8) {
        std::memset(to, 0x80, length);
    } else {
        Uint16 mid = 0x8000;
        if (SDL_AUDIO_ISBIGENDIAN(out.format) != (SDL_BYTEORDER == SDL_BIG_ENDIAN)) mid = SDL_Swap16(mid);
        for (size_t i = 0; i + 1 < length; i += 2) std::memcpy(to + i, &mid, 2);
    }
}

size_t OggStream::Fill(uint8_t* to, size_t length) {
    const size_t frame = static_cast<size_t>(SDL_AUDIO_BITSIZE(out.format) / 8 * out.channels);
    size_t done = 0;
    while (!ended.load(std::memory_order_relaxed)) {
        size_t want = (length - done) / frame * frame;
        if (want == 0) break;
        int got = SDL_AudioStreamGet(converter, to + done, static_cast<int>(want));
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (got < 0 || fileDone) {
            ended.store(true, std::memory_order_release);
        } else {
            ReadMore();
        }
    }
    if (done < length) Silence(to + done, length - done);
    return done;
}

}  // namespace Engine
