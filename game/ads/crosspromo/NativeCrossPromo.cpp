/*
 * Keeps one banner card in step with the house inventory. Enabling the card and the client's
 * update event both lead to InitNativeAds, which copies the banner and address of a complete entry
 * into the card. A tap uses whatever address the card holds at that moment.
 */
#include "game/ads/crosspromo/NativeCrossPromo.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/ConstValue.h"
#include "game/ads/crosspromo/CrossPromoLinks.h"
#include "game/ads/house/TukiAdsManager.h"
#include "game/ads/house/TukiAdsNetworking.h"
#include "game/analytics/GAManager.h"

namespace Brix::Ads::CrossPromo {

ENGINE_REGISTER_TYPE(NativeCrossPromo)

void NativeCrossPromo::Reflect(Engine::TypeBuilder<NativeCrossPromo>& b) {
    b.Field("icon", &NativeCrossPromo::icon).Field("btn", &NativeCrossPromo::btn).Field("url", &NativeCrossPromo::url);
}

void NativeCrossPromo::SetHouse(TukiAdsManager* client) {
    chosenHouse = client;
    // Makes the next House() call look again, now with the new choice.
    houseLooked = false;
}

TukiAdsManager* NativeCrossPromo::House() {
    // Looked up once: the enable that comes before the first start already refreshes the card.
    if (!houseLooked) {
        // A null result is remembered too, so a card that found no client does not search at each
        // refresh.
        house = CrossPromoLinks::House(chosenHouse);
        houseLooked = true;
    }
    return house.Get();
}

void NativeCrossPromo::Awake() {
    if (btn) forLifetime.Listen(btn->onClick, [this] { OnClickIcon(); });
}

void NativeCrossPromo::Start() {
    // Only subscribes; the enable before it has already filled the card.
    if (TukiAdsManager* h = House()) forLifetime.Listen(h->UpdateAdsAssets(), [this] { InitNativeAds(); });
}

void NativeCrossPromo::OnEnable() { InitNativeAds(); }

// The result is borrowed from the client's list, so callers use it at once and do not keep it.
const AdAsset* NativeCrossPromo::FirstComplete(const TukiAdsManager& h) {
    for (const auto& slot : h.ListAdAssets())
        if (slot && slot->Able()) return slot.get();
    return nullptr;
}

void NativeCrossPromo::InitNativeAds() {
    // Reported before the checks, so showing the authored picture counts as a display too.
    FirebaseLib::FA::GAManager::Instance().TrackShowNative();
    TukiAdsManager* h = House();
    if (!h || !h->IsAdsAssetsAble()) return;
    // The first complete entry, not slot 0: an entry whose downloads are not all in has no banner.
    const AdAsset* entry = FirstComplete(*h);
    if (!entry) return;
    if (icon) icon->SetSprite(entry->Banner());
    url = entry->UrlGame();
}

void NativeCrossPromo::OnClickIcon() {
    CrossPromoLinks::AskToOpen(this, url, [] {
        TukiAdsNetworking::PostData(ConstValue::AdClick);
        FirebaseLib::FA::GAManager::Instance().TrackClickNative();
    });
}

}  // namespace Brix::Ads::CrossPromo
