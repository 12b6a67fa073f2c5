/*
 * Finds the house client for a widget and sends its store addresses through the parental gate. A
 * widget that is null or has no object asks nothing.
 */
#include "game/ads/crosspromo/CrossPromoLinks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ParentalGate.h"
#include "game/ads/house/TukiAdsManager.h"

namespace Brix::Ads::CrossPromo {

TukiAdsManager* CrossPromoLinks::House(const Engine::Ref<TukiAdsManager>& chosen) {
    if (TukiAdsManager* house = chosen.Get()) return house;
    AdsManager* manager = AdsManager::Instance();
    return manager ? manager->TukiAdsControl() : nullptr;
}

void CrossPromoLinks::AskToOpen(Engine::Component* widget, const std::string& url, std::function<void()> onOpened) {
    if (!widget || !widget->GetGameObject()) return;
    Engine::GameObject* parent = widget->GetGameObject();
    // Without a canvas above it, the widget's own object becomes the gate's parent.
    if (auto* canvas = parent->GetComponentInParent<Engine::Canvas>()) parent = canvas->GetGameObject();
    // The gate's answer may be a refusal, and onOpened may be empty; both end here silently.
    ParentalGate::Ask(parent, url, [onOpened = std::move(onOpened)](bool opened) {
        if (opened && onOpened) onOpened();
    });
}

}  // namespace Brix::Ads::CrossPromo
