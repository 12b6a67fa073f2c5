/*
 * Runs one rewarded video at a time as a small state machine: UnCloseable, then Closeable, then
 * Complete, moved on by closeAdsTimer. Show resets the screen and starts the countdown and the
 * PrepareVideo routine side by side; neither waits for the other, so the reward hangs on the
 * countdown alone. The close button acts according to the state, and CloseAdsUnit hides the screen
 * and passes the result to the callback given to Show.
 */
#include "game/ads/house/VideoRewardAdsFormat.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/shell/SoundManager.h"
#include "game/toolkit/Master.h"

namespace Brix::Ads::Format {

ENGINE_REGISTER_TYPE(VideoRewardAdsFormat)

void VideoRewardAdsFormat::Reflect(Engine::TypeBuilder<VideoRewardAdsFormat>& b) {
    b.Inherit<AdsFormatBase>();
    b.Field("bannerVideo_KeepRatio", &VideoRewardAdsFormat::bannerVideo_KeepRatio)
        .Field("bannerVideo_VideoPlayer", &VideoRewardAdsFormat::bannerVideo_VideoPlayer)
        .Field("bannerImage_KeepRatio", &VideoRewardAdsFormat::bannerImage_KeepRatio)
        .Field("bannerImage_Image", &VideoRewardAdsFormat::bannerImage_Image)
        .Field("downloadBtn", &VideoRewardAdsFormat::downloadBtn)
        .Field("closeBtn", &VideoRewardAdsFormat::closeBtn)
        .Field("close_Cover", &VideoRewardAdsFormat::close_Cover)
        .Field("close_RemainText", &VideoRewardAdsFormat::close_RemainText)
        .Field("close_RewardText", &VideoRewardAdsFormat::close_RewardText)
        .Field("close_XIcon", &VideoRewardAdsFormat::close_XIcon)
        .Field("stopAdsPopup", &VideoRewardAdsFormat::stopAdsPopup)
        .Field("remainSize", &VideoRewardAdsFormat::remainSize)
        .Field("rewardSize", &VideoRewardAdsFormat::rewardSize);
}

float VideoRewardAdsFormat::EffectsVolume() const {
    // The video's sound is an effect: silent while the player has switched effects off.
    SoundManager* sound = SoundManager::instance.Get();
    Engine::AudioSource* sfx = sound ? sound->Sfx() : nullptr;
    // Full volume when there is no sound manager or effects source to ask.
    return sfx ? sfx->GetVolume() : 1.0f;
}

bool VideoRewardAdsFormat::IsPreparingVideo() const { return GetWorld().Routines().IsRunning(prepareVidCorou); }

// Called at the start of every Show; the flag keeps a reused screen from adding its listeners
// twice. The timer is created here, so nothing may use it unchecked before the first Show.
void VideoRewardAdsFormat::Init() {
    if (isInit) return;
    isInit = true;
    forLifetime.Clear();
    if (Common::KeepRatio* area = bannerVideo_KeepRatio.Get())
        if (auto* button = area->GetGameObject()->GetComponent<Engine::Button>())
            forLifetime.Listen(button->onClick, [this] { Callback_OpenStore(); });
    if (downloadBtn) forLifetime.Listen(downloadBtn->onClick, [this] { Callback_OpenStore(); });
    if (closeBtn) forLifetime.Listen(closeBtn->onClick, [this] { Callback_OnClickCloseAds(); });
    if (StopRewardAdsPopup* popup = stopAdsPopup.Get()) {
        popup->ClosePopUp();
        if (popup->ResumeBtn())
            forLifetime.Listen(popup->ResumeBtn()->onClick, [this] { Callback_OnClickResumeAds(); });
        if (popup->StopBtn())
            forLifetime.Listen(popup->StopBtn()->onClick, [this] { Callback_OnClickStopImmediately(); });
    }
    closeAdsTimer = std::make_unique<Common::Timer>(this);
    // Undoes what the previous ad left behind: the end card is hidden, the cover is back at
    // remainSize, and the reward text is at alpha 0, ready for OnDone to fade in.
    closeAdsTimer->OnStart = [this] {
        PauseGame();
        if (close_XIcon) Common::Master::ChangeAlpha(close_XIcon.Get(), 0.33f);
        if (bannerImage_Image) bannerImage_Image->GetGameObject()->SetActive(false);
        if (close_Cover) close_Cover->SetSizeDelta(remainSize);
        if (close_RemainText) {
            close_RemainText->GetGameObject()->SetActive(true);
            Common::Master::ChangeAlpha(close_RemainText.Get(), 1);
        }
        if (close_RewardText) {
            close_RewardText->GetGameObject()->SetActive(false);
            Common::Master::ChangeAlpha(close_RewardText.Get(), 0);
        }
    };
    closeAdsTimer->OnTimeChange = [this](int t) {
        if (close_RemainText) close_RemainText->SetText(std::to_string(t) + " Seconds Remaining");
        // t is the time remaining, so 30 - 5 = 25 means five seconds have been watched. Being an
        // equality, the test relies on the timer reporting that very second.
        if (t == closeTime - 5) {
            if (close_XIcon) Common::Master::ChangeAlpha(close_XIcon.Get(), 1);
            state = RewardVideoState::Closeable;
        }
    };
    closeAdsTimer->OnDone = [this] {
        // A video longer than the countdown would otherwise play on behind the end card.
        if (Engine::VideoPlayer* player = bannerVideo_VideoPlayer.Get(); player && player->IsPlaying()) player->Pause();
        if (bannerImage_Image) {
            bannerImage_Image->GetGameObject()->SetActive(true);
            TweenChangeAlphaImage(bannerImage_Image.Get(), 0, 1, 0.25f, true).SetEase(Engine::Ease::Linear);
        }
        if (close_Cover)
            Engine::Tweens::SizeDelta(close_Cover.Get(), rewardSize, animTime)
                .SetUpdate(true)
                .SetEase(Engine::Ease::Linear);
        if (close_RewardText) {
            close_RewardText->GetGameObject()->SetActive(true);
            Engine::Tweens::Fade(close_RewardText.Get(), 1, animTime).SetUpdate(true).SetEase(Engine::Ease::Linear);
        }
        // The text is only faded, not deactivated; OnStart sets its alpha back to 1 for the next
        // ad.
        if (close_RemainText)
            Engine::Tweens::Fade(close_RemainText.Get(), 0, animTime).SetUpdate(true).SetEase(Engine::Ease::Linear);
        // Set without waiting for the tweens, so a tap on the cross during the fade already earns
        // the reward.
        state = RewardVideoState::Complete;
    };
}

void VideoRewardAdsFormat::Show(const AdAsset& asset, std::function<void(bool)> onComplete) {
    Init();
    state = RewardVideoState::UnCloseable;
    urlGame = asset.UrlGame();
    // A popup left open by the previous ad would also make PrepareVideo hold back the new video.
    if (stopAdsPopup) stopAdsPopup->ClosePopUp();
    GetGameObject()->SetActive(true);
    GetGameObject()->SetAsLastSibling();
    if (bannerImage_Image) bannerImage_Image->SetSprite(asset.Banner());
    // Only the end card's first activation sizes it (playAwake), so later ads keep its shape.
    if (bannerImage_KeepRatio && asset.Banner()) bannerImage_KeepRatio->SetSize(asset.Banner()->NativeSize());
    if (iconImage) iconImage->SetSprite(asset.Icon());
    if (nameText) nameText->SetText(asset.NameGame());
    closeAdsTimer->Start(closeTime, true);
    onVideoRewardSuccess = std::move(onComplete);
    // A preparation still polling for the previous ad would drive the same player as the new one.
    if (prepareVidCorou.Valid()) StopRoutine(prepareVidCorou);
    prepareVidCorou = StartRoutine(PrepareVideo(asset.FullPathVideoClip()));
    TrackingShowAds(false, "");
}

// The path is taken by value because the routine outlives the call to Show; a reference could
// dangle after the first wait.
Engine::Routine VideoRewardAdsFormat::PrepareVideo(std::string path) {
    Engine::VideoPlayer* player = bannerVideo_VideoPlayer.Get();
    if (!player) co_return;
    player->SetUrl(path);
    player->prepareTimeout = prepareTimeout;
    player->SetAudioVolume(EffectsVolume());
    player->Prepare();
    // Polled once a frame until prepared, failed or timed out (the player gives up after 10 s).
    while (!player->IsPrepared()) {
        if (player->HasError() || !player->IsPreparing()) co_return;
        co_await Engine::NextFrame();
        // The player can be destroyed between frames, so the raw pointer is fetched again after
        // each wait.
        player = bannerVideo_VideoPlayer.Get();
        if (!player) co_return;
    }
    // Preparing may take up to 10 seconds, but the popup can open after 5. If it is open now, the
    // video stays still and Callback_OnClickResumeAds starts it; once the end card is up, it does
    // not start at all.
    if (state != RewardVideoState::Complete && !(stopAdsPopup && stopAdsPopup->GetGameObject()->ActiveSelf()))
        player->Play();
    if (Common::KeepRatio* area = bannerVideo_KeepRatio.Get()) {
        area->SetSize({static_cast<float>(player->Width()), static_cast<float>(player->Height())});
        area->Resize();
    }
}

void VideoRewardAdsFormat::Callback_OnClickCloseAds() {
    switch (state) {
        case RewardVideoState::Complete: CloseAdsUnit(true); break;
        case RewardVideoState::Closeable:
            // Clock and video stop together, so time spent in the popup does not count towards the
            // reward.
            closeAdsTimer->PauseClock = true;
            if (Engine::VideoPlayer* player = bannerVideo_VideoPlayer.Get()) player->Pause();
            if (stopAdsPopup) stopAdsPopup->OpenPopup();
            break;
        case RewardVideoState::UnCloseable: break;
    }
}

void VideoRewardAdsFormat::Callback_OnClickResumeAds() {
    if (stopAdsPopup) stopAdsPopup->ClosePopUp();
    closeAdsTimer->PauseClock = false;
    if (Engine::VideoPlayer* player = bannerVideo_VideoPlayer.Get()) player->Play();
}

void VideoRewardAdsFormat::Callback_OnClickStopImmediately() { CloseAdsUnit(false); }

// The callback runs last, when the game is resumed and the screen is hidden, so it may open
// another ad straight away.
void VideoRewardAdsFormat::CloseAdsUnit(bool isSuccess) {
    ResumeGame();
    if (Engine::VideoPlayer* player = bannerVideo_VideoPlayer.Get()) player->Stop();
    GetGameObject()->SetActive(false);
    // Taken out and cleared before the call: if the callback calls Show again, clearing afterwards
    // would wipe the new callback. The explicit nullptr is needed because a moved-from
    // std::function has an unspecified value.
    auto done = std::move(onVideoRewardSuccess);
    onVideoRewardSuccess = nullptr;
    if (done) done(isSuccess);
}

void VideoRewardAdsFormat::OnDisable() {
    ResumeGame();
    // The screen can be disabled before its first Show, when Init has not yet made the timer.
    if (closeAdsTimer) closeAdsTimer->Stop(false);
    if (Engine::VideoPlayer* player = bannerVideo_VideoPlayer.Get()) player->Stop();
}

}  // namespace Brix::Ads::Format
