/*
 * Gathers the icon, banner and video of one house ad and reports when the set is complete. Each
 * downloader hands its result to a setter, which marks its slot in checks and lets CheckAbleAll
 * decide. Parts may arrive in any order. OnAble has to be set before the last one lands, because
 * it is not repeated.
 */
#include "game/ads/house/AdAsset.h"

namespace Brix::Ads {

AdAsset::AdAsset(const AdsInfor& entry, const std::string& videoShortPath, SafeCallBack* control, bool enableLog)
    : nameGame(entry.title), urlGame(entry.install_url) {
    downloadIcon = std::make_unique<DownloadTex>(control, "icon", enableLog, entry.icon);
    downloadBanner = std::make_unique<DownloadTex>(control, "banner", enableLog, entry.banner);
    downloadVideoClip =
        std::make_unique<DownloadVideoClip>(control, "video clip", enableLog, entry.video_url, videoShortPath);
    // The parts belong to this asset, so their callbacks may touch it.
    downloadIcon->OnComplete = [this](std::shared_ptr<Engine::Sprite> s) { SetIcon(std::move(s)); };
    downloadBanner->OnComplete = [this](std::shared_ptr<Engine::Sprite> s) { SetBanner(std::move(s)); };
    downloadVideoClip->OnComplete = [this](const std::string& path) { SetUrlVideoClip(path); };
    // One lost part is enough to mark the whole asset failed; the other two downloads are not
    // stopped here.
    auto giveUp = [this] {
        failed = true;
        isDownloading = false;
    };
    downloadIcon->OnGiveUp = giveUp;
    downloadBanner->OnGiveUp = giveUp;
    downloadVideoClip->OnGiveUp = giveUp;
}

// Starts complete: all slots are set, no downloaders exist and OnAble is not called.
AdAsset::AdAsset(std::shared_ptr<Engine::Sprite> icon, std::shared_ptr<Engine::Sprite> banner,
                 std::string fullPathVideoClip, std::string nameGame, std::string urlGame)
    : icon(std::move(icon)),
      banner(std::move(banner)),
      fullPathVideoClip(std::move(fullPathVideoClip)),
      nameGame(std::move(nameGame)),
      urlGame(std::move(urlGame)),
      able(true),
      checks{true, true, true} {}

void AdAsset::RequestDownload() {
    if (able || isDownloading || !downloadIcon) return;
    // Set before the requests, so that a part giving up during its own call can still clear it.
    isDownloading = true;
    downloadIcon->RequestDownload();
    downloadBanner->RequestDownload();
    downloadVideoClip->RequestDownload();
}

void AdAsset::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    icon = std::move(sprite);
    checks[0] = true;
    CheckAbleAll();
}

void AdAsset::SetBanner(std::shared_ptr<Engine::Sprite> sprite) {
    banner = std::move(sprite);
    checks[1] = true;
    CheckAbleAll();
}

void AdAsset::SetUrlVideoClip(const std::string& path) {
    fullPathVideoClip = path;
    checks[2] = true;
    CheckAbleAll();
}

void AdAsset::CheckAbleAll() {
    if (able || !checks[0] || !checks[1] || !checks[2]) return;
    // The state changes before OnAble runs, so a handler already sees Able() as true.
    able = true;
    isDownloading = false;
    if (OnAble) OnAble();
}

}  // namespace Brix::Ads
