#pragma once
// FFmpeg and the many libraries it brings are not linked into the game: they live in a module of
// their own (libpomko_video_ffmpeg.so, built from engine/video/ffmpeg/), loaded the first time a
// video is probed or played, so that a start that plays no video does not pay for loading them.
// The module stays loaded until the process ends.

#include <string>

namespace Engine {

class VideoDecoder;
struct VideoFileInfo;

// What the module gives; the entry point below returns it.
struct VideoCodecApi {
    // Checked against kVersion: a module of another build is not used.
    int version = 0;
    // VideoFile::Probe.
    VideoFileInfo (*probe)(const std::string& path) = nullptr;
    // The whole decode of `decoder`, on its own thread (VideoDecoder::Run).
    void (*decode)(VideoDecoder& decoder) = nullptr;

    static constexpr int kVersion = 1;
};

class VideoCodec {
public:
    // The module, loaded on the first call (any thread); null when it cannot be loaded, with
    // `error` saying why (the same answer on every later call).
    static const VideoCodecApi* Get(std::string& error);
};

}  // namespace Engine

// The module's one exported function.
extern "C" const Engine::VideoCodecApi* PomkoVideoCodecApi();
