#pragma once
// The analytics manager: a settings asset ("GA setting") that sends named events and user
// properties to the analytics service, echoes them to the engine log while `debug` is on, and
// sends nothing while `sendTracking` is off. It also holds the advertising layer's event names,
// with one helper per ad event. Main thread only.

#include <services/Parameter.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "game/startup/WorldBinding.h"

namespace Brix::FirebaseLib::FA {

class GAManager : public Engine::Asset {
public:
    static constexpr const char* AssetName = "GA setting";

    struct EventName {
        static constexpr const char* Interstitial_Pos = "inter_pos";
        static constexpr const char* Interstitial_Show = "inter_show";
        static constexpr const char* Interstitial_Click = "inter_click";
        static constexpr const char* RewardVideo_Pos = "rv_display";
        static constexpr const char* RewardVideo_Show = "rv_show";
        static constexpr const char* RewardVideo_Click = "rv_click";
        static constexpr const char* RewardInter_Pos = "ri_pos";
        static constexpr const char* RewardInter_Show = "ri_show";
        static constexpr const char* Icons_Display = "icons_display";
        static constexpr const char* Icons_Click = "icons_click";
        static constexpr const char* Native_Display = "native_display";
        static constexpr const char* Native_Click = "native_click";
    };

    // Echo every event and user property to the engine log.
    bool debug = true;
    // Actually send to the analytics service.
    bool sendTracking = true;

    static void Reflect(Engine::TypeBuilder<GAManager>& b) {
        b.Field("debug", &GAManager::debug).Field("sendTracking", &GAManager::sendTracking);
    }

    // The asset "GA setting" of the running world, loaded on the first call in each world; that
    // call also turns analytics collection on in the service. When the asset is missing it writes
    // the error "Missing GA setting SO in Resources folder" and returns a stand-in with debug and
    // sendTracking off, so that events are dropped. Valid until the next world's first call.
    static GAManager& Instance();
    // Does nothing: touching Instance() is what matters.
    void Preload() {}

    // An event with a parameter list (an empty list sends none).
    void LogEvent(const std::string& name, const std::vector<Services::Parameter>& parameters);
    // An event with one parameter, or none when the parameter is absent (std::nullopt).
    void LogEvent(const std::string& name, const std::optional<Services::Parameter>& parameter);
    // Sets the user property `name` to `property`.
    void SetUserProperties(const std::string& name, const std::string& property);

    // Ad events, each sent without parameters.
    void TrackPosInterAds(const std::string& pos);  // "inter_pos_" + pos
    void TrackShowInterAds(const std::string& showPos,
                           const std::string& adsNet);               // "inter_show_" + adsNet + "_" + showPos
    void TrackClickInterAds();                                       // "inter_click"
    void TrackDisplayRewardVideoAds(const std::string& displayPos);  // "rv_display_" + displayPos
    void TrackShowRewardVideoAds(const std::string& showPos,
                                 const std::string& adsNet);   // "rv_show_" + adsNet + "_" + showPos
    void TrackClickVideoRewardAds();                           // "rv_click"
    void TrackPosRewardInterAds(const std::string& pos);       // "ri_pos_" + pos
    void TrackShowRewardInterAds(const std::string& showPos);  // "ri_show_" + showPos
    void TrackShowIcons();                                     // "icons_display"
    void TrackClickIcons();                                    // "icons_click"
    void TrackShowNative();                                    // "native_display"
    void TrackClickNative();                                   // "native_click"

private:
    void Echo(const std::string& name) const;

    static std::shared_ptr<GAManager> instance;
    static Common::WorldBinding instanceWorld;
};

}  // namespace Brix::FirebaseLib::FA
