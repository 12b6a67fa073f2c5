#pragma once
// Settings a person may change on one machine without touching the shipped assets: a file
// "<data folder>/settings/<asset name>.json" of the same shape as the asset
// ({"fields": {...}}) whose fields replace the asset's. Used for the network settings and the
// house ad network's server (a local test server, for instance).

#include <string>

namespace Engine {
class Asset;
}

namespace Engine::Net {

// Applies the override file for `asset` (by its asset name) from `dataDir`, when there is one;
// true when a file was applied. A file that cannot be read is logged and ignored.
bool ApplySettingsOverride(Asset& asset, const std::string& dataDir);

}  // namespace Engine::Net
