#include "engine/video/VideoCodec.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace Engine {

namespace {

constexpr const char* kModuleFile = "libpomko_video_ffmpeg.so";

// Beside the running program first (an installed game), then where the build put it.
std::vector<std::string> ModulePlaces() {
    std::vector<std::string> places;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) places.push_back((self.parent_path() / kModuleFile).string());
#ifdef POMKO_VIDEO_MODULE_PATH
    places.emplace_back(POMKO_VIDEO_MODULE_PATH);
#endif
    return places;
}

struct Loaded {
    const VideoCodecApi* api = nullptr;
    std::string error;
};

Loaded Load() {
    Loaded result;
    for (const std::string& place : ModulePlaces()) {
        if (::access(place.c_str(), R_OK) != 0) continue;
        // Never closed: decoder threads and probes may run until the process ends.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            result.error = "the video module does not load: " + std::string(why ? why : place);
            return result;
        }
        auto entry = reinterpret_cast<const VideoCodecApi* (*)()>(dlsym(module, "PomkoVideoCodecApi"));
        const VideoCodecApi* api = entry ? entry() : nullptr;
        if (!api || api->version != VideoCodecApi::kVersion || !api->probe || !api->decode) {
            result.error = "the video module " + place + " is not of this build";
            return result;
        }
        result.api = api;
        return result;
    }
    result.error = std::string("the video module ") + kModuleFile + " is missing";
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
