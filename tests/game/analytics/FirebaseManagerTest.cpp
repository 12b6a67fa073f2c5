/*
 * Checks which analytics events the manager sends, under what names and when. Each test gets a
 * world with running services and adds the manager itself, then reads the sent events back through
 * AnalyticsLines(). Reports go out when called, while level_start waits for the dependency check
 * and level_end for the manager's destruction. The shared instance pointer follows the first
 * manager created.
 */
#include "support/GameWorldFixture.h"

#include "engine/core/GameObject.h"
#include "game/analytics/FirebaseManager.h"

namespace {

class FirebaseManagerTest : public GameTest::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // Written before the world and the services start, so that they begin with the short 5 ms
        // check.
        WriteServiceSettings({{"dependencyDelayMs", 5}});
        MakeWorld();
        StartServicesWithApp();
    }
    FirebaseManager* AddManager() { return world->CreateObject("FirebaseManager")->AddComponent<FirebaseManager>(); }
};

TEST_F(FirebaseManagerTest, EveryReportIsItsPrefixAndTheCleanedName) {
    using Report = void (FirebaseManager::*)(const std::string&);
    // A pointer to the report method lets one loop run them all. The prefixes differ in whether
    // they end in an underscore, so the expected names are spelled out in full.
    struct Case {
        Report report;
        std::string name;
        std::string event;
    };
    // Special characters are replaced first, then "_Clone" is cut out: "Sock Mode(Clone)" becomes
    // "Sock_Mode_Clone_" and then "Sock_Mode_". That leaves the trailing underscore, and
    // "Wreath_CloneMode" closes up to "WreathMode".
    const Case cases[] = {
        {&FirebaseManager::LogOpenPanel, "Cai_dat", "Mo_Popup_Cai_dat"},
        {&FirebaseManager::LogOpenPanel, "Home", "Mo_Popup_Home"},
        {&FirebaseManager::LogBeginMode, "Sock Mode(Clone)", "Bat_dau_choi_Sock_Mode_"},
        {&FirebaseManager::LogBeginMode, "Bear", "Bat_dau_choi_Bear"},
        {&FirebaseManager::LogEndMode, "Cooking(Clone)", "Hoan_Thanh_Mode_Cooking_"},
        {&FirebaseManager::LogEndMode, "Wreath_CloneMode", "Hoan_Thanh_Mode_WreathMode"},
        {&FirebaseManager::LogSessionSock, "3", "Session_tat_3"},
        {&FirebaseManager::LogSessionGloves, "2", "Session_Bao_tay2"},
        {&FirebaseManager::LogSessionHangMock, "1", "Session_Moc_treo1"},
        {&FirebaseManager::LogSessionBear, "0", "Session_Gau_bong0"},
        {&FirebaseManager::LogSessionWreath, "4", "Session_Vong_nguyet_que4"},
        {&FirebaseManager::LogSessionCooking, "2", "Session_Nau_an_2"},
    };
    FirebaseManager* manager = AddManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        log.Clear();
        // Lines from earlier cases stay in the output, so each case checks for exactly one more.
        size_t before = AnalyticsLines().size();
        (manager->*c.report)(c.name);
        EXPECT_EQ(manager->logString, c.event);
        EXPECT_EQ(log.Count(Engine::LogLevel::Info, c.event), 1);
        auto lines = AnalyticsLines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back()["name"], c.event);
        EXPECT_FALSE(lines.back().contains("params"));
    }
}

// Despite its name, HasSpecialChar returns the cleaned text, not a yes or no.
TEST_F(FirebaseManagerTest, SpecialCharactersAreReplacedWholeAndOthersKept) {
    struct Case {
        std::string input, chars, expected;
    };
    // Each listed character gives one replacement and runs are not merged, so 25 characters give
    // 25 underscores. A sign such as the euro takes several bytes in UTF-8 but is still replaced
    // once, while accented letters and the long dash stay. The replacement may be longer than one
    // character, or empty, which deletes.
    const Case cases[] = {
        {"", "_", ""},
        {"Sock Mode(Clone)", "_", "Sock_Mode_Clone_"},
        {"|!#$%&/()=?@{}.-;~`'<>_, ", "_", std::string(25, '_')},
        {"a»b«c£d§e€f", "_", "a_b_c_d_e_f"},
        {"Noël—ñ", "_", "Noël—ñ"},
        {"x.y", "--", "x--y"},
        {"x.y", "", "xy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(FirebaseManager::HasSpecialChar(c.input, c.chars), c.expected);
    }
}

// A report made offline is dropped, not kept for later: nothing follows once the network is back,
// and logString stays untouched.
TEST_F(FirebaseManagerTest, NothingIsSentWhileOffline) {
    FirebaseManager* manager = AddManager();
    world->App().internetReachability = Engine::NetworkReachability::NotReachable;
    manager->LogOpenPanel("Cai_dat");
    Frames(1);
    world->App().internetReachability = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    Frames(1);

    EXPECT_EQ(manager->logString, "");
    EXPECT_FALSE(log.Contains("Mo_Popup_Cai_dat"));
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(FirebaseManagerTest, SendsLevelStartOnceReadyAndLevelEndWhenDestroyed) {
    FirebaseManager* manager = AddManager();
    ASSERT_TRUE(RunUntil([&] { return !AnalyticsLines().empty(); }));
    EXPECT_EQ(AnalyticsEventNames(), (std::vector<std::string>{"level_start"}));
    EXPECT_FALSE(AnalyticsLines()[0].contains("params"));

    world->Destroy(manager->GetGameObject());
    // Destruction takes effect as the frame runs, and level_end goes out with it.
    Frames(1);
    EXPECT_EQ(AnalyticsEventNames(), (std::vector<std::string>{"level_start", "level_end"}));
}

TEST_F(FirebaseManagerTest, AFailedCheckIsAnErrorAndNoLevelStart) {
    // The world from SetUp() started with a passing check, so it is replaced by one made after the
    // settings change.
    world.reset();
    WriteServiceSettings({{"dependencyStatus", "UnavailableUpdateRequired"}, {"dependencyDelayMs", 5}});
    MakeWorld();
    AddManager();
    ASSERT_TRUE(RunUntil([&] { return log.Count(Engine::LogLevel::Error) > 0; }));
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableUpdateRequired"),
        1);
    // Extra frames give a wrongly sent level_start the chance to appear.
    Frames(5);
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(FirebaseManagerTest, TheFirstCreatedStaysTheInstanceUntilItIsDestroyed) {
    FirebaseManager* first = AddManager();
    AddManager();
    EXPECT_EQ(FirebaseManager::instance.Get(), first);
    world->Destroy(first->GetGameObject());
    Frames(1);
    // The second manager is still alive but does not take over, so the instance is empty from here
    // on.
    EXPECT_FALSE(FirebaseManager::instance);
}

}  // namespace
