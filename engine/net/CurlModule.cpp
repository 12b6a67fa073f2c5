/*
 * Opens the network module from a list of candidate places and hands out its function table only
 * after checking it.
 */
#include "engine/net/CurlModule.h"

#include "engine/core/Module.h"

namespace Engine::Net {

std::vector<std::string> CurlModule::Places() {
#ifdef POMKO_NET_MODULE_PATH
    return ModulePlaces(kFileName, POMKO_NET_MODULE_PATH);
#else
    return ModulePlaces(kFileName, nullptr);
#endif
}

const CurlModuleApi* CurlModule::Load(const std::vector<std::string>& places, std::string& error) {
    std::string place;
    auto api = static_cast<const CurlModuleApi*>(
        OpenModule(places, kFileName, "the network module", "PomkoCurlModuleApi", place, error));
    if (!error.empty()) return nullptr;
    // The version is compared before create is read, because a table of another version may be
    // laid out differently after that field.
    if (!api || api->version != CurlModuleApi::kVersion || !api->create) {
        error = "the network module " + place + " is not of this build";
        return nullptr;
    }
    return api;
}

}  // namespace Engine::Net
