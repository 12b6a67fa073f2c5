/*
 * Posts commands to the house ad server with the JSON device record as the body. A command goes
 * out at once if the record exists; otherwise it joins a waiting list, and one geolocation lookup
 * builds the record and then sends the list in order. Everything is kept in one static State bound
 * to the current world, so a new world needs Init again before it can post. The push token has to
 * be set before the record is built, since BuildRecord reads it just then.
 */
#include "game/ads/house/TukiAdsNetworking.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ConstValue.h"
#include "game/ads/house/TukiAdsConfig.h"
#include "game/startup/WorldBinding.h"
#include "game/toolkit/FileLib.h"

namespace Brix::Ads {

struct TukiAdsNetworking::State {
    Common::WorldBinding world;
    Engine::Ref<Engine::Component> host;
    bool enableLog = false;
    std::optional<DataPost> dataPost;
    bool lookupRunning = false;
    std::string pushToken;
    std::vector<Waiting> waiting;
};

// The reset is lazy: it happens on the first call made in a new world. With no current world the
// state is returned as it was.
TukiAdsNetworking::State& TukiAdsNetworking::Current() {
    static State state;
    Engine::World* w = Engine::World::Current();
    if (w && !state.world.IsBoundTo(*w)) {
        // A new world is a new run: nothing of the previous one carries over.
        state = State{};
        state.world.Bind(*w);
    }
    return state;
}

void TukiAdsNetworking::Init(Engine::Component* host, bool enableLog, Done onComplete) {
    State& s = Current();
    s.host = host;
    s.enableLog = enableLog;
    PostData(ConstValue::Token, std::move(onComplete));
}

bool TukiAdsNetworking::IsDataPostable() { return Current().dataPost.has_value(); }

const DataPost* TukiAdsNetworking::GetDataPost() {
    State& s = Current();
    return s.dataPost ? &*s.dataPost : nullptr;
}

void TukiAdsNetworking::SetPushToken(const std::string& token) { Current().pushToken = token; }

void TukiAdsNetworking::PostData(const std::string& cmd, Done onComplete) {
    State& s = Current();
    if (cmd != ConstValue::AdGet && !IsSendTracking()) {
        if (onComplete) onComplete(true, "No send tracking");
        return;
    }
    // The host runs both the lookup and the request, so without one a queued post could not leave
    // the list.
    if (!s.host.Get()) {
        AdsManager::LogError(ConstValue::TukiAds, "Post " + cmd + " without a house client");
        if (onComplete) onComplete(false, "no house client");
        return;
    }
    if (s.dataPost) {
        RequestServer(cmd, RequestMethob::POST, s.dataPost->ToJson().dump(), std::move(onComplete));
        return;
    }
    // Queue first, then start: with no lookup address StartLookup builds the record and sends the
    // list before it returns, and an entry pushed afterwards would be left behind.
    s.waiting.push_back({cmd, std::move(onComplete)});
    StartLookup(s);
}

void TukiAdsNetworking::StartLookup(State& s) {
    if (s.lookupRunning || s.dataPost) return;
    std::shared_ptr<TukiAdsConfig> config = TukiAdsConfig::Load();
    std::string url = config ? config->ipLookupUrl : "";
    if (url.empty()) {
        BuildRecord(s, "Unknow", "Unknow");
        return;
    }
    s.lookupRunning = true;
    // A failed download or unreadable answer still builds the record, with "Unknow" in both
    // fields. The record then exists, so the lookup is not repeated in this world.
    Common::FileLib::DownloadText(s.host.Get(), url, [](bool ok, const std::string& body) {
        State& st = Current();
        st.lookupRunning = false;
        IpUser user;
        bool success = ok && IpUser::Read(body, user);
        AdsManager::Log(ConstValue::TukiAds, std::string("Get ip: ") + (success ? "Success" : "Fail"), st.enableLog);
        if (success) BuildRecord(st, user.countryCode, user.region);
        else BuildRecord(st, "Unknow", "Unknow");
    });
}

void TukiAdsNetworking::BuildRecord(State& s, const std::string& country, const std::string& region) {
    std::shared_ptr<TukiAdsConfig> config = TukiAdsConfig::Load();
    // The record is stored before the sends, so a callback that posts again from inside
    // RequestServer goes straight out instead of into the list.
    s.dataPost.emplace(country, region, s.pushToken, config ? config->email : "", config ? config->GameStoreId() : 0);
    std::vector<Waiting> now;
    // Swapping empties the shared list before the first send, so no entry can go out twice.
    now.swap(s.waiting);
    std::string body = s.dataPost->ToJson().dump();
    for (auto& w : now) RequestServer(w.cmd, RequestMethob::POST, body, std::move(w.onComplete));
}

void TukiAdsNetworking::RequestServer(const std::string& cmd, RequestMethob method, const std::string& data,
                                      Done onComplete) {
    State& s = Current();
    std::shared_ptr<TukiAdsConfig> config = TukiAdsConfig::Load();
    Engine::Component* host = s.host.Get();
    // The host is checked again because a queued post gets here only after the lookup, when the
    // host may be gone. This failure calls onComplete before RequestServer returns.
    if (!config || config->URL().empty() || !host) {
        AdsManager::LogError(ConstValue::TukiAds, "No house ad server configured; " + cmd + " not sent");
        if (onComplete) onComplete(false, "no server");
        return;
    }
    if (s.enableLog) {
        // Only this parsed copy is blanked; request.body below still carries the real values.
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(data, nullptr, false);
        std::string shown = data;
        if (parsed.is_object()) {
            if (parsed.contains("device_id")) parsed["device_id"] = "<redacted>";
            if (parsed.contains("fb_token")) parsed["fb_token"] = "<redacted>";
            shown = parsed.dump();
        }
        AdsManager::Log("Request-" + cmd, shown, true);
    }
    std::string base = config->URL() + "/" + cmd + "/";
    // Logging request.url here instead would print the access key.
    AdsManager::Log("URL", base, s.enableLog);
    Engine::Net::HttpRequest request;
    request.method = method == RequestMethob::GET   ? Engine::Net::HttpMethod::Get
                     : method == RequestMethob::PUT ? Engine::Net::HttpMethod::Put
                                                    : Engine::Net::HttpMethod::Post;
    request.url = base + "?access_token=" + config->ApiKey();
    request.body = data;
    request.headers = {{"Content-Type", "application/json"}};
    request.maxBytes = Engine::Net::kJsonByteCap;
    bool enableLog = s.enableLog;
    // The callback works on its own copies of the command and flag, so an answer that comes late
    // does not depend on State, which may have been reset by then.
    host->GetWorld().System<Engine::Net::HttpClient>().Send(
        host, request, [cmd, onComplete, enableLog](const Engine::Net::HttpResponse& r) {
            using Engine::Net::HttpResult;
            // Here the callback gets the server's body, while for other failures it gets the error
            // text.
            if (r.result == HttpResult::ProtocolError) {
                AdsManager::LogError(ConstValue::TukiAds, cmd + ": " + r.error + " " + r.body.substr(0, 200));
                if (onComplete) onComplete(false, r.body);
                return;
            }
            if (r.result != HttpResult::Success) {
                AdsManager::LogError(ConstValue::TukiAds, cmd + ": " + r.error);
                if (onComplete) onComplete(false, r.error);
                return;
            }
            AdsManager::Log(ConstValue::TukiAds, r.body.substr(0, 2000), enableLog);
            // Parsing without exceptions turns malformed text into a value that is not an object,
            // so the checks below stop at once. {"code":200} passes; {"code":"200"} fails because
            // the code is a string.
            nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
            bool success = j.is_object() && j.contains("code") && j["code"].is_number_integer() && j["code"] == 200;
            if (!success) {
                std::string why = !j.is_object() ? "answer is not a JSON object" : "answer code is not 200";
                AdsManager::LogError(ConstValue::TukiAds, cmd + ": " + why);
            }
            if (onComplete) onComplete(success, r.body);
        });
}

}  // namespace Brix::Ads
