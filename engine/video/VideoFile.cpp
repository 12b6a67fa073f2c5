/*
 * Forwards file checks to the video module's probe; if the module does not load, ok stays false
 * and the loader's error is the answer.
 */
#include "engine/video/VideoFile.h"

#include "engine/video/VideoCodec.h"

namespace Engine {

VideoFileInfo VideoFile::Probe(const std::string& path) {
    VideoFileInfo info;
    const VideoCodecApi* codec = VideoCodec::Get(info.error);
    return codec ? codec->probe(path) : info;
}

bool VideoFile::Opens(const std::string& path, std::string& why) {
    VideoFileInfo info = Probe(path);
    why = info.error;
    return info.ok;
}

}  // namespace Engine
