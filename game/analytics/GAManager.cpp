/*
 * Gates the game's analytics behind two switches on a per-world settings asset. The Track helpers
 * build an event name and pass it to LogEvent, which echoes it when debug is on and sends it when
 * sendTracking is on. The switches are independent, so an event can be echoed without being sent.
 * Instance must be called once in each world to load that world's settings.
 */
#include "game/analytics/GAManager.h"

#include <services/Analytics.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Brix::FirebaseLib::FA {

ENGINE_REGISTER_TYPE(GAManager)

std::shared_ptr<GAManager> GAManager::instance;
Common::WorldBinding GAManager::instanceWorld;

GAManager& GAManager::Instance() {
    Engine::World* world = Engine::World::Current();
    // Without a current world the manager already loaded keeps serving; otherwise it is reused
    // only in the world it was bound to.
    if (instance && (!world || instanceWorld.IsBoundTo(*world))) return *instance;
    instance = world ? world->GetResources().Load<GAManager>(AssetName) : nullptr;
    if (!instance) {
        Engine::Log::Error("Missing GA setting SO in Resources folder");
        instance = std::make_shared<GAManager>();
        instance->debug = false;
        instance->sendTracking = false;
    }
    if (world) instanceWorld.Bind(*world);
    Services::Analytics::SetAnalyticsCollectionEnabled(true);
    return *instance;
}

void GAManager::Echo(const std::string& name) const {
    if (debug) Engine::Log::Info("<color=yellow>GA log:</color> " + name);
}

void GAManager::LogEvent(const std::string& name, const std::vector<Services::Parameter>& parameters) {
    // Echoed before the sending switch is tested, so the log shows events even while sending is
    // off.
    Echo(name);
    if (sendTracking) Services::Analytics::LogEvent(name, parameters);
}

void GAManager::LogEvent(const std::string& name, const std::optional<Services::Parameter>& parameter) {
    Echo(name);
    if (!sendTracking) return;
    // A present parameter is wrapped in a one-element list; an absent one uses the service's
    // name-only call.
    if (parameter) Services::Analytics::LogEvent(name, {*parameter});
    else Services::Analytics::LogEvent(name);
}

void GAManager::SetUserProperties(const std::string& name, const std::string& property) {
    if (debug) Engine::Log::Info("<color=blue>GA properties:</color> " + name + "_" + property);
    if (sendTracking) Services::Analytics::SetUserProperty(name, property);
}

void GAManager::TrackPosInterAds(const std::string& pos) {
    // std::nullopt selects the optional overload of LogEvent. The constant is wrapped in
    // std::string because two C strings cannot be joined with +.
    LogEvent(std::string(EventName::Interstitial_Pos) + "_" + pos, std::nullopt);
}

void GAManager::TrackShowInterAds(const std::string& showPos, const std::string& adsNet) {
    // The network comes before the position in the name, the reverse of the argument order:
    // ("home", "netA") gives "inter_show_netA_home".
    LogEvent(std::string(EventName::Interstitial_Show) + "_" + adsNet + "_" + showPos, std::nullopt);
}

void GAManager::TrackClickInterAds() { LogEvent(EventName::Interstitial_Click, std::nullopt); }

void GAManager::TrackDisplayRewardVideoAds(const std::string& displayPos) {
    // The text of this constant is "rv_display", not a "pos" name like its siblings, so "shop"
    // gives "rv_display_shop".
    LogEvent(std::string(EventName::RewardVideo_Pos) + "_" + displayPos, std::nullopt);
}

void GAManager::TrackShowRewardVideoAds(const std::string& showPos, const std::string& adsNet) {
    LogEvent(std::string(EventName::RewardVideo_Show) + "_" + adsNet + "_" + showPos, std::nullopt);
}

void GAManager::TrackClickVideoRewardAds() { LogEvent(EventName::RewardVideo_Click, std::nullopt); }

void GAManager::TrackPosRewardInterAds(const std::string& pos) {
    LogEvent(std::string(EventName::RewardInter_Pos) + "_" + pos, std::nullopt);
}

void GAManager::TrackShowRewardInterAds(const std::string& showPos) {
    LogEvent(std::string(EventName::RewardInter_Show) + "_" + showPos, std::nullopt);
}

void GAManager::TrackShowIcons() { LogEvent(EventName::Icons_Display, std::nullopt); }

void GAManager::TrackClickIcons() { LogEvent(EventName::Icons_Click, std::nullopt); }

void GAManager::TrackShowNative() { LogEvent(EventName::Native_Display, std::nullopt); }

void GAManager::TrackClickNative() { LogEvent(EventName::Native_Click, std::nullopt); }

}  // namespace Brix::FirebaseLib::FA
