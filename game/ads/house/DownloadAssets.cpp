/*
 * Takes one download through delay, network check, try and outcome. Subclasses supply the transfer
 * in DoRequestDownload and must end each try with OnDownloadSuccess or OnDownloadFail, which
 * release isRequesting. A failure loops back into RequestDownload until isDownloaded or gaveUp
 * stops it for good.
 */
#include "game/ads/house/DownloadAssets.h"

#include <fmt/format.h>

#include "game/ads/AdsManager.h"
#include "game/ads/ConstValue.h"
#include "game/toolkit/InternetManager.h"

namespace Brix::Ads {

DownloadAssets::DownloadAssets(SafeCallBack* control, std::string assetName, bool enableLog)
    : assetName(std::move(assetName)), enableLog(enableLog), safeCallBackControl(control) {}

void DownloadAssets::RequestDownload() {
    if (isRequesting || isDownloaded || gaveUp) return;
    // Without a control nothing can be scheduled; isRequesting is still false here, so a later
    // call can try again.
    SafeCallBack* control = Control();
    if (!control) return;
    int last = static_cast<int>(retryTimes.size()) - 1;
    if (retryTurn > last) retryTurn = last;
    float delay = retryTimes[static_cast<size_t>(retryTurn)];
    isRequesting = true;
    AdsManager::Log(ConstValue::TukiAds,
                    fmt::format("Will Request after {}s, retry={}, name={}", delay, retryTurn, assetName), enableLog);
    // The weak token expires with the part, so the delayed call never touches a destroyed object.
    std::weak_ptr<bool> token = alive;
    control->DelayCallback(delay, [this, token] {
        if (!token.expired()) Step();
    });
}

void DownloadAssets::Step() {
    if (Common::InternetManager::IsInternetAvailable()) {
        DoRequestDownload();
        return;
    }
    // isRequesting stays true while waiting for the network, so further requests are ignored
    // meanwhile.
    AdsManager::LogError(ConstValue::TukiAds, "Request " + assetName + ": Waiting for internet...");
    std::weak_ptr<bool> token = alive;
    Common::InternetManager::WaitInternet(Control(), [this, token] {
        if (!token.expired()) DoRequestDownload();
    });
}

void DownloadAssets::OnDownloadSuccess() {
    AdsManager::Log(ConstValue::TukiAds, "Download success: " + assetName, enableLog);
    retryTurn = 0;
    isDownloaded = true;
    isRequesting = false;
}

void DownloadAssets::OnDownloadFail(long status) {
    // Cleared first, or the RequestDownload below would return at its guard and the retries would
    // stop.
    isRequesting = false;
    int last = static_cast<int>(retryTimes.size()) - 1;
    // With retryTurn 0, a 404 gives up at once, while a 503 or a status of 0 raises it to 1 and
    // the next try waits 2 seconds.
    bool refused = status >= 400 && status < 500 && status != 408 && status != 429;
    if (refused || retryTurn >= last) {
        gaveUp = true;
        AdsManager::LogError(ConstValue::TukiAds, "Download fail: " + assetName + " (given up" +
                                                      (refused ? ", status " + std::to_string(status) : std::string()) +
                                                      ")");
        if (OnGiveUp) OnGiveUp();
        return;
    }
    AdsManager::LogError(ConstValue::TukiAds, "Download fail: " + assetName);
    ++retryTurn;
    RequestDownload();
}

}  // namespace Brix::Ads
