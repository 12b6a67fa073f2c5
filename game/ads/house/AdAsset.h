#pragma once
// One showable house ad: icon, banner, video file, title and store address. An inventory
// entry's asset downloads its three parts (each with its own retries) and becomes able when all
// three are in; the fallback asset loaded from disk is able at once.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/draw/Sprite.h"
#include "game/ads/house/AdGetData.h"
#include "game/ads/house/DownloadTex.h"
#include "game/ads/house/DownloadVideoClip.h"

namespace Brix::Ads {

class AdAsset {
public:
    // Called once, when all three parts are in.
    std::function<void()> OnAble;

    AdAsset(const AdsInfor& entry, const std::string& videoShortPath, SafeCallBack* safeCallBackControl,
            bool enableLog);
    AdAsset(std::shared_ptr<Engine::Sprite> icon, std::shared_ptr<Engine::Sprite> banner, std::string fullPathVideoClip,
            std::string nameGame, std::string urlGame);

    // Starts the three downloads (an asset that is complete or downloading does nothing).
    void RequestDownload();
    void SetIcon(std::shared_ptr<Engine::Sprite> sprite);
    void SetBanner(std::shared_ptr<Engine::Sprite> sprite);
    void SetUrlVideoClip(const std::string& path);
    void CheckAbleAll();

    const std::shared_ptr<Engine::Sprite>& Icon() const { return icon; }
    const std::shared_ptr<Engine::Sprite>& Banner() const { return banner; }
    const std::string& FullPathVideoClip() const { return fullPathVideoClip; }
    const std::string& NameGame() const { return nameGame; }
    const std::string& UrlGame() const { return urlGame; }
    bool Able() const { return able; }
    bool IsDownloading() const { return isDownloading; }
    // A part gave up: this asset will not be complete this run.
    bool Failed() const { return failed; }

private:
    std::shared_ptr<Engine::Sprite> icon;
    std::shared_ptr<Engine::Sprite> banner;
    std::string fullPathVideoClip;
    std::unique_ptr<DownloadTex> downloadIcon;
    std::unique_ptr<DownloadTex> downloadBanner;
    std::unique_ptr<DownloadVideoClip> downloadVideoClip;
    std::string nameGame;
    std::string urlGame;
    bool able = false;
    std::array<bool, 3> checks{false, false, false};
    bool isDownloading = false;
    bool failed = false;
};

}  // namespace Brix::Ads
