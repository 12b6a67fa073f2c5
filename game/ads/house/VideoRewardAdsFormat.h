#pragma once
// The rewarded house video: the ad's video plays (with sound, at the effects volume) for a
// 30-second countdown on real time; after 5 seconds the close cross offers a popup that pauses
// both and lets the player resume or stop without the reward; at 30 seconds the end card (the
// banner) fades in and closing earns the reward. A video that does not prepare within 10 s
// leaves its area empty; the countdown and the reward go on.

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "game/ads/house/AdAsset.h"
#include "game/ads/house/AdsFormatBase.h"
#include "game/ads/house/RewardVideoState.h"
#include "game/ads/house/StopRewardAdsPopup.h"
#include "game/toolkit/KeepRatio.h"
#include "game/toolkit/Timer.h"

namespace Engine {
class VideoPlayer;
}

namespace Brix::Ads::Format {

class VideoRewardAdsFormat : public AdsFormatBase {
public:
    static constexpr int closeTime = 30;
    static constexpr float animTime = 0.15f;
    static constexpr float prepareTimeout = 10.0f;

    Engine::Ref<Common::KeepRatio> bannerVideo_KeepRatio;
    Engine::Ref<Engine::VideoPlayer> bannerVideo_VideoPlayer;
    Engine::Ref<Common::KeepRatio> bannerImage_KeepRatio;
    Engine::Ref<Engine::Image> bannerImage_Image;
    Engine::Ref<Engine::Button> downloadBtn;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::GameObject> close_Cover;
    Engine::Ref<Engine::Text> close_RemainText;
    Engine::Ref<Engine::Text> close_RewardText;
    Engine::Ref<Engine::Image> close_XIcon;
    Engine::Ref<StopRewardAdsPopup> stopAdsPopup;
    Engine::Vec2 remainSize{530, 95};
    Engine::Vec2 rewardSize{400, 95};

    // Fills and opens the screen; onComplete(earned) runs when it closes.
    void Show(const AdAsset& asset, std::function<void(bool)> onComplete);
    void Callback_OnClickCloseAds();
    void Callback_OnClickResumeAds();
    void Callback_OnClickStopImmediately();

    RewardVideoState State() const { return state; }
    Common::Timer* CloseTimer() const { return closeAdsTimer.get(); }
    bool IsPreparingVideo() const;

    static void Reflect(Engine::TypeBuilder<VideoRewardAdsFormat>& b);

protected:
    bool IsInterAds() const override { return false; }
    void OnDisable() override;

private:
    void Init();
    void CloseAdsUnit(bool isSuccess);
    Engine::Routine PrepareVideo(std::string path);
    float EffectsVolume() const;

    std::function<void(bool)> onVideoRewardSuccess;
    bool isInit = false;
    RewardVideoState state = RewardVideoState::UnCloseable;
    std::unique_ptr<Common::Timer> closeAdsTimer;
    Engine::RoutineHandle prepareVidCorou;
    Engine::Subscriptions forLifetime;
};

}  // namespace Brix::Ads::Format
