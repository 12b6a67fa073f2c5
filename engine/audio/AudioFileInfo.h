#pragma once
// Facts about a sound file read without an audio device: sample rate, channels and length.
// WAV files are read through SDL's WAV loader (any format it knows), Ogg Vorbis files by walking
// their pages: the identification header gives the rate, the last page's granule position the
// number of sample frames.

#include <cstdint>
#include <string>

namespace Engine {

struct AudioFileInfo {
    int frequency = 0;  // sample frames per second
    int channels = 0;
    int64_t frames = 0;  // sample frames per channel
    // Ogg: the file ends inside a page, or with bytes that are no page (a cut-off download or
    // copy). What came before is still used; the length then counts only the whole pages.
    bool cutOff = false;

    double Seconds() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0.0; }

    // Reads a .wav or .ogg file (by its first bytes, not its extension); false with a reason in
    // `error` when the file cannot be read or is neither.
    static bool Read(const std::string& file, AudioFileInfo& info, std::string& error);
    static bool ReadWav(const std::string& file, AudioFileInfo& info, std::string& error);
    // Ogg Vorbis from bytes in memory (the whole file).
    static bool ParseOggVorbis(const std::string& bytes, AudioFileInfo& info, std::string& error);
};

}  // namespace Engine
