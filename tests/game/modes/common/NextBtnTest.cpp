/*
 * Checks when a sign swings in and out by turning about its z axis: near 180 degrees it stands on
 * screen, near 0 it is away. The tests call Init with a delay and then StandUp, which swings the
 * sign in once the delay is over. A tap raises OnNextSession and swings it out, and Down calls off
 * a swing-in that is still waiting. Time passes only through the frames the helpers run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/script/ObjectBounds.h"
#include "engine/ui/Button.h"
#include "game/modes/common/NextBtn.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "support/GameWorldFixture.h"

namespace {

// The sign from its template on the main scene's canvas, tapped by pointer like a child would.
class NextBtnTest : public GameTest::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        MakeWorld();
        world->System<Engine::AudioSystem>().OpenSilent();
        ASSERT_TRUE(world->LoadSceneNow("Main"));
        Frames(2);
        GUIManager* gui = GUIManager::instance.Get();
        ASSERT_NE(gui, nullptr);
        Engine::GameObject* go = world->Instantiate("NextBtn", gui->canvas->GetGameObject());
        ASSERT_NE(go, nullptr);
        sign = go->GetComponent<NextBtn>();
        ASSERT_NE(sign, nullptr);
        EventManager::OnNextSession.Add(this, [this] { ++nextSessions; });
    }
    void TearDown() override {
        EventManager::OnNextSession.Remove(this);
        GameWorldTest::TearDown();
    }
    // Sixty frames make a second, so 1.9 s is 114 frames. Rounding keeps a product that falls just
    // under a whole number from losing a frame.
    void RunSeconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }
    void TapSign() {
        // The board moves with the swing, so its centre is looked up for each tap.
        Engine::Vec2 at = Engine::ObjectBounds::ScreenCentre(*sign->btn->GetGameObject()->FindPath("Board"),
                                                             Engine::ScreenMapping::Of(*world));
        world->System<Engine::Input>().Push({0, Engine::PointerPhase::Down, at});
        Frames(1);
        world->System<Engine::Input>().Push({0, Engine::PointerPhase::Up, at});
        Frames(1);
    }
    // A half turn may read as 180 or -180, which is why the standing check takes the absolute
    // value.
    float Angle() const { return sign->GetGameObject()->LocalEulerAngles().z; }
    bool OnScreen() const {
        Engine::Vec2 c = Engine::ObjectBounds::ScreenCentre(*sign->GetGameObject()->FindPath("Board"),
                                                            Engine::ScreenMapping::Of(*world));
        return c.y > 0 && c.y < world->App().screenHeight;
    }

    NextBtn* sign = nullptr;
    int nextSessions = 0;
};

TEST_F(NextBtnTest, SwingsInOnlyAfterItsDelayAndOneTapMovesOnOnceWhileItSwingsOut) {
    sign->Init(true, 2);
    sign->StandUp();
    // A second call while the first still waits must not disturb it: the sign comes in once, at
    // the usual time.
    sign->StandUp();
    RunSeconds(1.9);
    EXPECT_FALSE(OnScreen());
    RunSeconds(1.3);
    EXPECT_NEAR(std::fabs(Angle()), 180, 0.5);
    EXPECT_TRUE(OnScreen());

    TapSign();
    EXPECT_EQ(nextSessions, 1);
    EXPECT_FALSE(sign->isStandup);
    EXPECT_FALSE(sign->btn->IsInteractable());
    // Taps during the swing-out reach a button that does not answer.
    RunSeconds(0.3);
    TapSign();
    TapSign();
    EXPECT_EQ(nextSessions, 1);
    RunSeconds(1);
    EXPECT_NEAR(Angle(), 0, 0.5);
    EXPECT_FALSE(OnScreen());
    // The button answers again once the swing-out is over, so the sign can be used another time.
    EXPECT_TRUE(sign->btn->IsInteractable());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(NextBtnTest, GoingDownBeforeTheSwingInKeepsItOutOfReach) {
    sign->Init(true, 2);
    sign->StandUp();
    RunSeconds(0.5);
    sign->Down();
    // Down came 1.5 s before the delay of 2 s ended. Three more seconds pass that moment, so a
    // swing-in left waiting would show.
    RunSeconds(3);
    EXPECT_FALSE(OnScreen());
    EXPECT_NEAR(Angle(), 0, 0.5);
    // and it stands up again on the next call
    sign->StandUp();
    RunSeconds(3.2);
    EXPECT_TRUE(OnScreen());
}

TEST_F(NextBtnTest, ItsSparkleAndPunchEndWithTheSign) {
    sign->Init(true, 1.5f);
    sign->StandUp();
    RunSeconds(0.5);
    // Destroyed after 0.5 s of a 1.5 s delay. From here `sign` must not be used, so the test reads
    // just the fixture's counter and the log.
    world->Destroy(sign->GetGameObject());
    RunSeconds(4);
    EXPECT_EQ(nextSessions, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
