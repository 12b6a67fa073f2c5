#pragma once
// Which store pages the game may open: https addresses on the hosts of the settings asset
// "Store links". Anything else is written to the log (without its query string) and ignored.

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace Brix::Ads {

class StoreLinks : public Engine::Asset {
public:
    static constexpr const char* AssetName = "Store links";

    std::vector<std::string> storeHosts;

    static void Reflect(Engine::TypeBuilder<StoreLinks>& b) { b.Field("storeHosts", &StoreLinks::storeHosts); }

    // True when `url` is https on one of the configured hosts (none without the asset).
    static bool IsAllowed(const std::string& url);
    // Opens the address with the platform's opener when allowed; false (one log line) otherwise.
    static bool Open(const std::string& url);
};

}  // namespace Brix::Ads
