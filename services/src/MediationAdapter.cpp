/*
 * Keeps key and value texts for each mediation adapter in one process-wide store. Its own mutex
 * guards every access, and readers get copies, so a result stays valid after a later Set or Clear.
 */
#include <services/ads/MediationAdapter.h>

#include <mutex>

#include "ServiceRuntime.h"

namespace Services::Ads {

namespace {

struct MetadataStore {
    std::mutex mutex;
    // std::less<> lets the outer map be searched with a string_view directly; the inner maps use
    // the default comparison and need a std::string key.
    std::map<std::string, std::map<std::string, std::string>, std::less<>> adapters;
};

MetadataStore& Store() {
    // Made on first use, which the language guarantees to be thread-safe.
    static MetadataStore store;
    return store;
}

}  // namespace

void MediationAdapter::SetAdapterMetadata(std::string_view adapterName, std::string_view key, std::string_view value) {
    auto& runtime = ServiceRuntime::Instance();
    if (adapterName.empty() || key.empty()) {
        runtime.Log(LogLevel::Warning, "Ads: adapter metadata needs an adapter name and a key; ignored");
        return;
    }
    {
        // The lock covers only this block, so the host's log function is called below without it
        // and may itself read or set metadata.
        auto& store = Store();
        std::lock_guard lock(store.mutex);
        // Creates the adapter's map if needed; setting a key again replaces its value.
        store.adapters[std::string(adapterName)][std::string(key)] = std::string(value);
    }
    runtime.Log(LogLevel::Info, "Ads: adapter " + std::string(adapterName) + " metadata " + std::string(key) + " = " +
                                    std::string(value));
}

std::optional<std::string> MediationAdapter::GetAdapterMetadata(std::string_view adapterName, std::string_view key) {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    auto adapter = store.adapters.find(adapterName);
    if (adapter == store.adapters.end()) return std::nullopt;
    auto entry = adapter->second.find(std::string(key));
    if (entry == adapter->second.end()) return std::nullopt;
    return entry->second;
}

std::map<std::string, std::string> MediationAdapter::AdapterMetadata(std::string_view adapterName) {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    auto adapter = store.adapters.find(adapterName);
    return adapter == store.adapters.end() ? std::map<std::string, std::string>{} : adapter->second;
}

// ServiceRuntime::Reset calls this, and Initialize goes through Reset, so metadata set before
// Initialize does not survive it.
void MediationAdapter::Clear() {
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    store.adapters.clear();
}

}  // namespace Services::Ads
