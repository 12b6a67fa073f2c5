#pragma once
// The house server protocol: a POST of the device record (JSON) to
// <base>/<command>/?access_token=<key>, answered by a JSON object whose "code" is the number 200
// on success. Before the first post of a run the device record is built once, with the country
// and region of one geolocation lookup; posts made meanwhile wait behind that one lookup and go
// out in the order they were made. Requests run on the house client component given to Init.
// Main thread only. The access key appears only in the request address, never in a log line or
// an error; the device id and push token are blanked in logged bodies.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/house/DataPost.h"

namespace Brix::Ads {

class TukiAdsConfig;

class TukiAdsNetworking {
public:
    using Done = std::function<void(bool, const std::string&)>;

    // True on devices; this game never runs inside an authoring tool, so always true.
    static bool IsSendTracking() { return true; }

    // Stores the host and the log flag for this world, then PostData("token", onComplete).
    static void Init(Engine::Component* host, bool enableLog, Done onComplete);
    // Sends `cmd` with the device record once the record exists; onComplete may be empty.
    // Without a host (Init not called in this world) or a server, answers false at once.
    static void PostData(const std::string& cmd, Done onComplete = {});

    static bool IsDataPostable();
    static const DataPost* GetDataPost();
    // The push token the record will carry (set by the house client once the token is ready).
    static void SetPushToken(const std::string& token);

private:
    struct Waiting {
        std::string cmd;
        Done onComplete;
    };
    struct State;
    static State& Current();
    static void StartLookup(State& s);
    static void BuildRecord(State& s, const std::string& country, const std::string& region);
    static void RequestServer(const std::string& cmd, RequestMethob method, const std::string& data, Done onComplete);
};

}  // namespace Brix::Ads
