/*
 * Feeds a clip's decoded samples to the SDL converter in pieces of whole frames, keeping a
 * position per play so that plays can share the samples.
 */
#include "engine/audio/PcmFeed.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

namespace {
// About a mixer buffer's worth of a 22 kHz mono sound per piece.
constexpr size_t kPieceBytes = 4096;
}  // namespace

std::unique_ptr<PcmFeed> PcmFeed::Open(std::shared_ptr<const PcmSound> sound, const Format& out, bool loop) {
    if (!sound) return nullptr;
    std::unique_ptr<PcmFeed> feed(new PcmFeed(sound, out, loop));
    if (!feed->Convert(sound->format)) return nullptr;
    return feed;
}

long PcmFeed::ReadMore(SDL_AudioStream& into) {
    const std::vector<uint8_t>& bytes = sound->bytes;
    size_t frame = static_cast<size_t>(SDL_AUDIO_BITSIZE(sound->format.format) / 8 * sound->format.channels);
    // Drops a trailing partial frame: 10 bytes of 16-bit stereo (4-byte frames) give 8.
    size_t whole = bytes.size() / frame * frame;
    if (at >= whole) {
        // An empty sound ends even when looping, as rewinding it would yield nothing forever.
        if (!loop || whole == 0) return -1;
        at = 0;
    }
    size_t piece = std::min(kPieceBytes / frame * frame, whole - at);
    if (SDL_AudioStreamPut(&into, bytes.data() + at, static_cast<int>(piece)) != 0) return -1;
    at += piece;
    return static_cast<long>(piece);
}

}  // namespace Engine
