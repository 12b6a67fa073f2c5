#pragma once
// The mediation ad SDK's adapters, as far as the game needs them now: the key-value metadata that
// the app sets on one ad-network adapter (for instance "is_child_directed" = "true").
//
// Implemented: setting and reading an adapter's metadata (a later value for the same key replaces
// the earlier one), one info log line per value set; thread-safe.
// Not yet: the rest of the ad SDK - request configuration, initialisation with per-adapter
// reports, banner, interstitial, rewarded and app-open ads and their reports.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Services::Ads {

class MediationAdapter {
public:
    // Sets `key` to `value` on the adapter named `adapterName` (e.g. "ironsource"). An empty
    // adapter name or key is ignored with a warning line.
    static void SetAdapterMetadata(std::string_view adapterName, std::string_view key, std::string_view value);

    // The value set for `key` on that adapter, nothing when unset.
    static std::optional<std::string> GetAdapterMetadata(std::string_view adapterName, std::string_view key);

    // Every key and value set on that adapter.
    static std::map<std::string, std::string> AdapterMetadata(std::string_view adapterName);

    // Forgets all metadata; called by Services::Reset.
    static void Clear();
};

}  // namespace Services::Ads
