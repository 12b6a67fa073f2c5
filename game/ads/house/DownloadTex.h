#pragma once
// The icon or banner part of a house ad: a picture downloaded into a sprite.

#include <functional>
#include <memory>
#include <string>

#include "engine/draw/Sprite.h"
#include "game/ads/house/DownloadAssets.h"

namespace Brix::Ads {

class DownloadTex : public DownloadAssets {
public:
    DownloadTex(SafeCallBack* control, std::string assetName, bool enableLog, std::string url)
        : DownloadAssets(control, std::move(assetName), enableLog), url(std::move(url)) {}

    std::function<void(std::shared_ptr<Engine::Sprite>)> OnComplete;

protected:
    void DoRequestDownload() override;

private:
    std::string url;
};

}  // namespace Brix::Ads
