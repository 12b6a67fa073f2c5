/*
 * Sends events through the static Analytics calls and reads back the lines they leave in the
 * test's data folder. AnalyticsEvents creates the App first, because without one the calls are
 * dropped, which AnalyticsWithoutApp checks. The time in a line is the fixture's clock at the
 * call, so tests set clockSeconds before sending. A call ends as a line in the file, as a queued
 * entry while the network is off, or in the dropped count.
 */
#include <thread>

#include <nlohmann/json.hpp>

#include <services/Analytics.h>
#include <services/App.h>

#include "ServicesFixture.h"

using Services::Analytics;
using Services::Parameter;

namespace {

class AnalyticsEvents : public ServicesFixture {
protected:
    // The base SetUp initializes the services on an empty folder, so it has to run before the App
    // is created.
    void SetUp() override {
        ServicesFixture::SetUp();
        Services::App::Create();
    }

    // A file that does not exist also gives an empty list, so an empty result does not tell
    // whether the file was created.
    std::vector<std::string> Lines() const { return ReadLines(Analytics::kFileName); }
};

}  // namespace

TEST_F(AnalyticsEvents, WritesOneCompactLinePerEventWithParametersInOrder) {
    clockSeconds = 1.5;
    Analytics::LogEvent("paid_ad_impression", {{"valuemicros", std::int64_t{1500}},
                                               {"currency", "USD"},
                                               {"precision", 2},
                                               {"adunitid", std::string("unit/1")}});
    clockSeconds = 2.25;
    Analytics::LogLevelStart("Sock");
    Analytics::LogLevelEnd("Sock");
    Analytics::SetUserProperty("player_kind", "child");

    // Comparing whole lines fixes the key order too: parameters stay as passed, with valuemicros
    // ahead of adunitid, and are not sorted. A user property line carries no time.
    EXPECT_EQ(
        Lines(),
        (std::vector<std::string>{
            R"({"name":"paid_ad_impression","params":{"valuemicros":1500,"currency":"USD","precision":2,"adunitid":"unit/1"},"time":1.5})",
            R"({"name":"level_start","params":{"level_name":"Sock"},"time":2.25})",
            R"({"name":"level_end","params":{"level_name":"Sock"},"time":2.25})",
            R"({"userProperty":"player_kind","value":"child"})",
        }));
}

TEST_F(AnalyticsEvents, ParameterlessEventHasNoParamsKey) {
    clockSeconds = 0.5;
    Analytics::LogEvent("Mo_Popup_Cai_dat");
    // An empty parameter list is treated like none at all: the key is left out instead of being
    // written as an empty object.
    Analytics::LogEvent("inter_show_tuki_ads_", std::vector<Parameter>{});
    EXPECT_EQ(Lines(), (std::vector<std::string>{R"({"name":"Mo_Popup_Cai_dat","time":0.5})",
                                                 R"({"name":"inter_show_tuki_ads_","time":0.5})"}));
}

TEST_F(AnalyticsEvents, CollectionSwitchedOffDropsEventsAndProperties) {
    Analytics::SetAnalyticsCollectionEnabled(false);
    Analytics::LogEvent("Bat_dau_choi_Sock_");
    Analytics::SetUserProperty("player_kind", "child");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Analytics::DroppedCount(), 2u);

    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::LogEvent("Hoan_Thanh_Mode_Sock_");
    // Only the new event is there: what was dropped while collection was off is not sent later.
    EXPECT_EQ(Lines().size(), 1u);
}

using AnalyticsWithoutApp = ServicesFixture;

TEST_F(AnalyticsWithoutApp, DropsEventsWithAWarning) {
    Analytics::LogEvent("Mo_Popup_Home");
    EXPECT_FALSE(std::filesystem::exists(folder / Analytics::kFileName));
    EXPECT_EQ(Analytics::DroppedCount(), 1u);
    EXPECT_EQ(LogCount(Services::LogLevel::Warning), 1u);
}

TEST_F(AnalyticsEvents, InvalidNamesAreDroppedWithAWarning) {
    // In order: empty, leading digit, space, two reserved prefixes, hyphen, and 43 characters
    // where 40 are allowed. The property name below has 29 characters against a limit of 24.
    const char* invalid[] = {
        "", "9lives", "has space", "firebase_event", "ga_x", "Mo-Popup", "a_name_that_is_longer_than_forty_characters"};
    for (const char* name : invalid) Analytics::LogEvent(name);
    Analytics::SetUserProperty("a_property_name_over_24_chars", "x");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Analytics::DroppedCount(), std::size(invalid) + 1);
    EXPECT_EQ(LogCount(Services::LogLevel::Warning), std::size(invalid) + 1);
}

TEST_F(AnalyticsEvents, OfflineEventsAreQueuedAndWrittenInOrderWhenOnline) {
    Analytics::LogEvent("Session_tat_1");
    Services::SetNetworkReachable(false);
    clockSeconds = 3.0;
    Analytics::LogEvent("Session_tat_2");
    Analytics::SetUserProperty("player_kind", "child");
    clockSeconds = 4.0;
    Analytics::LogEvent("Session_tat_3");
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Analytics::QueuedCount(), 3u);

    clockSeconds = 9.0;
    Services::SetNetworkReachable(true);
    Analytics::LogEvent("Session_tat_4");
    EXPECT_EQ(Analytics::QueuedCount(), 0u);
    // Queued entries keep the time of their call, 3.0 and 4.0, although they are written at 9.0.
    // Events and properties share one order.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"({"name":"Session_tat_1","time":0.0})", R"({"name":"Session_tat_2","time":3.0})",
                           R"({"userProperty":"player_kind","value":"child"})",
                           R"({"name":"Session_tat_3","time":4.0})", R"({"name":"Session_tat_4","time":9.0})"}));
}

TEST_F(AnalyticsEvents, EventsFromManyThreadsEachLandOnAWholeLine) {
    constexpr int threads = 4, perThread = 50;
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t)
        senders.emplace_back([t] {
            // Each event gets its own number: thread 3 with i = 49 sends 3 * 50 + 49 = 199, the
            // highest.
            for (int i = 0; i < perThread; ++i) Analytics::LogEvent("Session_Nau_an_", {{"step", t * perThread + i}});
        });
    for (auto& sender : senders) sender.join();

    auto lines = Lines();
    ASSERT_EQ(lines.size(), std::size_t{threads * perThread});
    std::vector<bool> seen(threads * perThread);
    // Mixed-up text makes parse throw, and at() throws on a number out of range. A repeated number
    // would leave another flag unset, which the count below shows.
    for (const auto& line : lines) seen.at(nlohmann::json::parse(line)["params"]["step"].get<std::size_t>()) = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), threads * perThread);
}
