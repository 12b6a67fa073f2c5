#pragma once
// The video part of a house ad: a file "temp_video_{i}.mp4" in the persistent data folder.

#include <functional>
#include <string>

#include "game/ads/house/DownloadAssets.h"

namespace Brix::Ads {

class DownloadVideoClip : public DownloadAssets {
public:
    DownloadVideoClip(SafeCallBack* control, std::string assetName, bool enableLog, std::string url,
                      std::string shortPath)
        : DownloadAssets(control, std::move(assetName), enableLog),
          url(std::move(url)),
          shortPath(std::move(shortPath)) {}

    // Called with the file's full path.
    std::function<void(const std::string&)> OnComplete;

protected:
    void DoRequestDownload() override;

private:
    std::string url;
    std::string shortPath;
};

}  // namespace Brix::Ads
