/*
 * Fetches the picture through FileLib and reports the outcome to the retry logic of
 * DownloadAssets; OnComplete gets the sprite before the part counts as downloaded.
 */
#include "game/ads/house/DownloadTex.h"

#include "game/toolkit/FileLib.h"

namespace Brix::Ads {

void DownloadTex::DoRequestDownload() {
    std::weak_ptr<bool> token = alive;
    // Shared by both callbacks, as it must outlive this call; it stays 0 when no status is
    // reported, which counts as retryable.
    auto status = std::make_shared<long>(0);
    Common::FileLib::DownloadTexture(
        Control(), url,
        [this, token, status](bool ok, std::shared_ptr<Engine::Sprite> sprite) {
            if (token.expired()) return;
            if (!ok) {
                OnDownloadFail(*status);
                return;
            }
            if (OnComplete) OnComplete(sprite);
            OnDownloadSuccess();
        },
        {}, [status](long s) { *status = s; });
}

}  // namespace Brix::Ads
