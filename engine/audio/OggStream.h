#pragma once
// An Ogg Vorbis file heard a few kilobytes at a time: a piece of music costs its compressed bytes
// and a small decoder instead of its whole decoded length (several megabytes a track). Opening one
// sets up the decoder's tables, a few milliseconds: do it off the main thread.

#include <memory>
#include <string>

#include "engine/audio/AudioFeed.h"

namespace Engine {

class OggStream : public AudioFeed {
public:
    // Over a whole Ogg Vorbis file in memory, shared by every play of it. Null with `error` set
    // when the bytes are not Ogg Vorbis or there is no conversion to `out`.
    static std::unique_ptr<OggStream> Open(std::shared_ptr<const std::string> bytes, const Format& out, bool loop,
                                           std::string& error);
    ~OggStream() override;

private:
    struct Reader;
    OggStream(std::shared_ptr<const std::string> bytes, const Format& out, bool loop);
    long ReadMore(SDL_AudioStream& into) override;

    std::unique_ptr<Reader> reader;
    int64_t bytesSinceStart = 0;
};

}  // namespace Engine
