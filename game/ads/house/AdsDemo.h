#pragma once
// The scene "AdsDemo" (pomko --scene AdsDemo): the advertising layer as the game sets it up, with
// a button for each thing to look at: the mediation banner at the top or the bottom (and hidden),
// every full-screen format of the mediation client, the house client's two formats, the ads
// manager's rotation between them, both reward pre-roll dialogs and the parental gate, beside the
// three cross-promotion widgets. Point a data folder's "TukiAds config" at the local house ad
// server of tools/house_ads to see house ads. Not part of the game.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Brix::Ads {

class AdsAdmob;
class TukiAdsManager;

namespace CrossPromo {
class NativeCrossPromo;
class TukiAdsIconManager;
}  // namespace CrossPromo

class AdsDemo : public Engine::Component {
public:
    Engine::Ref<Engine::Button> bannerTopBtn;
    Engine::Ref<Engine::Button> bannerBottomBtn;
    Engine::Ref<Engine::Button> hideBannerBtn;
    Engine::Ref<Engine::Button> appOpenBtn;
    Engine::Ref<Engine::Button> admobInterBtn;
    Engine::Ref<Engine::Button> admobRewardBtn;
    Engine::Ref<Engine::Button> interstitialBtn;  // the house client's
    Engine::Ref<Engine::Button> rewardedBtn;      // the house client's
    Engine::Ref<Engine::Button> managerInterBtn;
    Engine::Ref<Engine::Button> managerRewardBtn;
    Engine::Ref<Engine::Button> rewardDialogBtn;
    Engine::Ref<Engine::Button> rewardPopupBtn;
    Engine::Ref<Engine::Button> gateBtn;
    Engine::Ref<CrossPromo::TukiAdsIconManager> iconStrip;
    Engine::Ref<CrossPromo::NativeCrossPromo> nativeCard;
    Engine::Ref<Engine::Text> status;

    static void Reflect(Engine::TypeBuilder<AdsDemo>& b);

protected:
    // Before the widgets below it are first enabled, so that they find the layer set up.
    void Awake() override;
    void Update() override;

private:
    void WireBanners();
    void WireFullScreen();
    void WireDialogs();
    void Wire(const Engine::Ref<Engine::Button>& button, std::function<void()> onClick);
    // The two ends of a show, reporting to the status line while this demo exists.
    std::function<void(bool)> SayShown(const std::string& what);
    std::function<void()> SayLater(const std::string& what);
    void Say(const std::string& what);

    Engine::Ref<AdsAdmob> admob;
    Engine::Ref<TukiAdsManager> house;
    std::string last;
    int nextPicture = 0;
    Engine::Subscriptions forLifetime;
};

}  // namespace Brix::Ads
