#pragma once
// The house interstitial: the advertised game's banner, icon and name full screen, closable
// once a 5-second countdown on real time has run (the game is paused meanwhile). A tap on the
// banner or the install button opens the store page through the parental gate.

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "game/ads/house/AdAsset.h"
#include "game/ads/house/AdsFormatBase.h"
#include "game/toolkit/KeepRatio.h"
#include "game/toolkit/Timer.h"

namespace Brix::Ads::Format {

class InterstitialsAdsFormat : public AdsFormatBase {
public:
    static constexpr int closeTime = 5;

    Engine::Ref<Common::KeepRatio> bannerImage;
    Engine::Ref<Engine::Button> downloadBtn;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::Text> closeText;
    Engine::Ref<Engine::Text> closeTimeText;
    Engine::Ref<Engine::GameObject> checkMarkCloseObj;
    Engine::Color closeTextColor{0.6f, 0.6f, 0.6f, 1};

    // Fills and opens the screen; onComplete runs when the player closes it.
    void Show(const AdAsset& asset, std::function<void()> onComplete);
    void Callback_CloseAds();
    bool IsCloseable() const { return isCloseable; }
    Common::Timer* CloseTimer() const { return closeAdsTimer.get(); }

    static void Reflect(Engine::TypeBuilder<InterstitialsAdsFormat>& b);

protected:
    bool IsInterAds() const override { return true; }
    void OnDisable() override;

private:
    void Init();

    std::function<void()> onInterSuccess;
    bool isInit = false;
    bool isCloseable = false;
    std::unique_ptr<Common::Timer> closeAdsTimer;
    Engine::Subscriptions forLifetime;
};

}  // namespace Brix::Ads::Format
