/*
 * Works out a sound file's rate, channel count and length without opening an audio device. Read
 * loads the whole file and picks the parser by its first four bytes: a WAV goes by path to SDL,
 * which loads it again, while Ogg pages are walked in the bytes already in memory. The Ogg walk
 * writes into the caller's info as it goes, so after a false result it may be partly filled.
 */
#include "engine/audio/AudioFileInfo.h"

#include <SDL.h>

#include "engine/core/Resources.h"

namespace Engine {

namespace {

// Does no bounds check: at + 4 must not pass the end of b. Going from the highest byte down, the
// bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t ReadLe32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

uint64_t ReadLe64(const std::string& b, size_t at) {
    return static_cast<uint64_t>(ReadLe32(b, at)) | (static_cast<uint64_t>(ReadLe32(b, at + 4)) << 32);
}

constexpr size_t kPageHeader = 27;
// An Ogg page on which no packet ends carries all ones as its granule position, so it tells
// nothing about the length.
constexpr uint64_t kNoGranule = ~0ull;

}  // namespace

bool AudioFileInfo::Read(const std::string& file, AudioFileInfo& info, std::string& error) {
    std::string bytes;
    if (!Resources::ReadWholeFile(file, bytes)) {
        error = "cannot open " + file;
        return false;
    }
    if (bytes.compare(0, 4, "OggS") == 0) return ParseOggVorbis(bytes, info, error);
    if (bytes.compare(0, 4, "RIFF") == 0) return ReadWav(file, info, error);
    error = file + " is neither a WAV nor an Ogg file";
    return false;
}

bool AudioFileInfo::ReadWav(const std::string& file, AudioFileInfo& info, std::string& error) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
        error = file + ": " + SDL_GetError();
        return false;
    }
    SDL_FreeWAV(buffer);
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame, so 176400 bytes are 44100 frames.
    int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) {
        error = file + ": unusable WAV format";
        return false;
    }
    info.frequency = spec.freq;
    info.channels = spec.channels;
    info.frames = length / static_cast<Uint32>(frameBytes);
    return true;
}

bool AudioFileInfo::ParseOggVorbis(const std::string& b, AudioFileInfo& info, std::string& error) {
    bool haveHeader = false;
    uint32_t serial = 0;
    uint64_t lastGranule = kNoGranule;
    size_t at = 0;
    while (at + kPageHeader <= b.size() && b.compare(at, 4, "OggS") == 0) {
        size_t segments = static_cast<unsigned char>(b[at + 26]);
        if (at + kPageHeader + segments > b.size()) break;
        size_t body = 0;
        // The table's entries add up to the body's length: 255, 255 and 10 give 520 bytes.
        for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(b[at + kPageHeader + i]);
        size_t bodyAt = at + kPageHeader + segments;
        if (bodyAt + body > b.size()) break;  // a cut-off last page: keep what came before (see cutOff)
        uint32_t pageSerial = ReadLe32(b, at + 14);
        if (!haveHeader) {
            // The first packet of the stream is the identification header: 0x01 "vorbis", version,
            // channels, rate.
            if (body < 16 || b[bodyAt] != 1 || b.compare(bodyAt + 1, 6, "vorbis") != 0) {
                error = "not an Ogg Vorbis stream";
                return false;
            }
            info.channels = static_cast<unsigned char>(b[bodyAt + 11]);
            info.frequency = static_cast<int>(ReadLe32(b, bodyAt + 12));
            serial = pageSerial;
            haveHeader = true;
        } else if (pageSerial == serial) {
            uint64_t granule = ReadLe64(b, at + 6);
            // The last usable position wins; a final page without one leaves the earlier value
            // standing.
            if (granule != kNoGranule) lastGranule = granule;
        }
        at = bodyAt + body;
    }
    // The walk stops exactly at the end only when whole pages fill the file.
    info.cutOff = at != b.size();
    if (!haveHeader || info.frequency <= 0) {
        error = "no Vorbis identification header";
        return false;
    }
    info.frames = lastGranule == kNoGranule ? 0 : static_cast<int64_t>(lastGranule);
    return true;
}

}  // namespace Engine
