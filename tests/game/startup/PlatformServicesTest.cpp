/*
 * Checks what the world supplies to the Services library: the folder and clock for analytics
 * lines, the log for warnings, and the reachability state. Each test starts the services with
 * StartServicesWithApp and then acts on the world or the library.
 */
#include "support/GameWorldFixture.h"

#include <services/Analytics.h>
#include <services/App.h>
#include <services/Services.h>

#include "game/startup/PlatformServices.h"

namespace {

class PlatformServicesTest : public GameTest::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        MakeWorld();
    }
};

TEST_F(PlatformServicesTest, ServicesWriteToTheWorldsDataFolderLogAndClock) {
    StartServicesWithApp();
    // Moves the clock off zero, so that the time check below means something.
    Frames(30);
    Services::Analytics::LogEvent("Mo_Popup_Home");
    Services::Analytics::LogEvent("9 not a name");

    auto lines = AnalyticsLines();
    // The second name is refused with a warning, so only the first is written.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "Mo_Popup_Home");
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), world->GetTime().unscaledTime);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "9 not a name"), 1);
}

TEST_F(PlatformServicesTest, PassesTheEnginesReachabilityOnEveryFrame) {
    StartServicesWithApp();
    world->App().internetReachability = Engine::NetworkReachability::NotReachable;
    // Reachability is passed on by the frame, so a change shows only after one has run.
    Frames(1);
    EXPECT_FALSE(Services::IsNetworkReachable());
    world->App().internetReachability = Engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    Frames(1);
    EXPECT_TRUE(Services::IsNetworkReachable());
}

TEST_F(PlatformServicesTest, ALaterCallInTheSameWorldKeepsTheServicesAsTheyAre) {
    StartServicesWithApp();
    Brix::Common::StartPlatformServices(*world);
    EXPECT_NE(Services::App::Find(), nullptr);
}

}  // namespace
