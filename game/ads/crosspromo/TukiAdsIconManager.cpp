/*
 * Rebuilds a row of icons from the house inventory or from the built-in set. Start resolves the
 * client, subscribes to its updates and builds once; each later update goes through InitListIcons
 * again. Every rebuild begins with Clear, which drops both the icons in itemIcons and a delayed
 * fill still waiting, so two rebuilds cannot add their icons together.
 */
#include "game/ads/crosspromo/TukiAdsIconManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AdsManager.h"
#include "game/ads/crosspromo/CrossPromoLinks.h"
#include "game/ads/crosspromo/ItemIconCrossPromo.h"
#include "game/ads/house/TukiAdsManager.h"

namespace Brix::Ads::CrossPromo {

ENGINE_REGISTER_TYPE(TukiAdsIconManager)

void TukiAdsIconManager::Reflect(Engine::TypeBuilder<TukiAdsIconManager>& b) {
    b.Field("itemPre", &TukiAdsIconManager::itemPre)
        .Field("contentIcons", &TukiAdsIconManager::contentIcons)
        .Field("defaultIcons", &TukiAdsIconManager::defaultIcons)
        .Field("defaultLink", &TukiAdsIconManager::defaultLink);
}

void TukiAdsIconManager::SetHouse(TukiAdsManager* client) { chosenHouse = client; }

void TukiAdsIconManager::Start() {
    itemIcons.clear();
    // Resolved before InitListIcons, which reads only this field; with no client the strip shows
    // the defaults and listens to nothing.
    house = CrossPromoLinks::House(chosenHouse);
    if (TukiAdsManager* h = house.Get()) forLifetime.Listen(h->UpdateAdsAssets(), [this] { InitListIcons(); });
    InitListIcons();
}

void TukiAdsIconManager::InitListIcons() {
    Clear();
    TukiAdsManager* h = house.Get();
    if (!h || !h->IsAdsAssetsAble()) {
        LoadDefault();
        return;
    }
    // Kept so that Clear can kill it: with updates at 0 and 0.05 s, the first fill is dropped and
    // only the one due at 0.15 s runs.
    pendingFill = Engine::Tweens::DelayedCall(
        kFillDelay, [this] { FillFromHouse(); }, this);
}

void TukiAdsIconManager::FillFromHouse() {
    // Read at fill time: the list belongs to the house client, which may have gone meanwhile.
    TukiAdsManager* h = house.Get();
    if (!h) return;
    for (const auto& slot : h->ListAdAssets()) {
        // Counts icons actually created, so an empty slot does not use up one of the three places.
        if (itemIcons.size() >= kMaxHouseIcons) break;
        if (slot) AddIcon(slot->Icon(), slot->UrlGame());
    }
}

void TukiAdsIconManager::LoadDefault() {
    // Four icons with three addresses give a count of 3, and the fourth icon is left out.
    size_t count = std::min(defaultIcons.size(), defaultLink.size());
    if (defaultLink.size() != defaultIcons.size())
        AdsManager::LogError("CrossPromo", "defaultLink has " + std::to_string(defaultLink.size()) + " addresses for " +
                                               std::to_string(defaultIcons.size()) + " default icons");
    for (size_t i = 0; i < count; ++i) AddIcon(defaultIcons[i], defaultLink[i]);
}

void TukiAdsIconManager::Clear() {
    // Killed first, or a waiting fill would add house icons to a row that has since been emptied
    // or given the defaults.
    pendingFill.Kill();
    for (auto& item : itemIcons)
        if (ItemIconCrossPromo* icon = item.Get()) {
            // Out of the row at once, so the icons that follow in the same frame take its place.
            icon->GetGameObject()->SetActive(false);
            GetWorld().Destroy(icon->GetGameObject());
        }
    itemIcons.clear();
}

ItemIconCrossPromo* TukiAdsIconManager::AddIcon(std::shared_ptr<Engine::Sprite> sprite, const std::string& url) {
    Engine::GameObject* prototype = itemPre.Get();
    Engine::GameObject* parent = contentIcons.Get();
    // A missing template or parent leaves the strip empty without an error.
    if (!prototype || !parent) return nullptr;
    Engine::GameObject* go = GetWorld().Instantiate(*prototype, parent);
    auto* item = go ? go->GetComponent<ItemIconCrossPromo>() : nullptr;
    if (!item) return nullptr;
    item->InitializeItem(std::move(sprite), url);
    // Recorded only once fully set up; Clear finds the icons to destroy through this list alone.
    itemIcons.emplace_back(item);
    return item;
}

}  // namespace Brix::Ads::CrossPromo
