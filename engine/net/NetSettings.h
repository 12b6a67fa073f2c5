#pragma once
// The settings asset "Net settings" of the HTTP client. Shipped empty: only https leaves the
// game. A data-folder override (see SettingsOverride.h) may name loopback hosts that are spoken to
// over plain http, such as the local house ad server.

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace Engine::Net {

class NetSettings : public Asset {
public:
    static constexpr const char* AssetName = "Net settings";

    // Hosts allowed over plain http; a host that is not on this machine (127.0.0.0/8, ::1,
    // localhost) is never allowed, whatever is written here.
    std::vector<std::string> plainHttpHosts;

    static void Reflect(TypeBuilder<NetSettings>& b) { b.Field("plainHttpHosts", &NetSettings::plainHttpHosts); }
};

}  // namespace Engine::Net
