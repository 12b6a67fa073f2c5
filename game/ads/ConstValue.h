#pragma once
// Constants shared by the advertising layer: log titles, house server commands, preference keys
// and file names of the fallback house ad.

#include <string>

namespace Brix::Ads {

struct ConstValue {
    static constexpr const char* Banner = "Banner";
    static constexpr const char* Interstitial = "Interstitial";
    static constexpr const char* RewardVideo = "RewardVideo";
    static constexpr const char* RewardInter = "RewardInter";
    static constexpr const char* TukiAds = "tuki_ads";
    static constexpr const char* Token = "token";
    static constexpr const char* AdGet = "ad-get";
    static constexpr const char* AdImpression = "ad-impression";
    static constexpr const char* AdCount = "ad-count";
    static constexpr const char* AdClick = "ad-click";
    static constexpr const char* DefaultTitleKey = "default_title_tuki";
    static constexpr const char* DefaultUrlGameKey = "default_url_tuki";
    static constexpr const char* DefaultIconPath = "default_icon.png";
    static constexpr const char* DefaultBannerPath = "default_banner.png";
    static constexpr const char* DefaultVideoClipPath = "default_video.mp4";
    static constexpr const char* ShowAdCountKey = "show_ads_count";
    static constexpr const char* ShowTukiAdCountKey = "show_tuki_ads_count";
    static constexpr const char* ClickTukiAdCountKey = "click_tuki_ads_count";

    // "temp_video_{order}.mp4", relative to the persistent data folder.
    static std::string GetVideoClipShortPath(int order) { return "temp_video_" + std::to_string(order) + ".mp4"; }
};

// The banner size setting of the mediation client.
enum class BannerSizeOp : int32_t {
    SmartBanner = 0,
    Banner_320x50 = 1,
    MediumRectangle_300x250 = 2,
    IABBanner_468x60 = 3,
    Leaderboard_728x90 = 4,
};

}  // namespace Brix::Ads
