#include "engine/net/CurlModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace Engine::Net {

std::vector<std::string> CurlModule::Places() {
    std::vector<std::string> places;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) places.push_back((self.parent_path() / kFileName).string());
#ifdef POMKO_NET_MODULE_PATH
    places.emplace_back(POMKO_NET_MODULE_PATH);
#endif
    return places;
}

const CurlModuleApi* CurlModule::Load(const std::vector<std::string>& places, std::string& error) {
    error.clear();
    for (const std::string& place : places) {
        if (::access(place.c_str(), R_OK) != 0) continue;
        // Never closed: transports and their workers may run until the process ends.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            error = "the network module does not load: " + std::string(why ? why : place);
            return nullptr;
        }
        auto entry = reinterpret_cast<const CurlModuleApi* (*)()>(dlsym(module, "PomkoCurlModuleApi"));
        const CurlModuleApi* api = entry ? entry() : nullptr;
        if (!api || api->version != CurlModuleApi::kVersion || !api->create) {
            error = "the network module " + place + " is not of this build";
            return nullptr;
        }
        return api;
    }
    error = std::string("the network module ") + kFileName + " is missing";
    return nullptr;
}

}  // namespace Engine::Net
