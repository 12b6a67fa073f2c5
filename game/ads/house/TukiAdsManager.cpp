/*
 * Gets house ads from a server and shows them as interstitials or reward videos, with a fallback
 * ad kept on disk from an earlier run. Setup loads the fallback and asks for the push token; the
 * token starts a chain that sends the user data, reads the ad list and downloads the entries. The
 * first entry to complete is saved as the new fallback. The show methods take a random complete
 * entry, else the fallback, and without a complete entry they ask for the chain again, which
 * retries a failed list request. Flags keep its steps from running twice.
 */
#include "game/ads/house/TukiAdsManager.h"

#include <filesystem>
#include <regex>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/draw/ImageDecode.h"
#include "engine/net/HttpClient.h"
#include "engine/video/VideoFile.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ConstValue.h"
#include "game/ads/house/InterstitialsAdsFormat.h"
#include "game/ads/house/TukiAdsNetworking.h"
#include "game/ads/house/VideoRewardAdsFormat.h"
#include "game/analytics/FirebaseMessageManager.h"
#include "game/toolkit/FileLib.h"
#include "game/toolkit/Master.h"
#include "game/toolkit/RandomMaster.h"

namespace Brix::Ads {

ENGINE_REGISTER_TYPE(TukiAdsManager)

namespace fs = std::filesystem;
using Common::FileLib;

std::shared_ptr<TukiAdsConfig> TukiAdsManager::Config() { return TukiAdsConfig::Load(); }

void TukiAdsManager::Log(const std::string& msg) const { AdsManager::Log(ConstValue::TukiAds, msg, enableLog); }

// isBlockAds is read from the settings at each call, whereas enableLog is copied once in Setup.
bool TukiAdsManager::Blocked() const {
    std::shared_ptr<TukiAdsConfig> c = Config();
    // A missing settings asset counts as blocked.
    return !c || c->isBlockAds;
}

// Tells of downloaded entries only; a usable fallback does not count.
bool TukiAdsManager::HasAdsFromServer() const { return !Blocked() && isAdsAssetsAble; }

void TukiAdsManager::Setup() {
    if (isSetUp) return;
    // Set before the checks below, so a run that finds no settings or no server is not set up by a
    // later call.
    isSetUp = true;
    std::shared_ptr<TukiAdsConfig> config = Config();
    if (!config) {
        Engine::Log::Warning("Not found: Tuki Ads config");
        return;
    }
    enableLog = config->enableLog;
    if (config->isBlockAds) return;
    // No token is asked for after an early return, so tokenReady stays false and
    // RequestInforAndDownloadAdsAssets sends nothing.
    if (config->URL().empty()) {
        Engine::Log::Info("House ads off: no house ad server configured");
        return;
    }
    Log(TukiAdsNetworking::IsSendTracking() ? "Send data to TUKI server" : "Not send data to TUKI server");
    // SIZE_MAX stands for a list not known yet: unfinished files go, finished entry videos stay.
    RemoveLeftovers(SIZE_MAX);
    // Loaded before the token is asked for, so the fallback can be shown while the server has not
    // answered.
    LoadDefaultAssets();
    Log("Getting token ...");
    std::weak_ptr<bool> token = alive;
    auto ready = [this, token](const std::string& pushToken) {
        if (!token.expired()) OnTokenReady(pushToken);
    };
    // A tokenSource, when set, takes the place of Firebase messaging.
    if (tokenSource) tokenSource(ready);
    else FirebaseLib::FCM::FirebaseMessageManager::Instance().CheckAndGetToken(ready);
}

void TukiAdsManager::OnTokenReady(const std::string& token) {
    Log("Get token success: ");
    tokenReady = true;
    TukiAdsNetworking::SetPushToken(token);
    RequestInforAndDownloadAdsAssets();
}

void TukiAdsManager::RequestInforAndDownloadAdsAssets() {
    // The server hears from this device only once its push token is known, so that every post
    // of the run carries it.
    if (!tokenReady || Blocked()) return;
    // With the list already here only the downloads may still need a start; otherwise they start
    // once the list arrives.
    if (isInforAdsAble) RequestAdsAssets();
    else {
        std::weak_ptr<bool> token = alive;
        RequestAdsInfor([this, token] {
            if (!token.expired()) RequestAdsAssets();
        });
    }
}

// Makes two requests in a row: the user data, then the ad list if the first succeeds. Either
// failure clears isRequestingInfor so that a later call can start over; success sets
// isInforAdsAble, which blocks further requests. A call made while one is running returns at once
// and its OnComplete is not kept.
void TukiAdsManager::RequestAdsInfor(std::function<void()> OnComplete) {
    if (isRequestingInfor || isInforAdsAble) return;
    Log("Updating user data ...");
    isRequestingInfor = true;
    std::weak_ptr<bool> token = alive;
    TukiAdsNetworking::Init(this, enableLog, [this, token, OnComplete](bool ok, const std::string& answer) {
        if (token.expired()) return;
        if (!ok) {
            Log("Updating user data fail: " + answer.substr(0, 200));
            isRequestingInfor = false;
            return;
        }
        Log("Updated user data => Requesting ads infor");
        TukiAdsNetworking::PostData(ConstValue::AdGet, [this, token, OnComplete](bool ok2, const std::string& body) {
            if (token.expired()) return;
            std::optional<AdGetData> data;
            if (ok2) {
                Engine::Net::HttpClient& client = GetWorld().System<Engine::Net::HttpClient>();
                // The reader is given a test for addresses, which passes only those the HTTP
                // client would not refuse.
                data = AdGetData::Read(body, [&client](const std::string& url) {
                    bool plain = false;
                    return client.Refusal(url, plain).empty();
                });
            }
            if (!data) {
                Log("Requesting ads infor fail: " + body.substr(0, 200));
                isRequestingInfor = false;
                return;
            }
            Log("Requested ads infor");
            isInforAdsAble = true;
            adsStats = std::move(data);
            // Done before OnComplete starts the downloads, so the sweep cannot take a partial file
            // they are writing.
            RemoveLeftovers(adsStats->data.size());
            if (OnComplete) OnComplete();
        });
    });
}

void TukiAdsManager::RequestAdsAssets() {
    // isRequestingAdsAssets stays set once the downloads start: a second pass would clear the list
    // and destroy entries that GetAdAsset has handed out as raw pointers.
    if (isRequestingAdsAssets || isAdsAssetsAble || !adsStats) return;
    Log("Requesting ads assets ...");
    isRequestingAdsAssets = true;
    listAdAssets.clear();
    listAdAssets.resize(adsStats->data.size());
    for (size_t i = 0; i < listAdAssets.size(); ++i) {
        int index = static_cast<int>(i);
        if (!listAdAssets[i]) {
            // The index names the video file, so entries do not overwrite each other;
            // RemoveLeftovers relies on the same numbering.
            listAdAssets[i] =
                std::make_unique<AdAsset>(adsStats->data[i], ConstValue::GetVideoClipShortPath(index), this, enableLog);
            std::weak_ptr<bool> token = alive;
            listAdAssets[i]->OnAble = [this, token, index] {
                if (!token.expired()) OnEntryAble(index);
            };
        }
        if (!listAdAssets[i]->IsDownloading()) listAdAssets[i]->RequestDownload();
    }
}

void TukiAdsManager::OnEntryAble(int index) {
    Log("Request ads assets success: " + std::to_string(index));
    int complete = 0;
    for (auto& a : listAdAssets)
        if (a && a->Able()) ++complete;
    // Only the first completion goes on. If entry 2 of three finishes first, the count is 1 and it
    // becomes the fallback; when entry 0 follows, the count is 2 and nothing more happens.
    if (complete > 1) return;
    isAdsAssetsAble = true;
    OverrideDefaultAssets(*listAdAssets[static_cast<size_t>(index)], index);
    updateAdsAssets.Invoke();
}

// The fallback needs three files and two preferences. With any of them absent it stays off, and
// what is there is not deleted.
void TukiAdsManager::LoadDefaultAssets() {
    struct Part {
        const char* what;
        bool present;
    };
    Engine::PlayerPrefs& prefs = GetWorld().Prefs();
    Part parts[] = {{"Icon", FileLib::CheckFileOnDisk(ConstValue::DefaultIconPath)},
                    {"Banner", FileLib::CheckFileOnDisk(ConstValue::DefaultBannerPath)},
                    {"Video", FileLib::CheckFileOnDisk(ConstValue::DefaultVideoClipPath)},
                    {"Title", prefs.HasKey(ConstValue::DefaultTitleKey)}};
    bool all = true;
    for (const Part& p : parts)
        if (!p.present) {
            Log(std::string("Load default asset fail: ") + p.what);
            all = false;
        }
    if (!prefs.HasKey(ConstValue::DefaultUrlGameKey)) {
        Log("Load default asset fail: Url install");
        return;
    }
    if (!all) return;
    // A fallback whose files do not decode would show a broken ad every run: it is deleted.
    std::shared_ptr<Engine::Sprite> icon =
        FileLib::LoadSpriteFromFile(FileLib::ConvertShortPathToFullPath(ConstValue::DefaultIconPath));
    std::shared_ptr<Engine::Sprite> banner =
        FileLib::LoadSpriteFromFile(FileLib::ConvertShortPathToFullPath(ConstValue::DefaultBannerPath));
    std::string video = FileLib::ConvertShortPathToFullPath(ConstValue::DefaultVideoClipPath);
    std::string why;
    bool videoOk = Engine::VideoFile::Opens(video, why);
    // Only the first bad part is named in the log, in the order icon, banner, video.
    if (!icon || !banner || !videoOk) {
        const char* what = !icon ? "Icon" : !banner ? "Banner" : "Video";
        AdsManager::LogError(ConstValue::TukiAds,
                             std::string("Load default asset fail: ") + what + " does not decode; fallback removed");
        // Files and preferences go together, so the next run stops at the presence check, unless a
        // new fallback is saved before then.
        for (const char* f :
             {ConstValue::DefaultIconPath, ConstValue::DefaultBannerPath, ConstValue::DefaultVideoClipPath})
            FileLib::DeleteFile(f);
        prefs.DeleteKey(ConstValue::DefaultTitleKey);
        prefs.DeleteKey(ConstValue::DefaultUrlGameKey);
        prefs.Save();
        return;
    }
    defaultAssets = std::make_unique<AdAsset>(icon, banner, video, prefs.GetString(ConstValue::DefaultTitleKey),
                                              prefs.GetString(ConstValue::DefaultUrlGameKey));
    // Set last, as GetAdAsset and GetDefaultAssetIfHas hand out defaultAssets on this flag alone.
    isDefaultAssetsAble = true;
    Log("Load default asset success");
}

// Saves a complete entry as the fallback that LoadDefaultAssets reads at the next Setup; the
// object in defaultAssets is not replaced. order is the entry's index and leads to its video file.
void TukiAdsManager::OverrideDefaultAssets(AdAsset& adAsset, int order) {
    Log("Override default assets");
    bool anyComplete = false;
    for (auto& a : listAdAssets)
        if (a && a->Able()) anyComplete = true;
    // Both sprites are dereferenced below, so they must exist.
    if (!anyComplete || !adAsset.Icon() || !adAsset.Banner()) return;
    // Files first, each written under a temporary name and renamed; the preferences last, so a
    // run killed half-way keeps an old fallback whose every file is whole.
    std::string video = ConstValue::GetVideoClipShortPath(order);
    std::string videoTemp = std::string(ConstValue::DefaultVideoClipPath) + ".tmp";
    FileLib::DeleteFile(videoTemp);
    // The steps run in order and stop at the first failure, so the video is copied only after both
    // pictures are saved.
    bool ok =
        FileLib::SaveFileOnDisk(ConstValue::DefaultIconPath, FileLib::ConvertSpriteToBytes(*adAsset.Icon())) &&
        FileLib::SaveFileOnDisk(ConstValue::DefaultBannerPath, FileLib::ConvertSpriteToBytes(*adAsset.Banner())) &&
        FileLib::CopyFile(video, videoTemp);
    std::error_code ec;
    if (ok)
        fs::rename(FileLib::ConvertShortPathToFullPath(videoTemp),
                   FileLib::ConvertShortPathToFullPath(ConstValue::DefaultVideoClipPath), ec);
    // ec is set only by the rename, which is skipped when ok is false, hence both tests.
    if (!ok || ec) {
        FileLib::DeleteFile(videoTemp);
        AdsManager::LogError(ConstValue::TukiAds, "Override default assets fail: files could not be written");
        return;
    }
    Engine::PlayerPrefs& prefs = GetWorld().Prefs();
    prefs.SetString(ConstValue::DefaultTitleKey, adAsset.NameGame());
    prefs.SetString(ConstValue::DefaultUrlGameKey, adAsset.UrlGame());
    prefs.Save();
}

void TukiAdsManager::RemoveLeftovers(size_t inventorySize) {
    std::string dir = GetWorld().App().persistentDataPath;
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return;
    // regex_match needs the whole name to fit, so temp_video_1.mp4.part7 does not pass for a
    // finished video.
    static const std::regex video(R"(temp_video_(\d+)\.mp4)");
    static const std::regex partial(
        R"((temp_video_\d+\.mp4\.part\d+|default_video\.mp4\.tmp|default_(icon|banner)\.png\.tmp))");
    // Paths are gathered first and removed after the loop, because it is unspecified whether a
    // directory iterator sees changes made during the walk.
    std::vector<fs::path> stale;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        std::smatch m;
        if (std::regex_match(name, partial)) stale.push_back(entry.path());
        else if (inventorySize != SIZE_MAX && std::regex_match(name, m, video) &&
                 std::stoul(m[1].str()) >= inventorySize)
            stale.push_back(entry.path());
    }
    for (auto& p : stale) fs::remove(p, ec);
}

// Draws at random among the complete entries. Without one, the fallback is returned and the server
// is asked again. Null means there is neither, and the show methods then make that request
// themselves. The manager keeps ownership of the result.
AdAsset* TukiAdsManager::GetAdAsset() {
    std::vector<int> complete;
    for (size_t i = 0; i < listAdAssets.size(); ++i)
        if (listAdAssets[i] && listAdAssets[i]->Able()) complete.push_back(static_cast<int>(i));
    if (!complete.empty()) return listAdAssets[static_cast<size_t>(Common::RandomMaster::RandomInList(complete))].get();
    if (!isDefaultAssetsAble) return nullptr;
    RequestInforAndDownloadAdsAssets();
    return defaultAssets.get();
}

AdAsset* TukiAdsManager::GetDefaultAssetIfHas() {
    if (!isDefaultAssetsAble) return nullptr;
    RequestInforAndDownloadAdsAssets();
    return defaultAssets.get();
}

namespace {
// Needs a running world. The orientation is read only here, so a screen keeps the layout it was
// created with. Null when nothing could be instantiated.
template <class T>
T* CreateScreen(Engine::GameObject* parent, const char* portrait, const char* landscape) {
    Engine::World& w = *Engine::World::Current();
    Engine::GameObject* go = w.Instantiate(Common::Master::IsPortrait() ? portrait : landscape, parent);
    if (!go) return nullptr;
    go->SetActive(false);
    return go->GetComponentInChildren<T>(true);
}
}  // namespace

Format::InterstitialsAdsFormat* TukiAdsManager::InterAds() {
    // Created at the first showing and reused as long as the reference holds.
    if (!interAds.Get())
        interAds = CreateScreen<Format::InterstitialsAdsFormat>(GetGameObject(), InterPortrait, InterLandscape);
    return interAds.Get();
}

Format::VideoRewardAdsFormat* TukiAdsManager::VideoRewardAds() {
    if (!videoRewardAds.Get())
        videoRewardAds = CreateScreen<Format::VideoRewardAdsFormat>(GetGameObject(), RewardPortrait, RewardLandscape);
    return videoRewardAds.Get();
}

// The callback gets false at once when ads are blocked or not ready, and true only when the player
// closes the screen. The return value tells right away whether the screen was opened.
bool TukiAdsManager::ShowInterstitial(std::function<void(bool)> onShowAdFinished) {
    if (Blocked()) {
        if (onShowAdFinished) onShowAdFinished(false);
        return false;
    }
    AdAsset* asset = GetAdAsset();
    // No screen is created until there is an ad to put in it.
    Format::InterstitialsAdsFormat* screen = asset ? InterAds() : nullptr;
    if (!asset || !screen) {
        AdsManager::Log(ConstValue::Interstitial, "Show failed: ad not ready. Invoke callback.", enableLog);
        if (onShowAdFinished) onShowAdFinished(false);
        RequestInforAndDownloadAdsAssets();
        return false;
    }
    AdsManager::Log(ConstValue::Interstitial, "Show start..", enableLog);
    screen->Show(*asset, [onShowAdFinished] {
        if (onShowAdFinished) onShowAdFinished(true);
    });
    return true;
}

// When ads are blocked, onSuccess runs at once and onClosed does not, so the reward comes without
// a video. When no ad is ready, only onClosed runs. After a showing, onSuccess runs only if the
// screen reports success, and before onClosed.
bool TukiAdsManager::ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed) {
    if (Blocked()) {
        if (onSuccess) onSuccess();
        return false;
    }
    AdAsset* asset = GetAdAsset();
    Format::VideoRewardAdsFormat* screen = asset ? VideoRewardAds() : nullptr;
    if (!asset || !screen) {
        AdsManager::Log(ConstValue::RewardVideo, "Show failed: ad not ready. Invoke onClosed callback.", enableLog);
        if (onClosed) onClosed();
        RequestInforAndDownloadAdsAssets();
        return false;
    }
    AdsManager::Log(ConstValue::RewardVideo, "Show start...", enableLog);
    // Both callbacks are captured by value, since they run after this method has returned.
    screen->Show(*asset, [onSuccess, onClosed](bool success) {
        if (success && onSuccess) onSuccess();
        if (onClosed) onClosed();
    });
    return true;
}

void TukiAdsManager::OnDestroy() { *alive = false; }

}  // namespace Brix::Ads
