#pragma once
// One part of a house ad (icon, banner or video) downloaded with retries on the house client:
// the n-th consecutive failure waits retryTimes[n] seconds (real time) before the next try, and
// waits for the network when the device is offline. A part gives up after a failure at the last
// step of the table, and at once on an answer of 400 to 499 other than 408 and 429 (asking again
// would get the same answer). Owned by its AdAsset; callbacks that outlive it do nothing.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/ads/SafeCallBack.h"

namespace Brix::Ads {

class DownloadAssets {
public:
    static constexpr std::array<float, 14> retryTimes{0, 2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600};

    DownloadAssets(SafeCallBack* safeCallBackControl, std::string assetName, bool enableLog);
    virtual ~DownloadAssets() = default;
    DownloadAssets(const DownloadAssets&) = delete;
    DownloadAssets& operator=(const DownloadAssets&) = delete;

    // Schedules the next try after the delay of the current failure count; nothing while a try
    // is pending or after the part is done or gave up.
    void RequestDownload();

    bool IsDownloaded() const { return isDownloaded; }
    bool GaveUp() const { return gaveUp; }
    bool IsRequesting() const { return isRequesting; }
    int RetryTurn() const { return retryTurn; }
    const std::string& AssetName() const { return assetName; }

protected:
    virtual void DoRequestDownload() {}
    void OnDownloadSuccess();
    // `status`: the refused answer's HTTP status, or 0.
    void OnDownloadFail(long status);
    SafeCallBack* Control() const { return safeCallBackControl.Get(); }
    // Cleared when the part goes; download callbacks check it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

private:
    void Step();

    bool isDownloaded = false;
    bool isRequesting = false;
    bool gaveUp = false;
    int retryTurn = 0;
    std::string assetName;
    bool enableLog = false;
    Engine::Ref<SafeCallBack> safeCallBackControl;

public:
    // Runs after a part is given up (the asset is then never complete this run).
    std::function<void()> OnGiveUp;
};

}  // namespace Brix::Ads
