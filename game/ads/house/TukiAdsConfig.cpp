/*
 * Picks the store id for the platform and loads the shared settings asset, applying the
 * data-folder override once per loaded object.
 */
#include "game/ads/house/TukiAdsConfig.h"

#include "engine/core/World.h"
#include "engine/net/SettingsOverride.h"
#include "game/toolkit/Master.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(TukiAdsConfig)

int TukiAdsConfig::GameStoreId() const {
    // Without a running world the iOS id is returned.
    Engine::World* w = Engine::World::Current();
    return w && w->App().platform == "Android" ? gameStoreIdAndroid : gameStoreIdIos;
}

std::shared_ptr<TukiAdsConfig> TukiAdsConfig::Load() {
    Engine::World* w = Engine::World::Current();
    if (!w) return nullptr;
    Engine::Resources& r = w->GetResources();
    // A file in either folder is enough; with none, null is returned without a load attempt.
    if (r.FindFile("settings", AssetName).empty() && r.FindFile("data", AssetName).empty()) return nullptr;
    std::shared_ptr<TukiAdsConfig> config = r.Load<TukiAdsConfig>(AssetName);
    // The cached asset is shared: the override is applied to it once.
    static std::weak_ptr<TukiAdsConfig> overridden;
    // The weak pointer does not keep the asset alive: once it is dropped and loaded anew, lock()
    // no longer matches and the new object gets the override too.
    if (config && overridden.lock() != config) {
        Engine::Net::ApplySettingsOverride(*config, w->Options().dataDir);
        overridden = config;
    }
    return config;
}

}  // namespace Brix::Ads
