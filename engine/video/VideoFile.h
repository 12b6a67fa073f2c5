#pragma once
// Facts about a video file, read with FFmpeg (in the video module, see VideoCodec.h) without
// decoding it all.

#include <string>

namespace Engine {

struct VideoFileInfo {
    bool ok = false;
    int width = 0;
    int height = 0;
    double durationSeconds = 0;
    bool hasAudio = false;
    std::string error;
};

class VideoFile {
public:
    // Opens the container, finds a video stream with a decoder and decodes its first picture.
    static VideoFileInfo Probe(const std::string& path);
    // Probe(path).ok; `why` says what failed.
    static bool Opens(const std::string& path, std::string& why);
};

}  // namespace Engine
