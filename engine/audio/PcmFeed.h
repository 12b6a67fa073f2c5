#pragma once
// A short sound kept as its decoded samples at their own rate and channels (a 22 kHz mono voice
// takes a quarter of what it would in the mixer's 44.1 kHz stereo), converted as it is heard.
// Made in microseconds: a decoded clip is heard at once.

#include <memory>
#include <vector>

#include "engine/audio/AudioFeed.h"

namespace Engine {

// Decoded samples as read from a file.
struct PcmSound {
    std::vector<uint8_t> bytes;
    AudioFeed::Format format{0, 0x8010, 0};  // the file's own rate and channels
};

class PcmFeed : public AudioFeed {
public:
    // Over samples shared by every play of them; null when there is no conversion to `out`.
    static std::unique_ptr<PcmFeed> Open(std::shared_ptr<const PcmSound> sound, const Format& out, bool loop);

private:
    PcmFeed(std::shared_ptr<const PcmSound> sound, const Format& out, bool loop)
        : AudioFeed(out, loop), sound(std::move(sound)) {}
    long ReadMore(SDL_AudioStream& into) override;

    std::shared_ptr<const PcmSound> sound;
    size_t at = 0;
};

}  // namespace Engine
