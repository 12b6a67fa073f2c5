#pragma once
// What the video module's sources give its entry point (VideoModule.cpp); FFmpeg is reached only
// from this folder, which is built as the module and not into the engine.

#include <string>

#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoFile.h"

namespace Engine {

// VideoFile::Probe, done with FFmpeg.
VideoFileInfo ProbeVideo(const std::string& path);
// The decoding thread's whole work for `decoder`.
void DecodeVideo(VideoDecoder& decoder);

}  // namespace Engine
