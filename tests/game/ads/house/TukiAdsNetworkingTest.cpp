/*
 * Checks the requests sent to the house ad server: their order, the device record, what counts as
 * success and what the log may show. Init() looks up the device's place, posts the device record
 * to /token/ and hands that answer to its callback; PostData() calls made in the meantime wait
 * their turn. The calls are static, so a test sets the push token and scripts the transport before
 * Init(), then runs a few frames for the answers to arrive.
 */
#include "game/ads/house/TukiAdsNetworking.h"

#include "engine/net/Url.h"
#include "game/ads/ConstValue.h"
#include "game/ads/house/HouseFixture.h"

using namespace Brix::Ads;
using namespace HouseTest;
using Engine::Net::ScriptedTransport;

namespace {

// Supplies the component that Init() takes as its host and a short view of the traffic.
class TukiAdsNetworkingTest : public HouseWorld {
protected:
    Engine::Component* Host() {
        // Made on first use and then kept. It belongs to the current world, so a test that has
        // called this must clear host after NewWorld() or it would pass on a dangling pointer.
        if (!host) host = world->CreateObject("house")->AddComponent<Engine::Component>();
        return host;
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        // The query carries the access key; without it the addresses compare as plain command
        // paths.
        for (auto& s : transport->Requests()) out.push_back(Engine::Net::StripQuery(s.url));
        return out;
    }
    Engine::Component* host = nullptr;
};

TEST_F(TukiAdsNetworkingTest, FirstPostLooksUpTheDeviceOnceThenEveryPostGoesOutInOrder) {
    std::vector<std::pair<bool, std::string>> answers;
    TukiAdsNetworking::Init(Host(), true, [&](bool ok, const std::string& body) { answers.push_back({ok, body}); });
    // Made before the device record exists: neither may be lost.
    TukiAdsNetworking::PostData(ConstValue::AdImpression);
    TukiAdsNetworking::PostData(ConstValue::AdCount);
    // These frames let the lookup and the device record finish, which releases the two waiting
    // posts in the order they were made. The click comes after that and goes out directly.
    Frames(3);
    TukiAdsNetworking::PostData(ConstValue::AdClick);
    Frames(2);
    std::vector<std::string> expected = {kGeo, kBase + "/token/", kBase + "/ad-impression/", kBase + "/ad-count/",
                                         kBase + "/ad-click/"};
    EXPECT_EQ(Sent(), expected);
    // Only the answer to the device record reaches this callback; the three later posts add
    // nothing to it.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].first);
    // Index 0 is the geolocation lookup, so the device record is the second request.
    const auto& token = transport->Requests()[1];
    EXPECT_EQ(token.method, Engine::Net::HttpMethod::Post);
    EXPECT_EQ(token.url, kBase + "/token/?access_token=" + kKey);
    ASSERT_EQ(token.headers.size(), 1u);
    EXPECT_EQ(token.headers[0], std::make_pair(std::string("Content-Type"), std::string("application/json")));
}

TEST_F(TukiAdsNetworkingTest, DeviceRecordHasItsKeysInOrderWithTheLookedUpPlace) {
    TukiAdsNetworking::SetPushToken("push-token-1");
    TukiAdsNetworking::Init(Host(), false, {});
    Frames(3);
    ASSERT_EQ(transport->Requests().size(), 2u);
    // The plain json type sorts its keys by name, which would hide the order being checked;
    // ordered_json keeps them as they came.
    nlohmann::ordered_json body = nlohmann::ordered_json::parse(transport->Requests()[1].body);
    std::vector<std::string> keys;
    for (auto& [k, v] : body.items()) {
        keys.push_back(k);
        // Every value is sent as text, including those that look like numbers, such as
        // game_store_id "42".
        EXPECT_TRUE(v.is_string()) << k;
    }
    std::vector<std::string> expected = {"device_id",     "email",     "country_code", "region_code",
                                         "year_of_birth", "gender",    "device_type",  "brand",
                                         "manufacturer",  "os_system", "os_version",   "screen_resolution",
                                         "game_store_id", "fb_token",  "fb_topic"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(body["country_code"], "VN");
    EXPECT_EQ(body["region_code"], "HN");
    EXPECT_EQ(body["fb_token"], "push-token-1");
    EXPECT_EQ(body["game_store_id"], "42");
    EXPECT_EQ(body["screen_resolution"], "1920x1080");
    EXPECT_EQ(body["fb_topic"], "Game");
}

// A failed lookup must not hold back the device record: each case still sends two requests, only
// with a placeholder for the place.
TEST_F(TukiAdsNetworkingTest, LookupThatFailsOrSaysNoSendsUnknow) {
    struct Case {
        const char* name;
        ScriptedTransport::Answer answer;
    } cases[] = {
        {"unreachable", ScriptedTransport::Unreachable()},
        {"status fail", ScriptedTransport::Ok(R"({"status":"fail","countryCode":"XX","region":"YY"})")},
        {"not json", ScriptedTransport::Ok("<html>")},
        {"wrong types", ScriptedTransport::Ok(R"({"status":"success","countryCode":5,"region":[1]})")},
    };
    for (const Case& c : cases) {
        NewWorld();
        // The old host went away with the previous world.
        host = nullptr;
        transport->On(kGeo, c.answer);
        Engine::LogCapture log;
        TukiAdsNetworking::Init(Host(), true, {});
        Frames(3);
        ASSERT_EQ(transport->Requests().size(), 2u) << c.name;
        auto body = nlohmann::json::parse(transport->Requests()[1].body);
        // In this case status is "success", so the lookup counts as done and fields that are not
        // text read as empty. In "status fail" the codes XX and YY are ignored and the placeholder
        // is sent.
        std::string expectedCountry = std::string(c.name) == "wrong types" ? "" : "Unknow";
        EXPECT_EQ(body["country_code"], expectedCountry) << c.name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Info,
                            std::string("Get ip: ") + (std::string(c.name) == "wrong types" ? "Success" : "Fail")),
                  1)
            << c.name;
    }
}

// The body decides, and strictly: "200" as text fails, and so does a bare array holding 200,
// because neither is a code field with that number.
TEST_F(TukiAdsNetworkingTest, OnlyTheNumber200Succeeds) {
    struct Case {
        ScriptedTransport::Answer answer;
        bool ok;
    } cases[] = {
        {ScriptedTransport::Ok(R"({"code":200})"), true},    {ScriptedTransport::Ok(R"({"code":500})"), false},
        {ScriptedTransport::Ok(R"({"code":"200"})"), false}, {ScriptedTransport::Ok(R"([200])"), false},
        {ScriptedTransport::Ok("not json"), false},          {ScriptedTransport::Status(500, R"({"code":500})"), false},
        {ScriptedTransport::Unreachable(), false},
    };
    for (auto& c : cases) {
        transport->On(kBase + "/token/", c.answer);
        // Stays empty until the callback runs, so a missing answer is told apart from a refusal.
        std::optional<bool> ok;
        TukiAdsNetworking::Init(Host(), false, [&](bool success, const std::string&) { ok = success; });
        Frames(3);
        ASSERT_TRUE(ok) << c.answer.body;
        EXPECT_EQ(*ok, c.ok) << c.answer.body;
    }
}

TEST_F(TukiAdsNetworkingTest, KeyDeviceIdAndTokenNeverReachTheLog) {
    TukiAdsNetworking::SetPushToken("PUSH-SECRET");
    Engine::LogCapture log;
    // A refused command drives the error path, whose log line must name the command without giving
    // away the address's key.
    transport->On(kBase + "/ad-get/", ScriptedTransport::Status(403, R"({"code":403})"));
    TukiAdsNetworking::Init(Host(), true, {});
    TukiAdsNetworking::PostData(ConstValue::AdGet);
    Frames(3);
    std::string device = world->App().deviceUniqueIdentifier;
    // An empty id would be found in every line and make the loop below fail for the wrong reason.
    ASSERT_FALSE(device.empty());
    for (auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("PUSH-SECRET"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(device), std::string::npos) << line.text;
    }
    // Shows that the requests were logged at all; with an empty log the loop would prove nothing.
    EXPECT_TRUE(log.Contains("Request-token"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "ad-get"), 1);
}

TEST_F(TukiAdsNetworkingTest, DevServerSwitchesEveryCommand) {
    // Written before NewWorld() so that the new world starts with the switch already on.
    WriteConfig("\"useDevServer\": true,");
    NewWorld();
    transport->On("https://dev.test/api/v1/token/", ScriptedTransport::Ok(R"({"code":200})"));
    std::optional<bool> ok;
    TukiAdsNetworking::Init(Host(), false, [&](bool success, const std::string&) { ok = success; });
    Frames(3);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(*ok);
    EXPECT_EQ(transport->CountTo("https://dev.test/api/v1/token/"), 1);
    // The usual server must get nothing, not even a copy of the request.
    EXPECT_EQ(transport->CountTo(kBase + "/token/"), 0);
}

}  // namespace
