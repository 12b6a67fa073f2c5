/*
 * Loads the video module once per process and hands out its table of functions. The first caller
 * does the loading inside call_once while other threads wait, and the outcome, table or error
 * text, stays in a static that later calls read without trying again.
 */
#include "engine/video/VideoCodec.h"

#include <mutex>
#include <vector>

#include "engine/core/Module.h"

namespace Engine {

namespace {

constexpr const char* kModuleFile = "libpomko_video_ffmpeg.so";

struct Loaded {
    const VideoCodecApi* api = nullptr;
    std::string error;
};

Loaded Load() {
#ifdef POMKO_VIDEO_MODULE_PATH
    const std::vector<std::string> places = ModulePlaces(kModuleFile, POMKO_VIDEO_MODULE_PATH);
#else
    const std::vector<std::string> places = ModulePlaces(kModuleFile, nullptr);
#endif
    Loaded result;
    std::string place;
    auto api = static_cast<const VideoCodecApi*>(
        OpenModule(places, kModuleFile, "the video module", "PomkoVideoCodecApi", place, result.error));
    if (!result.error.empty()) return result;
    // The version is compared before probe and decode are looked at, since a table of another
    // version may be laid out differently.
    if (!api || api->version != VideoCodecApi::kVersion || !api->probe || !api->decode) {
        result.error = "the video module " + place + " is not of this build";
        return result;
    }
    result.api = api;
    return result;
}

}  // namespace

const VideoCodecApi* VideoCodec::Get(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    error = loaded.error;
    return loaded.api;
}

}  // namespace Engine
