#pragma once
// The native card: one banner of a house ad. It shows the banner of the first complete entry of
// the house inventory and opens that entry's store address (behind the parental gate); until an
// entry is complete it keeps its authored picture and address. Refreshed each time it is
// enabled and when the house client raises UpdateAdsAssets. Reports "native_display" at every
// refresh; once the gate has opened the address, posts "ad-click" to the house server and
// reports "native_click" (the house click counter is left alone). Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Brix::Ads {
class AdAsset;
class TukiAdsManager;
}  // namespace Brix::Ads

namespace Brix::Ads::CrossPromo {

class NativeCrossPromo : public Engine::Component {
public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Button> btn;
    std::string url;

    static void Reflect(Engine::TypeBuilder<NativeCrossPromo>& b);

    // The house client to follow instead of the ads manager's; set before the first activation.
    void SetHouse(TukiAdsManager* client);

    void InitNativeAds();
    void OnClickIcon();

    // The first complete entry of the house inventory, or null.
    static const AdAsset* FirstComplete(const TukiAdsManager& house);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override { forLifetime.Clear(); }

private:
    TukiAdsManager* House();

    Engine::Ref<TukiAdsManager> chosenHouse;
    Engine::Ref<TukiAdsManager> house;
    bool houseLooked = false;
    Engine::Subscriptions forLifetime;
};

}  // namespace Brix::Ads::CrossPromo
