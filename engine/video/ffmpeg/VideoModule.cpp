// The entry point of the video module (see engine/video/VideoCodec.h): the one symbol the game
// looks up after loading it.
#include "engine/video/ffmpeg/VideoModule.h"

#include "engine/video/VideoCodec.h"

extern "C" __attribute__((visibility("default"))) const Engine::VideoCodecApi* PomkoVideoCodecApi() {
    static const Engine::VideoCodecApi api{Engine::VideoCodecApi::kVersion, &Engine::ProbeVideo, &Engine::DecodeVideo};
    return &api;
}
