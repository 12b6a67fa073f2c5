/*
 * Compares an address with the configured host list before the platform may open it. Open also
 * relies on IsAllowed for the world: that check fails when no world is current, so the pointer
 * used afterwards is not null.
 */
#include "game/ads/StoreLinks.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/Url.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(StoreLinks)

bool StoreLinks::IsAllowed(const std::string& url) {
    Engine::World* w = Engine::World::Current();
    if (!w) return false;
    Engine::Resources& r = w->GetResources();
    if (r.FindFile("settings", AssetName).empty()) return false;
    std::shared_ptr<StoreLinks> links = r.Load<StoreLinks>(AssetName);
    Engine::Net::UrlParts p = Engine::Net::ParseUrl(url);
    // The host must equal an entry in full; a subdomain of a listed host does not match.
    return links && p.valid && p.scheme == "https" &&
           std::find(links->storeHosts.begin(), links->storeHosts.end(), p.host) != links->storeHosts.end();
}

bool StoreLinks::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Engine::Log::Warning("Store link ignored (not an https store page): " + Engine::Net::StripQuery(url));
        return false;
    }
    Engine::World::Current()->App().OpenURL(url);
    return true;
}

}  // namespace Brix::Ads
