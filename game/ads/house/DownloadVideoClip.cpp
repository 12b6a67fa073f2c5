/*
 * Has FileLib save the video under shortPath, then passes the full path to OnComplete before
 * marking the part downloaded.
 */
#include "game/ads/house/DownloadVideoClip.h"

#include "game/toolkit/FileLib.h"

namespace Brix::Ads {

void DownloadVideoClip::DoRequestDownload() {
    std::weak_ptr<bool> token = alive;
    auto status = std::make_shared<long>(0);
    Common::FileLib::DownloadAndSaveVideo(
        Control(), url, shortPath,
        [this, token, status](bool ok, const std::string& fullPath) {
            // Checked before any member is touched, since the part may be gone when the transfer
            // ends.
            if (token.expired()) return;
            if (!ok) {
                OnDownloadFail(*status);
                return;
            }
            if (OnComplete) OnComplete(fullPath);
            OnDownloadSuccess();
        },
        {}, [status](long s) { *status = s; });
}

}  // namespace Brix::Ads
