#include "game/ads/house/AdsDemo.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ParentalGate.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(AdsDemo)

void AdsDemo::Reflect(Engine::TypeBuilder<AdsDemo>& b) {
    b.Field("interstitialBtn", &AdsDemo::interstitialBtn)
        .Field("rewardedBtn", &AdsDemo::rewardedBtn)
        .Field("gateBtn", &AdsDemo::gateBtn)
        .Field("status", &AdsDemo::status);
}

void AdsDemo::Start() {
    Engine::GameObject* go = GetWorld().CreateObject("AdsManager");
    TukiAdsManager* client = go->AddComponent<TukiAdsManager>();
    client->SetTokenSource([](std::function<void(const std::string&)> done) { done("ads-demo-token"); });
    client->Setup();
    house = client;
    if (interstitialBtn)
        forLifetime.Listen(interstitialBtn->onClick, [this] {
            if (TukiAdsManager* h = house.Get())
                h->ShowInterstitial([this](bool shown) { Say(shown ? "Interstitial closed" : "No house ad to show"); });
        });
    if (rewardedBtn)
        forLifetime.Listen(rewardedBtn->onClick, [this] {
            if (TukiAdsManager* h = house.Get()) h->ShowRewardVideo([this] { Say("Reward earned"); }, [] {});
        });
    if (gateBtn)
        forLifetime.Listen(gateBtn->onClick, [this] {
            ParentalGate::Ask(GetGameObject(), "https://play.google.com/store/apps/details?id=com.example.demo",
                              [this](bool opened) { Say(opened ? "Store page opened" : "Store page stays closed"); });
        });
}

void AdsDemo::Say(const std::string& what) {
    last = what;
    if (status) status->SetText(what);
}

void AdsDemo::Update() {
    TukiAdsManager* h = house.Get();
    if (!h || !status || !last.empty()) return;
    status->SetText(h->HasAdsFromServer()      ? "House ads ready"
                    : h->IsDefaultAssetsAble() ? "Saved house ad ready"
                                               : "Waiting for house ads...");
}

}  // namespace Brix::Ads
