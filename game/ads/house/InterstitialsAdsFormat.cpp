/*
 * Fills a full-screen ad from an AdAsset and keeps the close button without effect until a
 * countdown ends. Show wires the buttons and the timer on first use through Init, then starts the
 * timer, whose callbacks pause the game and switch the close text, the number and the check mark.
 * isCloseable is the gate between the timer and Callback_CloseAds, which resumes the game and runs
 * the caller's callback once.
 */
#include "game/ads/house/InterstitialsAdsFormat.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Brix::Ads::Format {

ENGINE_REGISTER_TYPE(InterstitialsAdsFormat)

void InterstitialsAdsFormat::Reflect(Engine::TypeBuilder<InterstitialsAdsFormat>& b) {
    b.Inherit<AdsFormatBase>();
    b.Field("bannerImage", &InterstitialsAdsFormat::bannerImage)
        .Field("downloadBtn", &InterstitialsAdsFormat::downloadBtn)
        .Field("closeBtn", &InterstitialsAdsFormat::closeBtn)
        .Field("closeText", &InterstitialsAdsFormat::closeText)
        .Field("closeTimeText", &InterstitialsAdsFormat::closeTimeText)
        .Field("checkMarkCloseObj", &InterstitialsAdsFormat::checkMarkCloseObj)
        .Field("closeTextColor", &InterstitialsAdsFormat::closeTextColor);
}

void InterstitialsAdsFormat::Init() {
    // Show calls this every time, but the timer and the listeners are to be made only once.
    if (isInit) return;
    isInit = true;
    forLifetime.Clear();
    // The banner reacts to taps only if its object carries a Button.
    if (Common::KeepRatio* banner = bannerImage.Get())
        if (auto* button = banner->GetGameObject()->GetComponent<Engine::Button>())
            forLifetime.Listen(button->onClick, [this] { Callback_OpenStore(); });
    if (downloadBtn) forLifetime.Listen(downloadBtn->onClick, [this] { Callback_OpenStore(); });
    if (closeBtn) forLifetime.Listen(closeBtn->onClick, [this] { Callback_CloseAds(); });
    closeAdsTimer = std::make_unique<Common::Timer>(this);
    closeAdsTimer->OnStart = [this] {
        PauseGame();
        if (closeText) closeText->SetColor(closeTextColor);
        if (closeTimeText) closeTimeText->GetGameObject()->SetActive(true);
        if (checkMarkCloseObj) checkMarkCloseObj->SetActive(false);
    };
    closeAdsTimer->OnTimeChange = [this](int t) {
        if (closeTimeText) closeTimeText->SetText(std::to_string(t));
    };
    closeAdsTimer->OnDone = [this] {
        if (closeText) closeText->SetColor(Engine::Color{1, 1, 1, 1});
        if (closeTimeText) closeTimeText->GetGameObject()->SetActive(false);
        if (checkMarkCloseObj) checkMarkCloseObj->SetActive(true);
        // From here on Callback_CloseAds lets the player out.
        isCloseable = true;
    };
}

void InterstitialsAdsFormat::Show(const AdAsset& asset, std::function<void()> onComplete) {
    Init();
    // Reset for each showing, as the screen is reused and the last countdown left it true.
    isCloseable = false;
    urlGame = asset.UrlGame();
    GetGameObject()->SetActive(true);
    GetGameObject()->SetAsLastSibling();
    if (iconImage) iconImage->SetSprite(asset.Icon());
    if (nameText) nameText->SetText(asset.NameGame());
    if (Common::KeepRatio* banner = bannerImage.Get()) {
        if (auto* image = banner->GetGameObject()->GetComponent<Engine::Image>()) image->SetSprite(asset.Banner());
        // Without a banner sprite there is no native size to read, so SetSize is skipped.
        if (asset.Banner()) banner->SetSize(asset.Banner()->NativeSize());
        banner->Resize();
    }
    closeAdsTimer->Start(closeTime, true);
    onInterSuccess = std::move(onComplete);
    TrackingShowAds(true, "");
}

void InterstitialsAdsFormat::Callback_CloseAds() {
    if (!isCloseable) return;
    ResumeGame();
    GetGameObject()->SetActive(false);
    // The callback is moved out and the member emptied before the call, so a callback that opens
    // the screen again keeps the new one it stores.
    auto done = std::move(onInterSuccess);
    onInterSuccess = nullptr;
    if (done) done();
}

void InterstitialsAdsFormat::OnDisable() {
    // A screen taken away by anything else still gives the game its time back.
    ResumeGame();
    // The timer is null when the screen is disabled before its first Show, since Init creates it.
    if (closeAdsTimer) closeAdsTimer->Stop(false);
}

}  // namespace Brix::Ads::Format
