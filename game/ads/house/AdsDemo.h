#pragma once
// The scene "AdsDemo" (pomko --scene AdsDemo): a house client with a ready push token and one
// button per house ad screen, to look at the screens against a house ad server (the local one of
// tools/house_ads, named in the data folder's "TukiAds config" override). Not part of the game.

#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/house/TukiAdsManager.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Brix::Ads {

class AdsDemo : public Engine::Component {
public:
    Engine::Ref<Engine::Button> interstitialBtn;
    Engine::Ref<Engine::Button> rewardedBtn;
    Engine::Ref<Engine::Button> gateBtn;
    Engine::Ref<Engine::Text> status;

    static void Reflect(Engine::TypeBuilder<AdsDemo>& b);

protected:
    void Start() override;
    void Update() override;

private:
    void Say(const std::string& what);

    Engine::Ref<TukiAdsManager> house;
    std::string last;
    Engine::Subscriptions forLifetime;
};

}  // namespace Brix::Ads
